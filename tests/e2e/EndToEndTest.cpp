// The pellim binary run over fixture files: standard output, standard error and exit code of
// whole command lines and batch files.
#include "e2e/EndToEndFixture.h"

#include "cli/OptionTable.h"
#include "support/Format.h"
#include "support/Messages.h"
#include "support/PathText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <system_error>

namespace {

// The "<time>" is meant literally: the expected text is compared with output that has gone through
// WithoutTime. Runs started with --batch or --version print no banner, so their expected texts
// leave this out.
const std::string kBanner = "--Pellim v" + std::string(programVersion) + "--\nSession start: <time>\n";
const std::string kSeparator = "--------------------------------\n";

// The character class's line: its record is 2456 bytes in Windows alpha 6, 3224 in the others.
const std::string kCharacter = "ONCCkonoko (#2) (size in memory: 3,224 bytes)\n";
// FullList takes this line as an argument for win.dat; the other levels use the default,
// kCharacter. Sizes are printed with thousands grouped by a comma, so a figure here must carry the
// comma to match.
const std::string kCharacterOfAlpha6 = "ONCCkonoko (#2) (size in memory: 2,456 bytes)\n";

// The texture TXMPbrick takes its record (172 bytes in Windows alpha 6 and PC 1.0, 176 in Mac
// beta 4 and PC 1.1, 180 on the PlayStation 2) and its 8 bytes of pixels.
constexpr int kBrickSizeWinPC10 = 180;
// Worked out as 176 + 8 = 184. It is FullList's default, so only lists of the other sizes pass
// one.
constexpr int kBrickSizeMacPC11 = 184;
constexpr int kBrickSizePS2 = 188;

// The list of the four instances every fixture level holds.
std::string FullList(const std::string& name, int brickSize = kBrickSizeMacPC11,
                     const std::string& character = kCharacter)
{
    // The name is the one the tool shows in its headings, which is not always the one on the
    // command line: the disc folder's file is opened as disc/1 but listed as level1_Final.dat. A
    // placeholder has no size, and an instance without a name is shown by its tag after "unnamed".
    // The heading has to stay the first line, since the batch test cuts the text at its first line
    // break to reuse the rest under another heading.
    return "Printing filtered instance list for " + name + ".\n"
           "TXMPbrick (#0) (size in memory: " + std::to_string(brickSize) + " bytes)\n"
           "TXMPlater (#1) (placeholder)\n" +
           character + "unnamed AKEV (#3) (size in memory: 16 bytes)\n";
}

// Starts at the "Opened" line and leaves out the banner, so that one text serves both a single
// command, which puts kBanner before it, and a batch line, which prints none.
const std::string kTexturesOfPC11 = "Opened pc11.dat.\n"
                                    "Printing filtered instance list for pc11.dat.\n"
                                    "TXMPbrick (#0) (size in memory: 184 bytes)\n"
                                    "TXMPlater (#1) (placeholder)\n";

// Filled by position, so the order of the fields matters: label, arguments, expected standard
// output, expected standard error, exit code. The label is only shown when a check fails. The
// expected output must hold "<time>" where a session time is printed.
struct Case {
    std::string label;
    std::vector<std::string> arguments;
    std::string out, err;
    int exitCode;
};

// Starts the program once and compares whole streams, so one extra or missing line fails the case.
// The checks are EXPECT and not ASSERT: a wrong output still lets the error text and exit code be
// reported, and the cases after it still run. The two streams are captured apart, so the order of
// a line on one relative to a line on the other is not tested.
void Check(const EndToEndFiles& files, const Case& c)
{
    // Relative file names in the arguments are looked up in the fixture folder. What one run
    // writes there is still there for the next Check on the same files.
    const ToolRun run = RunTool(files.folder(), c.arguments);
    EXPECT_EQ(WithoutTime(run.out), c.out) << c.label;
    EXPECT_EQ(run.err, c.err) << c.label;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.label;
}

} // namespace

// Each source is opened and announced before the first list is printed, and the separator stands
// between two lists, not after the last. A folder's files come in natural order, level2 before
// level10, where comparing plain text would put level10 first because '1' sorts before '2'.
TEST(EndToEnd, InstanceListsOverEveryKindOfSource)
{
    const EndToEndFiles files;
    // The cases mix long and short option names (--list and -l, --filter-name and -fn). The name
    // filter "-" and the index range 0-3 both give all four instances, the unnamed one included.
    // In the field listing, the pixel bytes 00 7C E0 03 1F 00 are little-endian RGB555 values:
    // 0x7C00 is red, 0x03E0 green and 0x001F blue, and 2 x 2 pixels of 2 bytes make the 8 bytes.
    const Case cases[] = {
        {"Windows alpha 6 level", {"--list", "--source", "win.dat", "--filter-name", "-"},
         kBanner + "Opened win.dat.\n" + FullList("win.dat", kBrickSizeWinPC10, kCharacterOfAlpha6), "", 0},
        {"PC 1.0 level", {"-l", "-s", "pc10.dat", "-fn", "-"},
         kBanner + "Opened pc10.dat.\n" + FullList("pc10.dat", kBrickSizeWinPC10), "",
         0},
        {"Mac beta 4 level", {"--list", "--source", "mac.dat", "--filter-index", "0-3"},
         kBanner + "Opened mac.dat.\n" + FullList("mac.dat"), "", 0},
        {"PC 1.1 level, tag filter", {"--list", "--source", "pc11.dat", "--filter-tag", "TXMP"},
         kBanner + kTexturesOfPC11, "", 0},
        {"level with a name that is not ASCII", {"--list", "--source", "\xC3\xA9t\xC3\xA9.dat", "--filter-tag", "ONCC"},
         kBanner + "Opened \xC3\xA9t\xC3\xA9.dat.\nPrinting filtered instance list for \xC3\xA9t\xC3\xA9.dat.\n" +
             kCharacter,
         "", 0},
        {"folder: its dat files in natural order, separated",
         {"--list", "--source", "GameDataFolder", "--filter-tag", "ONCC"},
         kBanner + "Opened " + NativePath("GameDataFolder/level2_Final.dat") + ".\nOpened " + NativePath("GameDataFolder/level10_Final.dat") + ".\n"
                   "Printing filtered instance list for level2_Final.dat.\n" + kCharacter +
             kSeparator +
             "Printing filtered instance list for level10_Final.dat.\n" + kCharacter,
         "", 0},
        {"PlayStation 2 disc folder", {"--list", "--source", "disc", "--filter-name", "-"},
         kBanner + "Opened " + NativePath("disc/1") + ".\nPlayStation 2 name lookup performed: real file name is level1_Final.dat.\n" +
             FullList("level1_Final.dat", kBrickSizePS2),
         "", 0},
        {"level tokens of a GameDataFolder and a disc folder",
         {"--alias", "aliases.txt", "--list", "--source", "@gdf10", "@disc1", "--filter-tag", "ONCC"},
         kBanner + "Opened " + NativePath("GameDataFolder/level10_Final.dat") + ".\nOpened " + NativePath("disc/1") + ".\n"
                   "PlayStation 2 name lookup performed: real file name is level1_Final.dat.\n"
                   "Printing filtered instance list for level10_Final.dat.\n" + kCharacter +
             kSeparator +
             "Printing filtered instance list for level1_Final.dat.\n" + kCharacter,
         "", 0},
        {"instance file with its fields, no filter needed", {"--list", "--source", "one.oni", "--list-fields"},
         kBanner + "Opened one.oni.\nPrinting instance list with field values for one.oni.\n"
                   "TXMPbrick (#0) (size in memory: 184 bytes)\n  index: 0\n  level: 0\n  name (unused): \n"
                   "  texture format flags: \n  width: 2\n  height: 2\n  compression format: RGB555\n"
                   "  TXAN link: unused\n  envmap: unused\n  pixel data offset (raw): 0x8\n"
                   "  pixel data offset (sep): 0x0\n  material type (runtime): 0x00000000\n"
                   "  pixel data: 8 bytes of data (00 7C E0 03 1F 00 ...)\n\n",
         "", 0},
    };
    for (const Case& c : cases)
        Check(files, c);
}

// An empty result or a source that cannot be loaded still ends with exit code 0; of these cases
// only the export format that is not recognized gives 1. Scripts that call the tool can therefore
// not tell "nothing found" from success by the exit code.
TEST(EndToEnd, WhatATaskFindsDoesNotChangeTheExitCode)
{
    const EndToEndFiles files;
    // Where the message goes differs by task: a filter without a match reports on standard output,
    // but --knowledge reports on standard error. In the raw tables, the tag 0x414B4556 is the
    // ASCII codes of A, K, E and V, and the absolute address is the data offset plus 0xD8 (0xD68 +
    // 0xD8 = 0xE40). The template list merges three files, one from the disc and two from the
    // folder, into one line for each tag. The format name is compared with its case, and only
    // after the source has been opened.
    const Case cases[] = {
        {"nothing matched", {"--list", "--source", "pc11.dat", "--filter-tag", "ZZZZ"},
         kBanner + "Opened pc11.dat.\nPrinting filtered instance list for pc11.dat.\n"
                   "Failed to find any instances with the specified filter(s).\n",
         "", 0},
        // The loading message already says why; no "Failed to find" line follows it.
        {"no source could be loaded", {"--list", "--source", "missing.dat", "--filter-tag", "TXMP"}, kBanner,
         "Advisory: Failed to find item \"missing.dat\".\n", 0},
        {"raw tables of one tag", {"--list-tables", "--source", "pc11.dat", "--filter-tag", "AKEV"},
         kBanner + "Opened pc11.dat.\nPrinting raw tables for pc11.dat.\n-Template Descriptors-\n"
                   "template descriptor at 0xC8 (tag 0x414B4556):\n   template checksum: 0x0\n   tag: AKEV\n"
                   "   num used: 1\n\n-Instance Descriptors-\ninstance descriptor #3 at 0x7C:\n   tag: AKEV\n"
                   "   data offset: 0xD68 (abs. address 0xE40)\n   name offset: 0x0\n   data size: 16 bytes\n"
                   "   descriptor flags: unnamed\n\n",
         "", 0},
        {"template list across a disc and a folder",
         {"--alias", "aliases.txt", "--list-templates", "--source", "@disc1", "GameDataFolder"},
         kBanner + "Opened " + NativePath("disc/1") + ".\nPlayStation 2 name lookup performed: real file name is level1_Final.dat.\n"
                   "Opened " + NativePath("GameDataFolder/level2_Final.dat") + ".\nOpened " + NativePath("GameDataFolder/level10_Final.dat") + ".\n"
                   "Printing template list for 3 files.\nAKEV: 0x0\nONCC: 0x0\nTXMP: 0x0\n",
         "", 0},
        {"no certified template with the tag", {"--knowledge", "--filter-tag", "ZZZZ"},
         kBanner + "Printing knowledge of all certified game data templates.\n",
         "Error: Failed to find any certified templates with the specified tag.\n", 0},
        {"export format in capitals", {"--export", "ONIX", "--source", "pc11.dat", "--filter-tag", "TXMP"},
         kBanner + "Opened pc11.dat.\n",
         "Error: Unrecognized export format \"ONIX\". Supported formats are \"onix\" and \"png\".\n", 1},
        {"version", {"--version"}, "Pellim v" + std::string(programVersion) + "\n", "", 0},
    };
    for (const Case& c : cases)
        Check(files, c);
}

// A batch runs one command for each line, with the separator between commands and no banner. The
// cases settle what counts as a command, which lines stop the batch, and that no setting leaks
// from one line into the next.
TEST(EndToEnd, BatchFiles)
{
    const EndToEndFiles files;
    // The comment and the empty line are skipped without a separator. The second command lacks the
    // value of --filter-size, so it fails before it opens pc10.dat, and the --info line after it
    // must leave no trace in the output.
    files.write("failing.txt", "# list\n\n--list --source pc11.dat --filter-tag TXMP\n"
                               "--list --source pc10.dat --filter-size\n--info --source pc11.dat\n");
    // Carriage returns before the line breaks must not end up in the last argument of a line. The
    // third line holds two blanks, so it is not skipped as an empty line would be: it counts as a
    // command without a task, and the --info line after it is not reached.
    files.write("nested.txt", "--batch failing.txt\r\n--list --source pc11.dat --filter-tag TXMP\r\n  \r\n"
                              "--info --source pc11.dat\r\n");
    // The first command narrows the list with a tag and with --show-orphans until nothing is left.
    // The second gives neither, so it shows the full list only if both were reset.
    files.write("reset.txt", "--list --source pc11.dat --filter-tag TXMP --show-orphans only\n"
                             "--list --source pc11.dat\n");
    // A '#' directly before an option makes the line a comment too. A batch without a single
    // command succeeds silently, while the empty file below is an error.
    files.write("comments.txt", "# nothing to do\n\n#--list\n");
    files.write("empty.txt", "");
    // The separator is printed before a command is examined, which is why the output of
    // failing.txt ends with one although its second command did nothing. Without a filter the
    // heading reads "Printing instance list" and not "Printing filtered instance list", so the
    // reset case drops the first line of FullList, up to and including its line break, and
    // supplies its own.
    const Case cases[] = {
        {"the first failing line ends the batch", {"--batch", "failing.txt"}, kTexturesOfPC11 + kSeparator,
         "Error: You didn't pass a value to the option \"--filter-size/-fs\" but it requires one value with "
         "option-specific data.\n",
         1},
        {"a batch line naming a batch runs no file; a line of blanks ends the batch", {"--batch", "nested.txt"},
         kSeparator + kTexturesOfPC11 + kSeparator,
         "Error: GameDataManager was asked to perform an operation before any game data files were opened.\n"
         "Advisory: Didn't receive a task option to act upon. Run Pellim with the --help option to learn about "
         "available tasks.\n",
         1},
        {"settings return to their defaults between commands", {"--batch", "reset.txt"},
         "Opened pc11.dat.\nPrinting filtered instance list for pc11.dat.\n"
         "Failed to find any instances with the specified filter(s).\n" +
             kSeparator + "Opened pc11.dat.\nPrinting instance list for pc11.dat.\n" +
             FullList("pc11.dat").substr(FullList("pc11.dat").find('\n') + 1),
         "", 0},
        {"only comments and empty lines", {"--batch", "comments.txt"}, "", "", 0},
    };
    for (const Case& c : cases)
        Check(files, c);

    // The file layer may say more about an empty file first.
    const ToolRun empty = RunTool(files.folder(), {"--batch", "empty.txt"});
    // Nothing on standard output means the run failed before any command or separator.
    EXPECT_EQ(empty.out, "");
    EXPECT_TRUE(empty.err.ends_with("Error: Failed to open batch file for processing.\n")) << empty.err;
    EXPECT_EQ(empty.exitCode, 1);
}

// Exports one level again and again into the same folder, so later cases depend on the files left
// by earlier ones. It covers which linked instances are written along, what happens when the
// target already exists, and the conversion of an older record.
TEST(EndToEnd, InstanceExport)
{
    const EndToEndFiles files;
    // A body set with links to an unnamed body and to a named one, and a second body set.
    Bytes bodySet, body, otherSet;
    // Links are positions in level.instances: 1 is the unnamed body, 2 is TRCMother. Five 4-byte
    // links make 20 bytes, and with the index and level fields in front, 8 bytes, the record is
    // the 28 bytes that the list of the written file shows.
    bodySet.link(1).link(2).u32(0).u32(0).u32(0);
    // 4 + 2 + 2 + 64 + 12 + 12 = 96 bytes, and 8 more for index and level give the 104 bytes
    // listed for the unnamed TRCM.
    body.u32(0).u16(19).u16(0).zeros(64).zeros(12).u32(0).u32(0).u32(0);
    // As long as bodySet's data, but all zero.
    otherSet.zeros(20);
    GameDataFixture level;
    level.variant = kPC11;
    // The order is part of the fixture, because the links above count from 0 in this list. The two
    // TRCM entries share the same data and differ only in being named: the unnamed one can be
    // reached only through the link, so the export writes it in full, while the named one becomes
    // a placeholder.
    level.instances = {
        {"TRBS", "TRBSmain", 0, bodySet.data},
        {"TRCM", "", kUnnamed, body.data},
        {"TRCM", "TRCMother", 0, body.data},
        {"TRBS", "TRBSother", 0, otherSet.data},
    };
    // The level is a .dat with a .raw and a .sep of the same base name; the last two hold a single
    // zero byte.
    const std::string base = files.folder() + "/links";
    WriteFixtureFile(base + ".dat", level.build());
    WriteFixtureFile(base + ".raw", FixtureBytes{0});
    WriteFixtureFile(base + ".sep", FixtureBytes{0});

    // The common start of the output of every case that exports TRBSmain by name. It also stands
    // when the export then fails or is skipped, since "Exporting" is printed before the file is
    // written.
    const std::string exporting = kBanner + "Opened links.dat.\nExporting instance(s) from links.dat which match the filter.\n"
                                            "Exporting TRBSmain...\n";
    // Without --dest the tool writes to the current folder and prints it as "./"; NativePath turns
    // the separator into the platform's own.
    const std::string written = NativePath("./TRBSmain.onix");
    // Quote gives the path the same quoting as the tool's messages. The text runs to the end of
    // the prompt's line, so the reply to the prompt can be appended to it directly.
    const std::string question = "File " + Quote(written) + " already exists. Overwrite, write with unique name, or skip? "
                                 "(o/u/s): \n";
    const std::string missing = NativePath("missing/TRBSmain.onix");
    // The order of these cases must be kept. The first writes nothing, the second creates
    // TRBSmain.onix, the third reads it, and the next four need it to exist. "unique" then takes
    // TRBSmain1.onix. A policy can be given as a word or as its first letter (skip and s, u,
    // overwrite). In the --output case TRBSmain takes bodies.onix, so TRBSother finds the name in
    // use and is skipped. Failed and skipped writes all leave the exit code at 0.
    const Case cases[] = {
        {"a destination folder that does not exist is not made",
         {"--export", "onix", "--source", "links.dat", "--filter-name", "TRBSmain", "--dest", "missing"}, exporting,
         "Error: Failed to open file for writing: " + missing + "\nError: Failed to write output file " + missing + ".\n",
         0},
        {"the linked instances come along", {"--export", "onix", "--source", "links.dat", "--filter-name", "TRBSmain"},
         exporting + "Wrote instance to " + written + ".\n", "", 0},
        {"the written file lists its instances", {"--list", "--source", "TRBSmain.onix"},
         kBanner + "Opened TRBSmain.onix.\nPrinting instance list for TRBSmain.onix.\n"
                   "TRBSmain (#0) (size in memory: 28 bytes)\nunnamed TRCM (#1) (size in memory: 104 bytes)\n"
                   "TRCMother (#2) (placeholder)\n",
         "", 0},
        {"a single command asks, and no answer skips",
         {"--export", "onix", "--source", "links.dat", "--filter-name", "TRBSmain"},
         exporting + question + "File will not be overwritten.\n", "", 0},
        {"skip", {"--export", "onix", "--source", "links.dat", "--filter-name", "TRBSmain", "-op", "skip"}, exporting,
         "Advisory: Skipping write of " + Quote(written) + " because a file already exists at that path.\n", 0},
        {"unique", {"--export", "onix", "--source", "links.dat", "--filter-name", "TRBSmain", "-op", "u"},
         exporting + "Wrote instance to " + NativePath("./TRBSmain1.onix") + ".\n", "", 0},
        {"overwrite", {"--export", "onix", "--source", "links.dat", "--filter-name", "TRBSmain", "-op", "overwrite"},
         exporting + "Wrote instance to " + written + ".\n", "", 0},
        {"one output name for two instances: the second meets the first",
         {"--export", "onix", "--source", "links.dat", "--filter-tag", "TRBS", "--output", "bodies", "-op", "s"},
         kBanner + "Opened links.dat.\nExporting instance(s) from links.dat which match the filter.\n"
                   "Exporting TRBSmain...\nWrote instance to " + NativePath("./bodies.onix") + ".\n"
                   "Exporting TRBSother...\n",
         "Advisory: Skipping write of " + Quote(NativePath("./bodies.onix")) + " because a file already exists at that path.\n",
         0},
        {"nothing matched", {"--export", "onix", "--source", "links.dat", "--filter-tag", "ZZZZ"},
         kBanner + "Opened links.dat.\nExporting instance(s) from links.dat which match the filter.\n"
                   "Failed to find any instances with the specified filter(s).\n",
         "", 0},
    };
    // One after another in the order of the table, as the files carry over from case to case.
    for (const Case& c : cases)
        Check(files, c);
    // Checked after all the cases, so neither the failed export nor a later one may have made the
    // folder.
    EXPECT_FALSE(std::filesystem::exists(*TextToPath(files.folder() + "/missing")));
    // The first of the two went to the output name.
    const ToolRun bodies = RunTool(files.folder(), {"--list", "--source", "bodies.onix"});
    // Tells that the file kept the first instance: had the second replaced it, the list would
    // start with TRBSother.
    EXPECT_NE(bodies.out.find("TRBSmain (#0)"), std::string::npos) << bodies.out;

    // An alpha 6 character class is written in the retail record.
    std::error_code ec;
    // The folder has to be made here because the export does not create its destination. A failure
    // is not reported at this point but shows up in the check below.
    std::filesystem::create_directory(*TextToPath(files.folder() + "/out"), ec);
    const std::string character = NativePath("out/ONCCkonoko.onix");
    // In win.dat this record is 2,456 bytes. Its size after the conversion is only visible by
    // listing the written file, which the next check does.
    Check(files, {"alpha 6 character class",
                  {"--export", "onix", "--source", "win.dat", "--filter-name", "ONCCkonoko", "--dest", "out"},
                  kBanner + "Opened win.dat.\nExporting instance(s) from win.dat which match the filter.\n"
                            "Exporting ONCCkonoko...\nWrote instance to " + character + ".\n",
                  "", 0});
    // Needs the file from the check before. The instance was #2 in the level and is #0 in its own
    // file, and the list heading uses the file name without the folder.
    Check(files, {"its file", {"--list", "--source", character},
                  kBanner + "Opened " + character + ".\nPrinting instance list for ONCCkonoko.onix.\n"
                            "ONCCkonoko (#0) (size in memory: 3,224 bytes)\n",
                  "", 0});
}

// These tasks answer from what the program itself knows about templates, so no --source is given
// and no "Opened" line may appear.
TEST(EndToEnd, CatalogueTasksOpenNoFile)
{
    const EndToEndFiles files;
    // Offsets are in hexadecimal and the size is in decimal: the last link starts at 0x18 = 24 and
    // takes 4 bytes, which gives 28. Two numbers and five links are the 7 fields. Column widths
    // and rules are compared exactly, so a change to the table layout has to be made here too.
    const Case knowledge = {
        "knowledge of one small template", {"--knowledge", "--filter-tag", "TRBS"},
        kBanner + "Printing knowledge of all certified game data templates.\n"
                  "-TRBS-\n"
                  "Type  Field (main)         WinA6  PC1.0  MacB4  PC1.1  PS2\n"
                  "----  -------------------  -----  -----  -----  -----  ---\n"
                  "num   index                    0      0      0      0    0\n"
                  "num   level                    4      4      4      4    4\n"
                  "link  super-low LOD body       8      8      8      8    8\n"
                  "link  low LOD body             C      C      C      C    C\n"
                  "link  medium LOD body         10     10     10     10   10\n"
                  "link  high LOD body           14     14     14     14   14\n"
                  "link  super-high LOD body     18     18     18     18   18\n"
                  "----  -------------------  -----  -----  -----  -----  ---\n"
                  "      Size (decimal)          28     28     28     28   28\n"
                  "      Field count              7      7      7      7    7\n",
        "", 0};
    Check(files, knowledge);

    // The catalogue grows, so the compliance report is checked for its form: every row of
    // the three tables is known, and sub-templates go by their whole path.
    const ToolRun compliance = RunTool(files.folder(), {"--compliance"});
    EXPECT_EQ(compliance.err, "");
    EXPECT_EQ(compliance.exitCode, 0);
    const std::string out = WithoutTime(compliance.out);
    const std::string heading = kBanner + "Printing compliance info on game data templates.\n";
    // Has to be an ASSERT, because the report is cut off after the heading below, and substr
    // throws when the output is shorter than that.
    ASSERT_TRUE(out.starts_with(heading)) << out;
    std::smatch counts;
    // The match results point into this string, so it needs a name and must live as long as counts
    // is used.
    const std::string report = out.substr(heading.size());
    // Also an ASSERT: without a match the groups are empty, and the conversion to a number below
    // would throw.
    ASSERT_TRUE(std::regex_search(report, counts,
                                  std::regex(R"(^  Fully certified templates: (\d+) out of 124 known \((\d+\.\d)%\)\n)")))
        << report;
    // The count is taken from the report and only the percentage is worked out again, so
    // certifying another template does not break the test. With 31 certified, for example, 100 x
    // 31 / 124 gives "25.0". The total of 124 stands both in the pattern and in the division, and
    // the two must change together.
    const double certified = std::stod(counts[1].str());
    EXPECT_EQ(counts[2].str(), txt::format("{:.1f}", 100.0 * certified / 124.0));
    const size_t supportedOnly = report.find("  Supported only: ");
    // Without this stop, a missing heading would make substr return the whole report, and the two
    // searches below could succeed in the wrong section.
    ASSERT_NE(supportedOnly, std::string::npos);
    // The line breaks and the four blanks make this a match of a whole line, so a path that merely
    // ends in TRBS does not count.
    EXPECT_NE(report.substr(0, supportedOnly).find("\n    TRBS\n"), std::string::npos);
    EXPECT_NE(report.substr(0, supportedOnly).find("\n    BINA/OBJC/CHAR\n"), std::string::npos);
    EXPECT_TRUE(report.ends_with("Certified = Template is fully implemented.\n"
                                 "Supported = Template has some basic handling in place.\n"
                                 "Note that unsupported and non-certified templates may still be exportable.\n"))
        << report;

    // The sound template's names, whatever other templates list around them.
    const ToolRun flags = RunTool(files.folder(), {"--flags"});
    EXPECT_TRUE(WithoutTime(flags.out).starts_with(kBanner + "Printing flag names for all certified templates.\n"));
    // Starts at the heading of the template, so the same flag names under another template cannot
    // satisfy the search.
    EXPECT_NE(flags.out.find("\n-SNDD-\n  sound flags:\n    compressed\n    stereo\n"), std::string::npos)
        << flags.out;
    const ToolRun codes = RunTool(files.folder(), {"--typecodes"});
    EXPECT_TRUE(
        WithoutTime(codes.out).starts_with(kBanner + "Printing type code names for all certified templates.\n"));
    EXPECT_NE(codes.out.find("\n-SNDD-\n  sound format:\n    linear PCM\n    MS ADPCM\n"), std::string::npos)
        << codes.out;
    // The joined text is empty only when both runs left standard error empty.
    EXPECT_EQ(flags.err + codes.err, "");
}
