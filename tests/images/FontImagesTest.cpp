// The PNG export and the display of fonts as glyph charts, and of font families font by font.
#include "images/ImageDisplay.h"
#include "images/ImageSource.h"
#include "images/PngWriter.h"
#include "images/TemplateTSFF.h"
#include "images/TemplateTSFT.h"
#include "model/GameData.h"
#include "support/Messages.h"
#include "support/OutputPolicies.h"
#include "tasks/GameDataManager.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "images/DisplayTestSupport.h"
#include "images/FontRecords.h"
#include "images/ImageFixtures.h"
#include "images/PngReading.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace images;

// Loads a small font level anew for each test, then draws its fonts as glyph charts, either into
// PNG files or through a recorded terminal command. A single font makes one chart; a family goes
// through its font links, passes over those that name no font, and hands each remaining one to the
// same drawing. Both need the full instance list, since a font finds its glyphs by link. The
// overwrite policy is global, so tests that write over it put it back when they end.
std::unique_ptr<GameData> Load(const TempFolder& folder, const GameDataFixture& fixture)
{
    folder.write("level.raw", FixtureBytes{0});
    folder.write("level.sep", FixtureBytes{0});
    OpenedGameData opened = OpenGameData(folder.write("level.dat", fixture.build()), 9);
    // The fatal form of this check needs a function that returns nothing, so a failed load is
    // reported but the test goes on with what was loaded.
    EXPECT_EQ(opened.data->loadStage(), 8) << opened.err;
    EXPECT_EQ(opened.err, "");
    // A member of a local object is not moved by itself on return, and the pointer cannot be
    // copied.
    return std::move(opened.data);
}

// A wrong index and an instance of another kind both throw, so the test fails at once instead of
// using a bad reference.
template <typename T>
const T& InstanceAs(const GameData& data, size_t i)
{
    return dynamic_cast<const T&>(*data.instances().at(i));
}

// Sets the overwrite policy for one scope and restores the old one in the destructor, also when a
// fatal assertion leaves the test early. The old value is read in the initialiser, before the body
// replaces it.
class Policies {
public:
    explicit Policies(OverwritePolicy overwrite) : overwrite_(overwritePolicy()) { setOverwritePolicy(overwrite); }
    ~Policies() { setOverwritePolicy(overwrite_); }

private:
    OverwritePolicy overwrite_;
};

} // namespace

// Only an exact, case-sensitive "TSFF" at the very start is removed. A name that is nothing but
// the prefix gives an empty base name, and any other name comes back whole.
TEST(FontImages, TheFamilysBaseName)
{
    const std::pair<std::string, std::string> cases[] = {
        {"TSFFSmall", "Small"}, {"tsffSmall", "tsffSmall"}, {"TSF", "TSF"}, {"TSFF", ""}, {"XTSFF", "XTSFF"},
    };
    for (const auto& [name, base] : cases)
        EXPECT_EQ(TemplateTSFF(name, 1).baseName(), base) << name;
}

TEST(FontImages, AFontIsExportedAsItsGlyphChart)
{
    const TempFolder level, out;
    const Policies policies(OverwritePolicy::Ask);
    const auto data = Load(level, SmallFamily());
    const auto& font = InstanceAs<TemplateTSFT>(*data, 1);
    CaptureStreams capture;
    EXPECT_TRUE(font.exportToPNG(out.path(), "chart", data->instances()));
    EXPECT_EQ(capture.err(), "");

    ByteArray chart;
    uint32_t width = 0, height = 0;
    // The chart is drawn a second time, directly, so that the file can be compared with it pixel
    // for pixel and with the still-image form of the writer, delay 0/1.
    ASSERT_TRUE(font.renderGlyphChart(data->instances(), chart, width, height));
    EXPECT_EQ(width, 489u);
    EXPECT_EQ(height, 25u);
    const ByteArray file = AsBytes(out.read("chart.png"));
    EXPECT_EQ(file, buildPNG({chart}, width, height, 0, 1));
    const ReadPng png = ReadPngBytes(file);
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.width, 489u);
    EXPECT_EQ(png.frames, std::vector<ByteArray>{chart});
}

TEST(FontImages, AFontNamesItsFileBySizeAndStyleWhenTheCommandNamesNone)
{
    struct Case {
        size_t instance;
        std::string outputName;
        std::vector<std::string> files;
    };
    // A font alone gives "TSFT", size and style. A family puts its base name between them:
    // "TSFFSmall" yields "Small", hence "TSFTSmall-9-bold". The font instance is itself called
    // "TSFTsmall", so the capital letter shows that the name comes from the family.
    const Case cases[] = {
        {1, "", {"TSFT-9-bold.png"}},
        {1, "mine", {"mine.png"}},
        // A family's fonts always name their own files; links that name no font are passed over.
        {0, "mine", {"TSFTSmall-9-bold.png"}},
        {0, "", {"TSFTSmall-9-bold.png"}},
    };
    for (const Case& c : cases) {
        // With new folders for each case, the list of names is exactly what this one export wrote.
        const TempFolder level, out;
        const Policies policies(OverwritePolicy::Ask);
        const auto data = Load(level, SmallFamily());
        const ImageSource* image = AsImageSource(*data->instances().at(c.instance));
        ASSERT_NE(image, nullptr) << c.instance;
        CaptureStreams capture;
        EXPECT_TRUE(image->exportToPNG(out.path(), c.outputName, data->instances())) << c.instance;
        EXPECT_EQ(capture.err(), "");
        EXPECT_EQ(out.names(), c.files) << c.instance << " " << c.outputName;
    }
    // The glyph array is drawn by its font, not on its own.
    const TempFolder level;
    // The loaded data is a temporary that lives to the end of this statement, long enough for the
    // instance it owns to be examined.
    EXPECT_EQ(AsImageSource(*Load(level, SmallFamily())->instances().at(2)), nullptr);
}

// A skipped write does not count as a written font. The family therefore returns false and adds
// the same advisory that it gives when it has no fonts at all, and the existing file keeps its
// content.
TEST(FontImages, AFamilyWithoutAWrittenFontSaysSo)
{
    const TempFolder level, out;
    const Policies policies(OverwritePolicy::Skip);
    const auto data = Load(level, SmallFamily());
    const auto& family = InstanceAs<TemplateTSFF>(*data, 0);
    const std::string existing = out.write("TSFTSmall-9-bold.png", std::string_view("keep"));
    CaptureStreams capture;
    EXPECT_FALSE(family.exportToPNG(out.path(), data->instances()));
    EXPECT_EQ(capture.err(), "Advisory: Skipping write of " + Quote(existing) +
                                 " because a file already exists at that path.\n"
                                 "Advisory: No valid TSFT instances found in TSFF instance \"TSFFSmall\".\n");
    EXPECT_EQ(out.read("TSFTSmall-9-bold.png"), "keep");
}

TEST(FontImages, AFamilyIsDisplayedFontByFont)
{
    const TempFolder level;
    const DisplayTemporaryFolder temporary;
    RecordingRunner runner;
    const auto data = Load(level, SmallFamily());
    const auto& family = InstanceAs<TemplateTSFF>(*data, 0);
    CaptureStreams capture;
    family.displayViaTerminal(kWezTerm, 2, data->instances());
    EXPECT_EQ(capture.out(), "Font: TSFTsmall (#1)\n");
    EXPECT_EQ(capture.err(), "");
    ASSERT_EQ(runner.runs.size(), 1u);
    const RecordedRun& run = runner.runs[0];
    ASSERT_EQ(run.commandLine.size(), 7u);
    // The chart of 489 by 25 is requested at scale 2, so 978 by 50. The temporary file's path is
    // not known beforehand and is copied from the recorded run, which leaves the other six
    // arguments to be compared.
    EXPECT_EQ(run.commandLine, std::vector<std::string>({"wezterm", "imgcat", "--width", "978px", "--height", "50px",
                                                         run.commandLine[6]}));
    const ReadPng png = ReadPngBytes(AsBytes(run.fileBytes));
    // The file keeps the unscaled size; only the command line carries the scale.
    EXPECT_EQ(png.width, 489u);
    EXPECT_EQ(png.height, 25u);
    EXPECT_TRUE(temporary.names().empty());
}

TEST(FontImages, AnAlpha6FamilyWithoutFontsGivesOnlyTheAdvisory)
{
    const TempFolder level, out;
    const DisplayTemporaryFolder temporary;
    RecordingRunner runner;
    const auto data = Load(level, EmptyAlpha6Family());
    const auto& family = InstanceAs<TemplateTSFF>(*data, 0);
    const std::string advisory = "Advisory: No valid TSFT instances found in TSFF instance \"TSFFold\".\n";
    {
        CaptureStreams capture;
        family.displayViaTerminal(kNoInlineImages, 1, data->instances());
        EXPECT_EQ(capture.out(), "");
        EXPECT_EQ(capture.err(), advisory);
    }
    {
        CaptureStreams capture;
        EXPECT_FALSE(family.exportToPNG(out.path(), data->instances()));
        EXPECT_EQ(capture.out(), "");
        EXPECT_EQ(capture.err(), advisory);
    }
    EXPECT_TRUE(runner.runs.empty());
    EXPECT_TRUE(out.names().empty());
}
