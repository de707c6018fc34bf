#include "cli/Arguments.h"
#include "cli/OptionTable.h"

#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

using Args = std::vector<std::string>;

TEST(Arguments, JoinsValuesSplitInsideQuotesOrAfterABackslash)
{
    struct Case { Args in; Args out; };
    const Case cases[] = {
        {{"\"my", "file.dat\""}, {"my file.dat"}},
        {{"--source", "'a", "b", "c\"", "--list"}, {"--source", "a b c", "--list"}},
        // No closing quote: the value runs to the end of the arguments.
        {{"\"unfinished", "value"}, {"unfinished value"}},
        {{"\"lone"}, {"lone"}},
        // An empty argument never closes a quoted value.
        {{"\"a", "", "b\""}, {"a  b"}},
        // Whole quoted values lose their quotes; a quote inside a word means nothing.
        {{"\"\"", "\"", "'x'", "\"y'", "mid\"quote", ""}, {"", "", "x", "y", "mid\"quote", ""}},
        // Only the backslash that marks the split goes; the path keeps its own separators.
        {{"Program\\", "Files/x.dat"}, {"Program Files/x.dat"}},
        {{R"(C:\Program\)", R"(Files\x.dat)"}, {R"(C:\Program Files\x.dat)"}},
        {{"a\\", "b\\", "c"}, {"a b c"}},
        // An empty argument ends a backslash value.
        {{"a\\", "", "c"}, {"a ", "c"}},
        // A folder path ending in its separator, last or before an option, still names that folder.
        {{"--dest", R"(C:\out\)"}, {"--dest", R"(C:\out\)"}},
        {{"--dest", R"(C:\out\)", "--list"}, {"--dest", R"(C:\out\)", "--list"}},
        {{"a\\", "b\\", "-x"}, {"a b\\", "-x"}},
    };
    for (const auto& c : cases) {
        CaptureStreams capture;
        Args args = c.in;
        EXPECT_TRUE(joinQuotedArguments(args));
        EXPECT_EQ(args, c.out) << testing::PrintToString(c.in);
        EXPECT_EQ(capture.err(), "");
    }
}

TEST(Arguments, AnOptionInsideAnUnfinishedQuoteIsAnError)
{
    CaptureStreams capture;
    Args args = {"--source", "\"my", "file", "-x", "y\""};
    EXPECT_FALSE(joinQuotedArguments(args));
    EXPECT_EQ(capture.err(), "Error: Could not process arguments because this value did not end before another "
                             "option was reached: \"-x\"\n");
}

TEST(Arguments, CollectDecidesTheRunMode)
{
    struct Case {
        Args in;
        bool result;
        RunMode mode;
        Args remaining;
        std::string batchFile;
        std::uint64_t task;
    };
    const Case cases[] = {
        {{}, true, RunMode::NoArguments, {}, "", 0},
        {{"pellim", "--version"}, true, RunMode::Single, {"--version"}, "", OptionCode::Version},
        {{"pellim", "--list", "--source", "\"a", "b.dat\""}, true, RunMode::Single, {"--list", "--source", "a b.dat"}, "", 0},
        {{"pellim", "--batch", "cmds.txt", "--alias", "paths.txt"}, true, RunMode::Batch, {"--alias", "paths.txt"},
         "cmds.txt", 0},
        {{"pellim", "-a", "paths.txt", "-b", "cmds.txt"}, true, RunMode::Batch, {"-a", "paths.txt"}, "cmds.txt", 0},
        {{"pellim", "--batch", "\"my", "cmds.txt\""}, true, RunMode::Batch, {}, "my cmds.txt", 0},
    };
    for (const auto& c : cases) {
        CaptureStreams capture;
        FrontEndState state;
        EXPECT_EQ(collectArguments(state, c.in), c.result) << testing::PrintToString(c.in);
        EXPECT_EQ(state.runMode, c.mode) << testing::PrintToString(c.in);
        EXPECT_EQ(state.arguments, c.remaining) << testing::PrintToString(c.in);
        EXPECT_EQ(state.batchFilePath, c.batchFile);
        EXPECT_EQ(state.taskCode, c.task);
        EXPECT_EQ(capture.out() + capture.err(), "");
    }
}
