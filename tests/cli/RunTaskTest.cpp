// The pieces of running a command that the end-to-end tests cannot reach: the terminal kind
// from the environment, the automatic display scale, the splitting of batch lines, and a
// command that runs out of memory, alone and in a batch.
#include "cli/RunTask.h"

#include "cli/OptionTable.h"
#include "support/CaptureStreams.h"
#include "support/EnvironmentVariable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <new>
#include <utility>


// A WEZTERM_EXECUTABLE that is not empty is enough by itself. An empty one counts as unset, and
// then TERM_PROGRAM decides, with its exact case.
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
        // Both variables are fixed in every case, so the terminal the tests run in cannot decide
        // the result.
        EnvironmentVariable wezterm("WEZTERM_EXECUTABLE", c.wezterm);
        EnvironmentVariable program("TERM_PROGRAM", c.program);
        EXPECT_EQ(detectTerminal(), c.kind) << c.wezterm.value_or("<unset>") << " / " << c.program.value_or("<unset>");
    }
}

TEST(RunTask, AutomaticDisplayScaleAndStageCounts)
{
    // The scales fit one step per 96 dpi, with fractions going up: 144 is 1.5 steps and gives 2,
    // 240 is 2.5 and gives 3. A low 72 dpi still gives 1, since a scale of 0 would leave no image.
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
    // Quotes are ordinary characters here, so a quoted name with a space falls into two words that
    // keep their quotes. The carriage return is white space too, so a Windows line end does not
    // stick to the last word.
    EXPECT_EQ(SplitBatchLine(" \t--info\v\f-s  \"my level.dat\"\r"), (Words{"--info", "-s", "\"my", "level.dat\""}));
    EXPECT_EQ(SplitBatchLine("  "), Words{});
}

namespace {

// Stands for a command's steps: a line "oom" runs out of memory, "fail" fails, any other line
// runs. Each command holds a resource while it runs, counted in `held`.
CommandCallbacks StandInSteps(FrontEndState& state, int& held)
{
    // The callback holds references, so the state and the counter must outlive it. It reads the
    // arguments at each call, which lets one set of steps serve a whole batch.
    return {[&state, &held] {
        // The destructor lowers the count on every way out, including the unwinding after the
        // throw. A count above zero after a command would mean that the exception did not unwind
        // its frame.
        const struct Resource {
            explicit Resource(int& count) : count(count) { ++count; }
            ~Resource() { --count; }
            int& count;
        } resource(held);
        const std::string& word = state.arguments.front();
        if (word == "oom")
            throw std::bad_alloc();
        std::cout << "ran " << word << "\n";
        return word != "fail";
    }};
}

struct BatchRun {
    int exitCode;
    std::string out, err;
};

// Runs the lines as a batch file through RunBatch and returns the exit code with both captured
// streams. The counter must be back at zero once the batch is over, whatever its lines did.
BatchRun RunBatchOf(const std::string& lines)
{
    TempFolder folder;
    FrontEndState state;
    state.runMode = RunMode::Batch;
    state.batchFilePath = folder.write("batch.txt", std::string_view(lines));
    int held = 0;
    const CommandCallbacks steps = StandInSteps(state, held);
    CaptureStreams capture;
    const int exitCode = RunBatch(state, steps);
    EXPECT_EQ(held, 0) << lines;
    return {exitCode, capture.out(), capture.err()};
}

const std::string kSeparator = "--------------------------------\n";
const std::string kOutOfMemory = "Error: Out of memory while running this command.\n";

} // namespace

TEST(RunTask, ACommandThatRunsOutOfMemoryReleasesWhatItHeldAndEndsWithAnError)
{
    FrontEndState state;
    int held = 0;
    const CommandCallbacks steps = StandInSteps(state, held);
    // The three outcomes are kept apart because a batch treats them differently. Only running out
    // of memory prints an error here; a plain failure adds no message of its own.
    for (const auto& [word, outcome] : {std::pair{"oom", CommandOutcome::OutOfMemory},
                                        std::pair{"fail", CommandOutcome::Failed}, std::pair{"go", CommandOutcome::Done}}) {
        state.arguments = {word};
        CaptureStreams capture;
        EXPECT_EQ(runCommand(steps), outcome) << word;
        EXPECT_EQ(held, 0) << word;
        EXPECT_EQ(capture.err(), outcome == CommandOutcome::OutOfMemory ? kOutOfMemory : "") << word;
    }
}

TEST(RunTask, TheBatchGoesOnAfterALineThatRanOutOfMemoryAndFailsAtTheEnd)
{
    struct Case {
        const char* lines;
        int exitCode;
        std::string out, err;
    };
    // The separator stands between commands, so three lines that all run give two of them, even
    // around the "oom" line that prints nothing to standard output. The exit code remembers the
    // failure: "last" succeeds and the batch still ends with 1. After "fail" neither a separator
    // nor "last" follows.
    const Case cases[] = {
        {"first\noom\nlast\n", 1, "ran first\n" + kSeparator + kSeparator + "ran last\n", kOutOfMemory},
        {"oom\noom\n", 1, kSeparator, kOutOfMemory + kOutOfMemory},
        // A line that fails still ends the batch.
        {"oom\nfail\nlast\n", 1, kSeparator + "ran fail\n", kOutOfMemory},
        {"first\nlast\n", 0, "ran first\n" + kSeparator + "ran last\n", ""},
    };
    for (const Case& c : cases) {
        const BatchRun run = RunBatchOf(c.lines);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.lines;
        EXPECT_EQ(run.out, c.out) << c.lines;
        EXPECT_EQ(run.err, c.err) << c.lines;
    }
}
