// Animated textures shown and exported: a texture with an animation, a texture animation
// instance on its own, and what is shown or written when the animation cannot be had.
#include "images/ImageDisplay.h"
#include "images/ImageSource.h"
#include "images/PngWriter.h"
#include "images/TemplateTXAN.h"
#include "images/TemplateTXMP.h"
#include "model/GameData.h"
#include "support/OutputPolicies.h"
#include "tasks/GameDataManager.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "images/DisplayTestSupport.h"
#include "images/ImageFixtures.h"
#include "images/PngReading.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

namespace {

using namespace images;

// Loads one level of textures and animation instances afresh for each test, then exports or
// displays single instances and compares the console text, the command line and the decoded PNG
// frames with exact values. Exports go to a folder of their own under an overwriting policy that
// is put back afterwards. Display tests put a recorder in place of the program runner, so no
// viewer starts and the image is read as the viewer would have found it. A texture supplies its
// own pixels as the first frame, and its linked animation supplies the later ones.
const std::string kNotATexture =
    ": Instance at index 2 linked from TXAN instance \"TXANone\" is not a TXMP instance.\n";
// One failure gives two messages: the first names the frame's texture, the second the animated
// texture that needed it. Export and display both give this pair.
const std::string kBrokenSecondFrame = "Error: No pixel data found for instance \"TXMPbad2\".\n"
                                       "Error: Failed to get pixel data for frame 2 of animated texture "
                                       "\"TXMPbroken\".\n";

class AnimatedImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        level.write("level.raw", kRaw);
        level.write("level.sep", FixtureBytes{0});
        path = level.write("level.dat", AnimatedLevel().build());
        OpenedGameData opened = OpenGameData(path, 9);
        ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
        // The level holds a texture in a format that is not recognised, so this one message is
        // part of a good load. It is taken up here and does not reach the captures of the tests.
        EXPECT_EQ(opened.err, "Error: Unrecognized texture format!\n");
        data = std::move(opened.data);
        previousPolicy = overwritePolicy();
        setOverwritePolicy(OverwritePolicy::Overwrite);
    }
    void TearDown() override { setOverwritePolicy(previousPolicy); }

    // The cast to a reference throws on an instance of another kind, which the test framework
    // reports as a failure. The index itself is not checked.
    const TemplateTXMP& texture(size_t i) const { return dynamic_cast<const TemplateTXMP&>(*data->instances()[i]); }
    const TemplateTXAN& animation(size_t i) const
    {
        return dynamic_cast<const TemplateTXAN&>(*data->instances()[i]);
    }
    const std::vector<std::unique_ptr<Template>>& instances() const { return data->instances(); }

    // Members are destroyed in reverse order, so the game data goes before the folder that its
    // files were written to.
    TempFolder level, out;
    std::string path;
    std::unique_ptr<GameData> data;
    // Holds a usable value from the start, because TearDown also runs when an assertion ends SetUp
    // before the real policy is read.
    OverwritePolicy previousPolicy = OverwritePolicy::Ask;
};

using Delays = std::vector<std::pair<uint16_t, uint16_t>>;

// Repeats each four-byte pixel of a 2 by 2 image factor times in both directions, without
// blending. With factor 2, the target pixel x = 3, y = 1 takes source pixel (1 / 2) * 2 + 3 / 2 =
// 1, which starts at byte 4.
ByteArray Enlarged(const ByteArray& twoByTwo, int factor)
{
    ByteArray result;
    for (int y = 0; y < 2 * factor; ++y)
        for (int x = 0; x < 2 * factor; ++x) {
            const size_t at = static_cast<size_t>((y / factor) * 2 + x / factor) * 4;
            result.insert(result.end(), twoByTwo.begin() + static_cast<ptrdiff_t>(at),
                          twoByTwo.begin() + static_cast<ptrdiff_t>(at + 4));
        }
    return result;
}

} // namespace

TEST_F(AnimatedImages, AnAnimatedTextureIsExportedWithAllItsFramesAtItsOwnSize)
{
    CaptureStreams capture;
    EXPECT_TRUE(texture(1).exportToPNG(out.path(), "fire", instances()));
    EXPECT_EQ(capture.out(), "");
    EXPECT_EQ(capture.err(), "");
    const ByteArray file = AsBytes(out.read("fire.png"));
    // The comparison with the writer's own output fixes the frame order and the delay of 33/1000
    // second; decoding the file afterwards shows that those bytes really hold three frames.
    EXPECT_EQ(file, buildPNG({kFirst, kSecond, kThird}, 2, 2, 33, 1000));
    const ReadPng png = ReadPngBytes(file);
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.frameCount, 3u);
    EXPECT_EQ(png.frames, std::vector<ByteArray>({kFirst, kSecond, kThird}));
    EXPECT_EQ(png.delays, Delays(3, {33, 1000}));
}

TEST_F(AnimatedImages, AnAnimationInstanceIsExportedWithoutTheFirstFrame)
{
    CaptureStreams capture;
    EXPECT_TRUE(animation(2).exportToPNG(out.path(), "TXANfire", instances()));
    EXPECT_EQ(capture.out(), "Note: exporting TXAN \"TXANfire\" directly will omit the first animation frame. Export "
                             "the linked TXMP instance instead to get the complete animation.\n");
    EXPECT_EQ(capture.err(), "");
    const ReadPng png = ReadPngBytes(AsBytes(out.read("TXANfire.png")));
    ASSERT_EQ(png.error, "");
    // The instance lists only the frames that follow the texture's own picture, so kFirst is
    // absent and two delays remain instead of three.
    EXPECT_EQ(png.frames, std::vector<ByteArray>({kSecond, kThird}));
    EXPECT_EQ(png.delays, Delays(2, {33, 1000}));
}

// One of the instance's links leads to something other than a texture. That link is reported and
// left out, and the export still succeeds with the frame that remains, written with the delay 0/1
// of a still image.
TEST_F(AnimatedImages, AnAnimationInstanceWithOneFrameWritesThatTextureAsAStillImage)
{
    CaptureStreams capture;
    EXPECT_TRUE(animation(5).exportToPNG(out.path(), "TXANone", instances()));
    EXPECT_EQ(capture.err(), "Error: exportToPNG()" + kNotATexture);
    // The frame's own animation is not followed.
    EXPECT_EQ(AsBytes(out.read("TXANone.png")), buildPNG({kFirst}, 2, 2, 0, 1));
}

TEST_F(AnimatedImages, WithoutAnOutputNameTheFileIsNamedAfterTheInstance)
{
    // TXANone has one frame, which it writes as a still image under its own name.
    const std::pair<const ImageSource*, std::string> cases[] = {
        {&texture(1), "TXMPfire.png"}, {&animation(2), "TXANfire.png"}, {&animation(5), "TXANone.png"}};
    for (const auto& [image, file] : cases) {
        // A fresh folder for each case, so a file left by an earlier case cannot satisfy the
        // check.
        const TempFolder folder;
        CaptureStreams capture;
        EXPECT_TRUE(image->exportToPNG(folder.path(), "", instances())) << file;
        // Reading an absent file gives the text "<missing>", so this checks only that the file
        // exists under the expected name.
        EXPECT_NE(folder.read(file), "<missing>") << file;
    }
}

// Export is all or nothing: one bad frame makes it return false and leave no file. Display treats
// the same texture differently and falls back to its first picture.
TEST_F(AnimatedImages, AFailingAnimationIsNotExportedAsAStillImage)
{
    CaptureStreams capture;
    EXPECT_FALSE(texture(0).exportToPNG(out.path(), "broken", instances()));
    EXPECT_EQ(capture.err(), kBrokenSecondFrame);
    EXPECT_EQ(out.read("broken.png"), "<missing>");
}

TEST_F(AnimatedImages, AnAnimationInstanceWithoutFramesShowsAndWritesNothing)
{
    const DisplayTemporaryFolder temporary;
    RecordingRunner runner;
    CaptureStreams capture;
    EXPECT_FALSE(animation(8).exportToPNG(out.path(), "TXANempty", instances()));
    animation(8).displayViaTerminal(kWezTerm, 1, instances());
    EXPECT_EQ(capture.out(), "");
    // The same line appears twice, once from the export and once from the display.
    EXPECT_EQ(capture.err(), "Error: No valid texture frames found for TXAN instance \"TXANempty\".\n"
                             "Error: No valid texture frames found for TXAN instance \"TXANempty\".\n");
    EXPECT_EQ(out.read("TXANempty.png"), "<missing>");
    EXPECT_TRUE(runner.runs.empty());
}

TEST_F(AnimatedImages, AnAnimatedTextureIsShownEnlargedInTheBrowser)
{
    const DisplayTemporaryFolder temporary;
    RecordingRunner runner;
    CaptureStreams capture;
    texture(1).displayViaTerminal(kNoInlineImages, 2, instances());
    EXPECT_EQ(capture.err(), "Advisory: Terminal does not support inline image display; opening animation in "
                             "default web browser instead.\n");
    ASSERT_EQ(runner.runs.size(), 1u);
    // The page to open is the last argument. Its PNG has the same stem, so dropping the five
    // characters of ".html" and adding ".png" gives the second path.
    const std::string page = runner.runs[0].commandLine.back();
    const std::string png = page.substr(0, page.size() - 5) + ".png";
    EXPECT_EQ(capture.out(), "Temporary PNG file: " + png + "\nTemporary HTML file: " + page + "\n");
    // Read after the display has returned: the browser's files stay in the temporary folder,
    // unlike those made for an inline image.
    const ReadPng read = ReadPngBytes(AsBytes(temporary.read(FileNameOf(png))));
    ASSERT_EQ(read.error, "");
    // The scale is applied to the pixels themselves here: 2 pixels times 2 gives 4.
    EXPECT_EQ(read.width, 4u);
    EXPECT_EQ(read.frames, std::vector<ByteArray>({Enlarged(kFirst, 2), Enlarged(kSecond, 2), Enlarged(kThird, 2)}));
    EXPECT_EQ(read.delays, Delays(3, {33, 1000}));
}

TEST_F(AnimatedImages, WhatCannotBeAnimatedIsShownAsAStillImage)
{
    struct Case {
        const char* label;
        std::function<void()> show;
        std::string err;
        // The width in pixels times the scale: 2 * 1, 2 * 3 and 2 * 2 for the three cases. The
        // images are square, so the height must be the same text.
        std::string width;   // as WezTerm is asked for it
        // Left empty for the case that does show an animation, which is then checked against
        // enlarged frames instead.
        ByteArray pixels;    // of the image shown, at its own size
    };
    const Case cases[] = {
        {"a texture whose second frame fails", [&] { texture(0).displayViaTerminal(kWezTerm, 1, instances()); },
         kBrokenSecondFrame, "2px", kFirst},
        // Its one frame is a texture with an animation of its own, shown still all the same.
        {"an animation instance with one frame",
         [&] { animation(5).displayViaTerminal(kWezTerm, 3, instances()); },
         "Error: displayViaTerminal()" + kNotATexture, "6px", kFirst},
        {"an animation instance whose frames are shown", [&] { animation(2).displayViaTerminal(kWezTerm, 2, instances()); },
         "", "4px", {}},
    };
    for (const Case& c : cases) {
        const DisplayTemporaryFolder temporary;
        RecordingRunner runner;
        CaptureStreams capture;
        c.show();
        EXPECT_EQ(capture.out(), "") << c.label;
        EXPECT_EQ(capture.err(), c.err) << c.label;
        ASSERT_EQ(runner.runs.size(), 1u) << c.label;
        const RecordedRun& run = runner.runs[0];
        // The order is program, sub-command, width option and value, height option and value, then
        // the file, so the two sizes stand at 3 and 5.
        ASSERT_EQ(run.commandLine.size(), 7u) << c.label;
        EXPECT_EQ(run.commandLine[3], c.width) << c.label;
        EXPECT_EQ(run.commandLine[5], c.width) << c.label;
        // These are the bytes recorded while the runner was being called; the file itself is gone
        // by now, as the last check of the loop confirms.
        const ReadPng png = ReadPngBytes(AsBytes(run.fileBytes));
        ASSERT_EQ(png.error, "") << c.label;
        if (c.pixels.empty()) {
            EXPECT_EQ(png.frames, std::vector<ByteArray>({Enlarged(kSecond, 2), Enlarged(kThird, 2)})) << c.label;
        } else {
            // A still image keeps its 2 by 2 pixels in the file and leaves the scaling to the
            // terminal, whereas animation frames are enlarged before they are written.
            EXPECT_EQ(png.frames, std::vector<ByteArray>{c.pixels}) << c.label;
        }
        EXPECT_TRUE(temporary.names().empty()) << c.label;
    }
}
