/*
 * Checks how path aliases get from a text file into the command's arguments. loadPathAliases reads
 * the file named after --alias into the state's map and takes the option out of the arguments;
 * expandPathTokens later replaces each argument of the form "@alias", with or without a level
 * number, by the path it stands for. Both work on one FrontEndState, so aliases must be loaded
 * before tokens are expanded. The tests fill the map by hand where only the expansion matters.
 */
#include "cli/PathAliases.h"

#include "support/TempFolder.h"
#include "support/CaptureStreams.h"
#include "support/FileHandle.h"

#include <gtest/gtest.h>

TEST(PathAliases, ReadsGoodLinesAndReportsBadOnes)
{
    TempFolder folder;
    // Each line is split at its first space, so "air port C:\x" defines "air" with the path "port
    // C:\x". The second "winr" replaces the first, and the last line counts although no line break
    // follows it.
    const std::string file = folder.write("aliases.txt",
                                          "# installations\n"
                                          "\n"
                                          "winr D:\\Oni\\GameDataFolder\\\n"
                                          "noSpacesHere\n"
                                          "air port C:\\x\n"
                                          " C:\\empty\n"
                                          "winr D:\\Other\\GameDataFolder\n"
                                          "  # not a comment\n"
                                          "last C:\\no newline");
    CaptureStreams capture;
    FrontEndState state;
    state.arguments = {"--list", "--alias", file, "--source", "@winr"};
    EXPECT_TRUE(loadPathAliases(state));

    // A line that begins with blanks is no comment: its first space splits off the empty alias,
    // which replaces the earlier " C:\empty".
    const std::unordered_map<std::string, std::string> expected = {
        {"winr", R"(D:\Other\GameDataFolder)"},
        {"air", R"(port C:\x)"},
        {"", " # not a comment"},
        {"last", R"(C:\no newline)"},
    };
    EXPECT_EQ(state.pathAliases, expected);
    EXPECT_EQ(capture.err(), "Error: Line 4 has no spaces. Each line in this file should contain an alias followed "
                             "by a file path.\n");
    // The option and its file are both gone, while "@winr" is still unexpanded: loading does not
    // touch tokens.
    EXPECT_EQ(state.arguments, (std::vector<std::string> {"--list", "--source", "@winr"}));
}

TEST(PathAliases, OptionWithoutAFileIsLeftForTheValueCheck)
{
    FrontEndState state;
    state.arguments = {"--list", "--alias"};
    EXPECT_TRUE(loadPathAliases(state));
    EXPECT_EQ(state.arguments, (std::vector<std::string> {"--list", "--alias"}));
}

TEST(PathAliases, UnreadableFileLeavesNoAliases)
{
    TempFolder folder;
    // A missing file and an empty one end alike: the map stays empty, the option is still removed
    // and the command may go on.
    for (const std::string& file : {folder.path() + "/missing.txt", folder.write("empty.txt", "")}) {
        CaptureStreams capture;
        FrontEndState state;
        state.arguments = {"--alias", file, "--list"};
        EXPECT_TRUE(loadPathAliases(state));
        EXPECT_TRUE(state.pathAliases.empty());
        EXPECT_EQ(state.arguments, (std::vector<std::string> {"--list"}));
    }
}

TEST(PathAliases, ExpandsTokensInAnyPosition)
{
    FrontEndState state;
    state.runMode = RunMode::Single;
    state.pathAliases = {
        {"winr", R"(D:\Oni\GameDataFolder\)"},
        {"mac", "/data/Mac/GameDataFolder"},
        {"8", "/eight"},
        {"", "/empty"},
        {"plain", R"(C:\plain.dat)"},
    };
    // A whole name that is an alias wins over a split into alias and level, so "@8" gives
    // "/eight". Otherwise the digits at the end are the level and are kept as typed: "@winr08"
    // asks for level08. A separator is added only where the path lacks one. Tokens are expanded
    // after any option, even --filter-name, but an "@" inside an argument means nothing.
    state.arguments = {"--source", "@winr8", "@winr", "@winr08", "@mac12", "@8", "@", "--filter-name", "@plain",
                       "x@winr"};
    CaptureStreams capture;
    EXPECT_TRUE(expandPathTokens(state));
    EXPECT_EQ(capture.err(), "");
    const std::vector<std::string> expected = {
        "--source",
        R"(D:\Oni\GameDataFolder\level8_Final.dat)",
        R"(D:\Oni\GameDataFolder\)",
        R"(D:\Oni\GameDataFolder\level08_Final.dat)",
        "/data/Mac/GameDataFolder/level12_Final.dat",
        "/eight",
        "/empty",
        "--filter-name",
        R"(C:\plain.dat)",
        "x@winr",
    };
    EXPECT_EQ(state.arguments, expected);
}

TEST(PathAliases, ExpandsLevelsOfAPlayStation2DiscFolder)
{
    // An INDEX.DIR entry line is 58 characters: type, name and extension; entry k is the file "k".
    const auto entry = [](const std::string& type, const std::string& name, const std::string& extension) {
        // The resizes pad each field with blanks up to the column where the next begins: name at
        // 4, extension at 44, end at 58.
        std::string line = type;
        line.resize(4, ' ');
        line += name;
        line.resize(44, ' ');
        line += extension;
        line.resize(58, ' ');
        return line + "\n";
    };
    TempFolder disc;
    // The heading line is not counted, so level1 is entry 1 and level8 is entry 2, and "@disc8"
    // becomes the path of file "2". Level "08" exists only as a raw file, which does not satisfy a
    // token that needs the dat file.
    disc.write("INDEX.DIR", "heading\n" + entry("f", "level1_Final", "dat") + entry("f", "level8_Final", "dat") +
                                entry("f", "level08_Final", "raw"));
    TempFolder plain;

    struct Case { std::string token; bool result; std::string expanded; std::string err; };
    const Case cases[] = {
        {"@disc8", true, joinPath(disc.path(), "2"), ""},
        {"@disc1", true, joinPath(disc.path(), "1"), ""},
        {"@disc08", false, "",
         "Error: You supplied a path token, \"@disc08\", but level 08 could not be found in the PS2 directory pointed "
         "to by alias \"disc\".\n"},
        {"@other3", false, "",
         "Error: You supplied a path token, \"@other3\", but the alias \"other\" does not point to a GameDataFolder "
         "directory. Folder expansion by appending a level number to an alias name is only supported for aliases "
         "that point to a GameDataFolder.\n"},
    };
    for (const auto& c : cases) {
        CaptureStreams capture;
        FrontEndState state;
        state.runMode = RunMode::Single;
        // The slash after the disc path must not be doubled in the expanded path.
        state.pathAliases = {{"disc", disc.path() + "/"}, {"other", plain.path()}};
        state.arguments = {"--source", c.token};
        EXPECT_EQ(expandPathTokens(state), c.result) << c.token;
        if (c.result) {
            EXPECT_EQ(state.arguments[1], c.expanded);
        }
        EXPECT_EQ(capture.err(), c.err);
    }
}
