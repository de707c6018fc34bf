// The one interface through which the image tasks reach textures, texture animations, fonts and
// font families: which instances have it, the names their files take, and that its export and
// display are the classes' own.
#include "images/ImageSource.h"

#include "images/ImageDisplay.h"
#include "model/GameData.h"
#include "support/OutputPolicies.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "images/DisplayTestSupport.h"
#include "images/ImageFixtures.h"
#include "images/PngReading.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace images;

// The small font family, and after it a texture, an animation of that texture and a font
// language.
GameDataFixture EveryKind()
{
    // The small family takes indexes 0 to 2, so the texture lands at 3, its animation at 4 and the
    // font language at 5. The tests below address instances by these positions, and LinkWord(3) in
    // the animation points at the texture, so a new instance belongs at the end.
    GameDataFixture fixture = SmallFamily();
    Bytes language;
    language.zeros(328 - 8);
    fixture.instances.push_back({"TXMP", "TXMPwall", 0, Texture(kRGB555, 0, 8)});
    fixture.instances.push_back({"TXAN", "TXANwall", 0, Animation(1, {LinkWord(3)})});
    fixture.instances.push_back({"TSFL", "TSFLlanguage", 0, language.data});
    // The list taken over from the small family names only its own three tags, not the three added
    // here.
    fixture.templates.clear();
    return fixture;
}

// Builds the fixture into the folder and opens it, expecting exactly the given messages; the empty
// default means that loading has to be silent. The raw and separate files are written first so
// that they are in place when the level is opened. The caller receives ownership of the loaded
// data.
std::unique_ptr<GameData> Load(const TempFolder& folder, const GameDataFixture& fixture, const std::string& err = "")
{
    folder.write("level.raw", kRaw);
    folder.write("level.sep", FixtureBytes{0});
    OpenedGameData opened = OpenGameData(folder.write("level.dat", fixture.build()), 9);
    EXPECT_EQ(opened.data->loadStage(), 8) << opened.err;
    EXPECT_EQ(opened.err, err);
    return std::move(opened.data);
}

} // namespace

TEST(ImageSource, TheImageTagsAreExactlyTheFour)
{
    // The tag has to match as a whole and in upper case: "txmp", "TXMPs" and the empty string are
    // all refused, as are the glyph array and the font language, which belong to fonts but are not
    // images themselves.
    const std::pair<std::string_view, bool> cases[] = {
        {"TXMP", true},  {"TXAN", true},  {"TSFT", true},   {"TSFF", true},      {"TSGA", false},
        {"TSFL", false}, {"txmp", false}, {"TXMPs", false}, {"BINA/OBJC", false}, {"", false},
    };
    for (const auto& [tag, image] : cases)
        EXPECT_EQ(IsImageTag(tag), image) << tag;
}

TEST(ImageSource, TexturesAnimationsFontsAndFamiliesHaveIt)
{
    struct Case {
        size_t index;
        bool source;
        std::string defaultName;
    };
    const Case cases[] = {
        {0, true, "TSFFSmall"}, {1, true, "TSFT-9-bold"}, {2, false, ""}, // the glyph array
        {3, true, "TXMPwall"},  {4, true, "TXANwall"},    {5, false, ""}, // the font language
    };
    const TempFolder level;
    const auto data = Load(level, EveryKind());
    // The cases index the instances directly, so the count is asserted before the loop; it also
    // makes sure that no instance goes without a case.
    ASSERT_EQ(data->instances().size(), std::size(cases));
    for (const Case& c : cases) {
        const Template& instance = *data->instances()[c.index];
        const ImageSource* image = AsImageSource(instance);
        EXPECT_EQ(image != nullptr, c.source) << instance.instanceName;
        // For recognized templates the tag and the interface agree. The next test has the case
        // where they part.
        EXPECT_EQ(IsImageTag(instance.tagPath), c.source) << instance.instanceName;
        if (image) {
            EXPECT_EQ(image->defaultExportName(), c.defaultName) << instance.instanceName;
        }
    }
}

TEST(ImageSource, AnImageTagThatTheCatchAllHoldsHasNone)
{
    GameDataFixture fixture;
    fixture.instances = {{"TXMP", "TXMPodd", 0, Texture(kRGB555, 0, 8)}};
    fixture.templates = {{0x1234, "TXMP", 1}};
    const TempFolder level;
    const auto data = Load(level, fixture,
                           "Advisory: Template \"TXMP\" checksum 0x1234 is not recognized for this format; it will be "
                           "stored as raw binary data.\n");
    // The tag still says texture, but the object behind it is the raw catch-all and has no image
    // interface. Code that picks instances by tag must therefore still test the pointer for null.
    const Template& instance = *data->instances().at(0);
    EXPECT_TRUE(IsImageTag(instance.tagPath));
    EXPECT_EQ(AsImageSource(instance), nullptr);
}

TEST(ImageSource, ItsExportWritesTheFilesOfEachKind)
{
    struct Case {
        size_t index;
        std::string outputName; // empty: the default name
        std::vector<std::string> files;
    };
    // A font exported by itself is called TSFT-9-bold and accepts another name, whereas through
    // its family it becomes TSFTSmall-9-bold whatever name is passed.
    const Case cases[] = {
        {0, "", {"TSFTSmall-9-bold.png"}},
        {0, "mine", {"TSFTSmall-9-bold.png"}}, // a family names its fonts' files itself
        {1, "", {"TSFT-9-bold.png"}},
        {1, "mine", {"mine.png"}},
        {3, "", {"TXMPwall.png"}},
        {4, "", {"TXANwall.png"}}, // one frame: the texture as a still image
    };
    const TempFolder level;
    const auto data = Load(level, EveryKind());
    // The policy is shared state rather than part of this test, so the value found is kept and put
    // back after the loop.
    const OverwritePolicy previous = overwritePolicy();
    setOverwritePolicy(OverwritePolicy::Overwrite);
    for (const Case& c : cases) {
        // The first two cases write the same file name, so each case gets its own folder.
        // Comparing the complete listing also shows that nothing else was written.
        const TempFolder out;
        const ImageSource* image = AsImageSource(*data->instances().at(c.index));
        ASSERT_NE(image, nullptr) << c.index;
        CaptureStreams capture;
        const std::string name = c.outputName.empty() ? image->defaultExportName() : c.outputName;
        EXPECT_TRUE(image->exportToPNG(out.path(), name, data->instances())) << c.index;
        EXPECT_EQ(capture.err(), "") << c.index;
        EXPECT_EQ(out.names(), c.files) << c.index;
        for (const std::string& file : c.files)
            EXPECT_EQ(ReadPngBytes(AsBytes(out.read(file))).error, "") << file;
    }
    setOverwritePolicy(previous);
}

TEST(ImageSource, ItsDisplayShowsEachKind)
{
    const TempFolder level;
    const auto data = Load(level, EveryKind());
    // Indexes 2 and 5 are left out because they have no image interface, and the pointer is
    // dereferenced below without a test.
    for (size_t index : {0, 1, 3, 4}) {
        const DisplayTemporaryFolder temporary;
        RecordingRunner runner;
        CaptureStreams capture;
        AsImageSource(*data->instances().at(index))->displayViaTerminal(kWezTerm, 1, data->instances());
        EXPECT_EQ(capture.err(), "") << index;
        // One command is expected for each kind: the family has a single font to show, and the
        // animation has a single frame.
        ASSERT_EQ(runner.runs.size(), 1u) << index;
        EXPECT_EQ(ReadPngBytes(AsBytes(runner.runs[0].fileBytes)).error, "") << index;
    }
}
