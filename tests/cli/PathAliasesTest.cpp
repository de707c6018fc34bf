#include "cli/PathAliases.h"

#include "support/TempFolder.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

TEST(PathAliases, ReadsGoodLinesAndReportsBadOnes)
{
    TempFolder folder;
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
