// The pieces of running a command that the end-to-end tests cannot reach: the terminal kind
// from the environment, the automatic display scale and the splitting of batch lines.
#include "cli/RunTask.h"

#include "cli/OptionTable.h"
#include "support/EnvironmentVariable.h"

#include <gtest/gtest.h>


TEST(RunTask, TerminalKindFromTheEnvironment)
{
    struct Case {
        std::optional<std::string> wezterm, program;
        TerminalKind kind;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, kNoInlineImages},
        {"/usr/bin/wezterm", std::nullopt, kWezTerm},
        {"", "WezTerm", kWezTerm},
        {"", "wezterm", kNoInlineImages},
        {std::nullopt, "iTerm.app", kNoInlineImages},
    };
    for (const Case& c : cases) {
        EnvironmentVariable wezterm("WEZTERM_EXECUTABLE", c.wezterm);
        EnvironmentVariable program("TERM_PROGRAM", c.program);
        EXPECT_EQ(detectTerminal(), c.kind) << c.wezterm.value_or("<unset>") << " / " << c.program.value_or("<unset>");
    }
}

TEST(RunTask, AutomaticDisplayScaleAndStageCounts)
{
    const std::pair<unsigned, int32_t> scales[] = {{72, 1}, {96, 1}, {144, 2}, {192, 2}, {240, 3}, {480, 5}};
    for (const auto& [dpi, scale] : scales)
        EXPECT_EQ(AutomaticDisplayScale(dpi), scale) << dpi;

    const std::pair<uint64_t, int32_t> stages[] = {
        {OptionCode::Info, 3},   {OptionCode::ListTables, 6}, {OptionCode::ListTemplates, 6}, {OptionCode::List, 9},
        {OptionCode::Export, 9}, {OptionCode::Display, 9},    {OptionCode::Compliance, 0},
    };
    for (const auto& [code, stage] : stages)
        EXPECT_EQ(StageCountForTask(code), stage) << std::hex << code;
}

TEST(RunTask, BatchLinesSplitAtWhiteSpaceWhateverTheQuotes)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(SplitBatchLine("--list --source a.dat"), (Words{"--list", "--source", "a.dat"}));
    EXPECT_EQ(SplitBatchLine(" \t--info\v\f-s  \"my level.dat\"\r"), (Words{"--info", "-s", "\"my", "level.dat\""}));
    EXPECT_EQ(SplitBatchLine("  "), Words{});
}
