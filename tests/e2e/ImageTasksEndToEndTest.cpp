// The PNG export and the display through the pellim binary. The display runs stand-ins for the
// viewer and for WezTerm's image command, found first on the search path, which log what they
// are given; no real viewer is started.
#include "e2e/EndToEndFixture.h"

#include "cli/OptionTable.h"
#include "support/Messages.h"
#include "support/Platform.h"

#include "images/ImageFixtures.h"
#include "images/PngReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Stands before each run's text in this file; as the start time varies, outputs are compared after
// WithoutTime.
const std::string kBanner = "--Pellim v" + std::string(programVersion) + "--\nSession start: <time>\n";
// Printed on standard output, after an export that wrote no image, even if instances matched the
// filter.
const std::string kNotFound = "Failed to find any instances with the specified filter(s).\n";
// Completes an advisory about one instance, hence the blank in front and the line break at the
// end.
const std::string kSupported =
    " Supported types are TXMP and TXAN (texture/animated texture) and TSFT and TSFF (font/font family).\n";

// TXMPbrick of the fixture levels: red, green, blue and white.
const ByteArray kBrickRGBA = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

// Opened in binary mode so that Windows leaves line break bytes alone. A file that cannot be
// opened gives an empty array, which then fails in the PNG checks instead of here.
ByteArray FileBytes(const std::string& path)
{
    std::ifstream in(*TextToPath(path), std::ios::binary);
    return ByteArray(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares decoded pixels and not file bytes, so another compression of the same image still
// passes. A still image has exactly one frame, here 2 x 2 pixels of 4 bytes, the 16 values of
// kBrickRGBA.
void ExpectBrick(const ByteArray& file, const std::string& label)
{
    const ReadPng png = ReadPngBytes(file);
    EXPECT_EQ(png.error, "") << label;
    EXPECT_EQ(png.width, 2u) << label;
    EXPECT_EQ(png.height, 2u) << label;
    EXPECT_EQ(png.frames, std::vector<ByteArray>{kBrickRGBA}) << label;
}

} // namespace

// All runs write into one folder and build on each other: the second needs the first one's file in
// place, and the unique name depends on it too. The listing at the end shows that each run left
// just the file it should.
TEST(EndToEndImages, PngExportWritesWhereItIsAskedAndHonoursThePolicies)
{
    const EndToEndFiles files;
    // Makes the destination folder, since the export would not. The text file also appears in the
    // final listing.
    files.write("out/readme.txt", "the destination folder");
    const std::string brick = files.folder() + "/out/TXMPbrick.png";
    // Kept in a variable because the same command line is run twice, first into a free name and
    // then into a taken one.
    const std::vector<std::string> exportBrick = {"--export", "png", "--source", "pc11.dat", "--filter-name",
                                                  "TXMPbrick", "--dest", "out"};

    ToolRun run = RunTool(files.folder(), exportBrick);
    EXPECT_EQ(WithoutTime(run.out), kBanner + "Opened pc11.dat.\nExporting graphics from pc11.dat.\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
    ExpectBrick(FileBytes(brick), "first export");
    // Taken before the second run, to tell a file left alone from one rewritten with the same
    // content.
    const auto written = std::filesystem::last_write_time(*TextToPath(brick));

    // Asked again with nothing on standard input: the file stays and nothing was exported.
    run = RunTool(files.folder(), exportBrick);
    // The missing answer counts as a skip. As the only match was skipped, no image was exported,
    // and the line for an empty result follows even though the filter did match.
    EXPECT_EQ(WithoutTime(run.out), kBanner + "Opened pc11.dat.\nExporting graphics from pc11.dat.\nFile " +
                                        Quote(NativePath("out/TXMPbrick.png")) +
                                        " already exists. Overwrite, write with unique name, or skip? (o/u/s): \n"
                                        "File will not be overwritten.\n" + kNotFound);
    EXPECT_EQ(run.err, "");
    // An equal time of last change shows that the skipped run did not write the file again.
    EXPECT_EQ(std::filesystem::last_write_time(*TextToPath(brick)), written);

    // A unique name beside it, and an output name of the user's.
    run = RunTool(files.folder(), {"--export", "png", "--source", "pc11.dat", "--filter-name", "TXMPbrick", "--dest",
                                   "out", "--overwrite-policy", "unique"});
    EXPECT_EQ(run.err, "");
    // TXMPbrick.png is taken, so the number 1 is put before the extension.
    ExpectBrick(FileBytes(files.folder() + "/out/TXMPbrick1.png"), "unique name");
    // A colon is not allowed in Windows file names. The html policy replaces it with its percent
    // code: ':' is 0x3A in ASCII, so "wall:1" becomes "wall%3A1".
    run = RunTool(files.folder(), {"--export", "png", "--source", "pc11.dat", "--filter-name", "TXMPbrick", "--dest",
                                   "out", "--output", "wall:1", "--sanitize-policy", "html"});
    EXPECT_EQ(run.err, "");
    ExpectBrick(FileBytes(files.folder() + "/out/wall%3A1.png"), "output name");

    // An instance file, whose instances lie in its own aux block.
    run = RunTool(files.folder(),
                  {"--export", "png", "--source", "one.oni", "--filter-tag", "TXMP", "--dest", "out", "--output", "one"});
    EXPECT_EQ(WithoutTime(run.out), kBanner + "Opened one.oni.\nExporting graphics from one.oni.\n");
    EXPECT_EQ(run.err, "");
    ExpectBrick(FileBytes(files.folder() + "/out/one.png"), "instance file");

    // Listing the whole folder also catches stray files that no single check would look for.
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(*TextToPath(files.folder() + "/out"), ec))
        names.push_back(PathToDisplayText(entry.path().filename()));
    // A directory is read in no fixed order. The sort goes by byte value: capitals come before
    // small letters, and "TXMPbrick.png" before "TXMPbrick1.png" because '.' is lower than '1'.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>(
                         {"TXMPbrick.png", "TXMPbrick1.png", "one.png", "readme.txt", "wall%3A1.png"}));
}

// Two kinds of failure, each for both tasks: an instance of a type that is no image, and a texture
// that is a placeholder without pixels.
TEST(EndToEndImages, InstancesThatAreNoImages)
{
    const EndToEndFiles files;
    struct Case {
        std::string label;
        std::vector<std::string> arguments;
        std::string out, err;
    };
    // The pairs differ in one point. An export that wrote nothing adds kNotFound, while a display
    // does not, because the instance itself was found. The list of supported types is only given
    // for a wrong type, not for a texture without pixels.
    const Case cases[] = {
        // A displayable instance or not, it was found.
        {"display of a character class", {"--display", "--source", "pc11.dat", "--filter-tag", "ONCC"},
         "Opened pc11.dat.\nDisplaying instance(s) from pc11.dat.\n",
         "Advisory: Instance \"ONCCkonoko\" is not a displayable type." + kSupported},
        {"export of a character class", {"--export", "png", "--source", "pc11.dat", "--filter-tag", "ONCC"},
         "Opened pc11.dat.\nExporting graphics from pc11.dat.\n" + kNotFound,
         "Advisory: Instance \"ONCCkonoko\" is not an exportable graphics type." + kSupported},
        {"export of a placeholder texture", {"--export", "png", "--source", "pc11.dat", "--filter-name", "TXMPlater"},
         "Opened pc11.dat.\nExporting graphics from pc11.dat.\n" + kNotFound,
         "Error: No pixel data found for instance \"TXMPlater\".\n"},
        {"display of a placeholder texture", {"--display", "--source", "pc11.dat", "--filter-name", "TXMPlater"},
         "Opened pc11.dat.\nDisplaying instance(s) from pc11.dat.\n",
         "Error: No pixel data found for instance \"TXMPlater\".\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(files.folder(), c.arguments);
        EXPECT_EQ(WithoutTime(run.out), kBanner + c.out) << c.label;
        EXPECT_EQ(run.err, c.err) << c.label;
    }
}

// Two levels are added to the fixture folder, one with an animated texture and one with a font
// family. The test follows the file names chosen for each and reads back the frames and their
// timing.
TEST(EndToEndImages, AnimatedTexturesAndFontsAreExportedUnderTheirNames)
{
    const EndToEndFiles files;
    files.write("out/readme.txt", "the destination folder");
    const std::string folder = files.folder();
    // Each level needs its .raw and .sep under the same base name. The animation's pixels lie in
    // the .raw, so that one has real content, while the others hold one zero byte.
    WriteFixtureFile(folder + "/anim.dat", images::AnimatedLevel().build());
    WriteFixtureFile(folder + "/anim.raw", images::kRaw);
    WriteFixtureFile(folder + "/anim.sep", FixtureBytes{0});
    WriteFixtureFile(folder + "/fonts.dat", images::SmallFamily().build());
    WriteFixtureFile(folder + "/fonts.raw", FixtureBytes{0});
    WriteFixtureFile(folder + "/fonts.sep", FixtureBytes{0});

    ToolRun run = RunTool(folder, {"--export", "png", "--source", "anim.dat", "--filter-name", "TXMPfire", "--dest",
                                   "out"});
    EXPECT_EQ(WithoutTime(run.out), kBanner + "Opened anim.dat.\nExporting graphics from anim.dat.\n");
    // The message concerns another texture than the one exported, so it may appear although
    // TXMPfire is written correctly.
    EXPECT_EQ(run.err, "Error: Unrecognized texture format!\n"); // a texture of the level that is not exported
    const ReadPng fire = ReadPngBytes(FileBytes(folder + "/out/TXMPfire.png"));
    // The whole animation goes into one PNG, with its frames in playing order.
    EXPECT_EQ(fire.frames, std::vector<ByteArray>({images::kFirst, images::kSecond, images::kThird}));
    // Each delay is a fraction of a second, numerator and denominator: 33/1000 is 33 ms. The round
    // brackets matter, as they make three copies of the pair.
    const std::vector<std::pair<uint16_t, uint16_t>> delays(3, {33, 1000});
    EXPECT_EQ(fire.delays, delays);

    // A family's fonts are named after the family, whatever the output name; a font alone after
    // its size and style.
    run = RunTool(folder, {"--export", "png", "--source", "fonts.dat", "--filter-tag", "TSFF", "--dest", "out",
                           "--output", "ignored"});
    EXPECT_EQ(WithoutTime(run.out), kBanner + "Opened fonts.dat.\nExporting graphics from fonts.dat.\n");
    EXPECT_EQ(run.err, "");
    // The same font is now selected directly and not through its family, so it gets a second file
    // and does not meet the first one's name.
    run = RunTool(folder, {"--export", "png", "--source", "fonts.dat", "--filter-tag", "TSFT", "--dest", "out"});
    EXPECT_EQ(run.err, "");

    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(*TextToPath(folder + "/out"), ec))
        names.push_back(PathToDisplayText(entry.path().filename()));
    std::sort(names.begin(), names.end());
    // TSFTSmall-9-bold.png comes from the family run and TSFT-9-bold.png from the font run. Any
    // file beyond these, or an output under the name "ignored", would fail the comparison.
    EXPECT_EQ(names, std::vector<std::string>({"TSFT-9-bold.png", "TSFTSmall-9-bold.png", "TXMPfire.png",
                                               "readme.txt"}));
    const ReadPng chart = ReadPngBytes(FileBytes(folder + "/out/TSFTSmall-9-bold.png"));
    EXPECT_EQ(chart.error, "");
    // Pins the size of the whole chart; the drawn characters are not compared.
    EXPECT_EQ(chart.width, 489u);
    EXPECT_EQ(chart.height, 25u);
}

#ifndef _WIN32
namespace {

// Uses the overload with an error code, so a failure to look gives false and not an exception.
bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(*TextToPath(path), ec);
}

} // namespace

// Stand-in programs: each logs its name, its arguments and whether the file named by its last
// argument exists while it runs.
class FakePrograms {
public:
    // Writes one shell script for the default viewer and one for "wezterm" into bin, both logging
    // to the same file. The temporary folder must exist before the tool runs, because TMPDIR will
    // point to it.
    explicit FakePrograms(const EndToEndFiles& files)
        : bin_(files.folder() + "/bin"), log_(files.folder() + "/programs.log"), temporary_(files.folder() + "/tmp")
    {
        std::error_code ec;
        std::filesystem::create_directories(*TextToPath(temporary_), ec);
        for (const std::string& program : {DefaultViewerProgram(), std::string("wezterm")}) {
            // printf repeats its format for each argument, so the log gets one line for the
            // program's path and one for each argument. The empty loop leaves the last argument in
            // "last", and "present" is added if that names a file. This has to be tested inside
            // the script, since the tool may delete the image once the program ends. The shell is
            // named by its full path because PATH will hold only the bin folder.
            const std::string script = files.write("bin/" + program,
                                                   "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" >> '" + log_ +
                                                       "'\nfor last in \"$@\"; do :; done\n"
                                                       "[ -f \"$last\" ] && echo present >> '" + log_ + "'\n");
            // A script without the execute permission would not be started from the search path.
            std::filesystem::permissions(*TextToPath(script), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, ec);
        }
    }
    // Only the stand-ins can be found, and the temporary files go to a folder of the test's.
    EnvironmentChanges environment(bool wezterm) const
    {
        // WEZTERM_EXECUTABLE is what makes the tool take the terminal for WezTerm. It is set or
        // left without a value explicitly, so the result does not depend on the terminal the tests
        // run in. The path in it is not the one used: the log shows the script from PATH being
        // run.
        return {{"PATH", bin_},
                {"TMPDIR", temporary_},
                {"WEZTERM_EXECUTABLE", wezterm ? std::optional<std::string>("/bin/wezterm") : std::nullopt}};
    }
    // Empty when no program was started, as the file is then never created.
    std::string log() const
    {
        std::ifstream in(log_);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Gives full paths, ready to be compared with the tool's output, in no particular order; a
    // caller that expects more than one has to sort them.
    std::vector<std::string> temporaryFiles() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(*TextToPath(temporary_), ec))
            names.push_back(temporary_ + "/" + PathToDisplayText(entry.path().filename()));
        return names;
    }
    const std::string& bin() const { return bin_; }

private:
    std::string bin_, log_, temporary_;
};

// The viewer may still be reading when the tool ends, so the image has to stay and its path is
// printed for the user.
TEST(EndToEndImages, DisplayInTheViewerLeavesTheTemporaryImage)
{
    const EndToEndFiles files;
    const FakePrograms programs(files);
    const ToolRun run = RunTool(files.folder(), {"--display", "--source", "pc11.dat", "--filter-name", "TXMPbrick"},
                                programs.environment(false));
    const std::vector<std::string> left = programs.temporaryFiles();
    // Has to stop the test here, since the first element is used next.
    ASSERT_EQ(left.size(), 1u);
    const std::string& image = left[0];
    EXPECT_EQ(WithoutTime(run.out), kBanner + "Opened pc11.dat.\nDisplaying instance(s) from pc11.dat.\n"
                                              "Terminal does not support inline image display; opening image in "
                                              "default viewer instead.\nTemporary image file: " + image + "\n");
    EXPECT_EQ(run.err, "");
    // The path of the image is the viewer's only argument, and the file existed when the viewer
    // started.
    EXPECT_EQ(programs.log(), programs.bin() + "/" + DefaultViewerProgram() + "\n" + image + "\npresent\n");
    ExpectBrick(FileBytes(image), "viewer");
}

// Here the image command has finished with the file by the time it returns, so the tool can delete
// it, unlike with the viewer.
TEST(EndToEndImages, DisplayInWezTermAsksForTheScaledSizeAndRemovesTheImage)
{
    const EndToEndFiles files;
    const FakePrograms programs(files);
    const ToolRun run = RunTool(files.folder(), {"--display", "--source", "pc11.dat", "--filter-name", "TXMPbrick",
                                                 "--display-scale", "3"},
                                programs.environment(true));
    EXPECT_EQ(WithoutTime(run.out), kBanner + "Opened pc11.dat.\nDisplaying instance(s) from pc11.dat.\n");
    EXPECT_EQ(run.err, "");
    const std::string log = programs.log();
    // The texture is 2 x 2 and the scale 3, so 6 pixels are asked for in each direction.
    const std::string head = programs.bin() + "/wezterm\nimgcat\n--width\n6px\n--height\n6px\n";
    ASSERT_TRUE(log.starts_with(head)) << log;
    // The temporary name is not known beforehand, so it is read from the log: the text from the
    // end of head up to the next line break. The ASSERT before it makes sure the log is at least
    // that long.
    const std::string image = log.substr(head.size(), log.find('\n', head.size()) - head.size());
    EXPECT_TRUE(image.starts_with(files.folder() + "/tmp/pellim_") && image.ends_with(".png")) << image;
    // "present" shows that the image existed while the command ran; together with the empty folder
    // below, this proves it was removed afterwards and not missing from the start.
    EXPECT_EQ(log, head + image + "\npresent\n");
    EXPECT_TRUE(programs.temporaryFiles().empty());
    EXPECT_FALSE(Exists(image));
}
// An animation needs two temporary files: the PNG with its frames and an HTML page, which is what
// gets opened. Both remain after the run.
TEST(EndToEndImages, AnAnimationOpensInTheBrowserBesideItsPng)
{
    const EndToEndFiles files;
    const FakePrograms programs(files);
    WriteFixtureFile(files.folder() + "/anim.dat", images::AnimatedLevel().build());
    WriteFixtureFile(files.folder() + "/anim.raw", images::kRaw);
    WriteFixtureFile(files.folder() + "/anim.sep", FixtureBytes{0});
    const ToolRun run = RunTool(files.folder(), {"--display", "--source", "anim.dat", "--filter-name", "TXMPfire",
                                                 "--display-scale", "2"},
                                programs.environment(false));
    std::vector<std::string> left = programs.temporaryFiles();
    // The two names differ only in their extension, and ".html" sorts before ".png", so the page
    // comes first.
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), 2u);
    const std::string& page = left[0];
    const std::string& image = left[1];
    // Cutting 5 characters removes ".html", which leaves the stem shared with the image.
    EXPECT_EQ(page.substr(0, page.size() - 5) + ".png", image);
    EXPECT_EQ(WithoutTime(run.out), kBanner + "Opened anim.dat.\nDisplaying instance(s) from anim.dat.\n"
                                              "Temporary PNG file: " + image + "\nTemporary HTML file: " + page + "\n");
    // For an animation the notice about the terminal goes to standard error as an advisory; for a
    // still image it is part of standard output.
    EXPECT_EQ(run.err, "Error: Unrecognized texture format!\nAdvisory: Terminal does not support inline image "
                       "display; opening animation in default web browser instead.\n");
    // The page is opened through the same program as a still image, and it is the only argument;
    // the PNG is not passed.
    EXPECT_EQ(programs.log(), programs.bin() + "/" + DefaultViewerProgram() + "\n" + page + "\npresent\n");
    const ReadPng png = ReadPngBytes(FileBytes(image));
    // The scale is applied to the PNG itself: with --display-scale 2 a texture 2 pixels wide comes
    // out 4 wide, with its three frames kept.
    EXPECT_EQ(png.width, 4u);
    EXPECT_EQ(png.frames.size(), 3u);
}
#endif
