// The two image tasks over one loaded file: which instances reach the image operations, the
// names their files are written under, and what each task counts.
#include "tasks/ImageTasks.h"

#include "model/GameData.h"
#include "support/OutputPolicies.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "images/DisplayTestSupport.h"
#include "images/ImageFixtures.h"
#include "images/PngReading.h"
#include "support/CaptureStreams.h"

#include "tasks/TaskFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace images;

// Both advisories end in this text and differ before it. The leading space and the final newline
// belong to it, because the expected messages are built by plain joining.
const std::string kSupported =
    " Supported types are TXMP and TXAN (texture/animated texture) and TSFT and TSFF (font/font family).\n";

// Loads the level with its companions; the loading messages go to err.
std::unique_ptr<GameData> Load(const TempFolder& folder, const GameDataFixture& fixture, const FixtureBytes& raw,
                               std::string* err = nullptr)
{
    // Both companions must be on disk before the level is opened, or loading stops before the
    // instances. Pixel bytes reach the tests through the raw file; the separate file holds a
    // single byte.
    folder.write("level.raw", raw);
    folder.write("level.sep", FixtureBytes{0});
    OpenedGameData opened = OpenGameData(folder.write("level.dat", fixture.build()), 9);
    // A complete load asked for 9 stages ends at 8. This is not a fatal check because those can be
    // used only in functions that return void.
    EXPECT_EQ(opened.data->loadStage(), 8) << opened.err;
    if (err)
        *err = opened.err;
    // The data is a member of a local object, so it is not moved implicitly on return, and a
    // unique_ptr cannot be copied.
    return std::move(opened.data);
}

// An empty name or tag leaves that criterion open. With both empty the filter still counts as
// given but lets all instances through.
FilterSettings Filter(std::string name, std::string tag)
{
    FilterSettings filter;
    filter.filterGiven = true;
    filter.name = std::move(name);
    filter.tag = std::move(tag);
    return filter;
}

} // namespace

TEST(ImageTasks, TheOutputNameNamesEveryFileButThoseOfAFamilysFonts)
{
    struct Case {
        std::string label;
        GameDataFixture level;
        FilterSettings filter;
        std::string outputName;
        std::vector<std::string> files;
    };
    // The family row is the exception: the output name "mine" is ignored and the font keeps a name
    // of its own, since one shared name would send all fonts of a family to the same path.
    const Case cases[] = {
        {"a font without an output name", SmallFamily(), Filter("", "TSFT"), "", {"TSFT-9-bold.png"}},
        {"a font with an output name", SmallFamily(), Filter("", "TSFT"), "mine", {"mine.png"}},
        {"a family", SmallFamily(), Filter("", "TSFF"), "mine", {"TSFTSmall-9-bold.png"}},
        {"a texture without an output name", AnimatedLevel(), Filter("TXMPfire2", ""), "", {"TXMPfire2.png"}},
        {"a texture with an output name", AnimatedLevel(), Filter("TXMPfire2", ""), "mine", {"mine.png"}},
    };
    for (const Case& c : cases) {
        // Each case gets new folders, so a file left by an earlier case cannot make a later one
        // pass, even where both expect "mine.png".
        const TempFolder level, out;
        const OverwriteFiles overwrite;
        const auto data = Load(level, c.level, kRaw);
        CaptureStreams capture;
        // The result counts the exported instances that matched, so the family counts as 1.
        EXPECT_EQ(exportGraphics(*data, out.path(), c.outputName, c.filter), 1) << c.label;
        EXPECT_EQ(capture.out(), "Exporting graphics from level.dat.\n") << c.label;
        EXPECT_EQ(capture.err(), "") << c.label;
        for (const std::string& file : c.files)
            EXPECT_NE(out.read(file), "<missing>") << c.label << ": " << file;
    }
}

TEST(ImageTasks, AnAnimationInstanceReachesItsOwnExportAndDisplay)
{
    const TempFolder level, out;
    const OverwriteFiles overwrite;
    const auto data = Load(level, AnimatedLevel(), kRaw);
    const FilterSettings filter = Filter("TXANfire", "");
    {
        CaptureStreams capture;
        EXPECT_EQ(exportGraphics(*data, out.path(), "", filter), 1);
        EXPECT_EQ(capture.out(), "Exporting graphics from level.dat.\nNote: exporting TXAN \"TXANfire\" directly will "
                                 "omit the first animation frame. Export the linked TXMP instance instead to get the "
                                 "complete animation.\n");
        // Two frames are what remains once the first one is left out, as the note says.
        EXPECT_EQ(ReadPngBytes(AsBytes(out.read("TXANfire.png"))).frames.size(), 2u);
    }
    {
        const DisplayTemporaryFolder temporary;
        // The runner has to exist before the display call, as it records the launch and the bytes
        // of the file handed over. Those bytes are then decoded like an exported image.
        RecordingRunner runner;
        CaptureStreams capture;
        EXPECT_EQ(displayInstances(*data, kWezTerm, 1, filter), 1);
        // Display shows the same two frames but prints no note about the omitted one.
        EXPECT_EQ(capture.out(), "Displaying instance(s) from level.dat.\n");
        ASSERT_EQ(runner.runs.size(), 1u);
        EXPECT_EQ(ReadPngBytes(AsBytes(runner.runs[0].fileBytes)).frames.size(), 2u);
    }
}

TEST(ImageTasks, OnlyInstancesOfOtherTagsAreReportedAsNoImages)
{
    // TXMPraw's checksum is that of another variant, so its bytes are kept raw: it is passed
    // over without a word. ABNAone is no image at all.
    GameDataFixture fixture;
    fixture.instances = {{"TXMP", "TXMPraw", 0, Texture(kRGB555, 0, 8)}, {"ABNA", "ABNAone", 0, FixtureBytes(24, 0)}};
    // This checksum is what makes TXMPraw unreadable as a texture. With a recognized one it would
    // be exported and the count below would no longer be 0.
    fixture.templates = {{0x891187581, "TXMP", 1}};
    const TempFolder level, out;
    std::string loading;
    const auto data = Load(level, fixture, kRaw, &loading);
    // The rest of the test depends on this condition, so a level that loaded TXMPraw normally
    // stops it here.
    ASSERT_NE(loading.find("checksum 0x891187581 is not recognized"), std::string::npos) << loading;
    const FilterSettings everything = Filter("", "");
    {
        CaptureStreams capture;
        EXPECT_EQ(exportGraphics(*data, out.path(), "", everything), 0);
        // The comparison is exact, so TXMPraw must not be mentioned: its tag is a supported one,
        // and the advisory is kept for tags that are not.
        EXPECT_EQ(capture.err(), "Advisory: Instance \"ABNAone\" is not an exportable graphics type." + kSupported);
    }
    {
        const DisplayTemporaryFolder temporary;
        RecordingRunner runner;
        CaptureStreams capture;
        // Every instance that passed the filter counts, shown or not.
        EXPECT_EQ(displayInstances(*data, kNoInlineImages, 1, everything), 2);
        EXPECT_EQ(capture.err(), "Advisory: Instance \"ABNAone\" is not a displayable type." + kSupported);
        // No launch took place, although the task counted 2 instances.
        EXPECT_TRUE(runner.runs.empty());
    }
}
