/*
 * Carries out a parsed command and drives batch files. runTask applies the output policies, builds
 * a GameDataManager, opens the sources if the task needs them and performs the task. The manager
 * then moves into state.finishedCommand, where it lives until the next runTask or the end of the
 * run. RunBatch feeds each line through the same callbacks as a single command, and resets the
 * per-command state between lines so that no option carries over.
 */
#include "cli/RunTask.h"

#include "cli/Help.h"
#include "cli/OptionTable.h"
#include "support/FileHandle.h"
#include "support/Messages.h"
#include "support/OutputPolicies.h"
#include "support/Platform.h"
#include "tasks/GameDataManager.h"
#include "tasks/PS2DiscFolder.h"

#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

struct StageCountRow {
    uint64_t taskCode;
    int32_t stageCount;
};
// A new task above OpensSourcesFloor needs a row here, or its sources are opened with a stage
// count of 0.
constexpr StageCountRow kStageCounts[] = {
    {OptionCode::Info, 3},   {OptionCode::ListTables, 6}, {OptionCode::ListTemplates, 6},
    {OptionCode::List, 9},   {OptionCode::Export, 9},     {OptionCode::Display, 9},
};

// Each source stands for one file, the level files of a disc folder, or the "dat" files of a
// folder in natural name order (sub-folders are not entered).
void OpenSources(GameDataManager& manager, const std::vector<std::string>& sources, int32_t stageCount)
{
    for (const std::string& source : sources) {
        const FileHandle probe(source);
        if (!probe.isDirectory()) {
            manager.openFile(source, stageCount);
        } else if (PS2DiscFolder::isPS2Folder(source)) {
            for (const std::string& path : PS2DiscFolder::listPS2LevelFiles(source))
                manager.openFile(path, stageCount);
        } else {
            for (const std::string& child : probe.listChildren()) {
                const FileHandle entry(child);
                if (entry.isFile() && entry.extension() == "dat")
                    manager.openFile(child, stageCount);
            }
        }
    }
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

// A variable that is set but empty does not count, so an empty WEZTERM_EXECUTABLE still leaves the
// decision to TERM_PROGRAM.
TerminalKind detectTerminal()
{
    const char* wezterm = std::getenv("WEZTERM_EXECUTABLE");
    if (wezterm && *wezterm)
        return kWezTerm;
    const char* program = std::getenv("TERM_PROGRAM");
    if (program && std::string_view(program) == "WezTerm")
        return kWezTerm;
    return kNoInlineImages;
}

int32_t AutomaticDisplayScale(unsigned dotsPerInch)
{
    // Adding half of 96 before the division rounds to the nearest whole scale: 96 gives 1, 143
    // gives 1, 144 gives 2 and 192 gives 2.
    return static_cast<int32_t>((dotsPerInch + 48u) / 96u);
}

int32_t StageCountForTask(uint64_t taskCode)
{
    for (const StageCountRow& row : kStageCounts)
        if (row.taskCode == taskCode)
            return row.stageCount;
    return 0;
}

bool runTask(FrontEndState& state)
{
    const TerminalKind terminal = detectTerminal();
    int32_t scale = state.displayScale;
    // ResetCommandState stores -1 for "not given"; any value below 1 means the scale follows the
    // system's dots per inch.
    if (scale < 1)
        scale = AutomaticDisplayScale(SystemDpi());
    // Without an explicit policy, a single command may ask before overwriting, while any other run
    // mode skips existing files so that it does not stop for an answer.
    if (state.overwritePolicyGiven)
        setOverwritePolicy(static_cast<OverwritePolicy>(state.overwritePolicyValue));
    else
        setOverwritePolicy(state.runMode == RunMode::Single ? OverwritePolicy::Ask : OverwritePolicy::Skip);
    setSanitizePolicy(state.sanitizePolicyGiven ? static_cast<SanitizePolicy>(state.sanitizePolicyValue)
                                                : SanitizePolicy::FullWidth);

    // What the command before opened goes before this one opens anything.
    state.finishedCommand.reset();
    auto manager = std::make_unique<GameDataManager>(terminal, scale);
    // Codes up to the floor, such as Help and Version, open nothing, so they work without sources.
    if (state.taskCode > OptionCode::OpensSourcesFloor)
        OpenSources(*manager, state.sources, StageCountForTask(state.taskCode));

    TaskId task = TaskId::None;
    switch (state.taskCode) {
    case 0:
        ReportAdvisory("Didn't receive a task option to act upon. Run Pellim with the --help option to learn about "
                       "available tasks.");
        return false;
    case OptionCode::Help:
        if (state.taskValues.empty())
            printHelp();
        else
            printOptionHelp(state.taskValues.front());
        return true;
    case OptionCode::Version:
        printVersionLine();
        return true;
    case OptionCode::Export: {
        // A missing value becomes an empty format, which matches neither name and ends in the
        // error below.
        const std::string format = state.taskValues.empty() ? std::string() : state.taskValues.front();
        if (format == "onix") {
            task = TaskId::ExportOnix;
        } else if (format == "png") {
            task = TaskId::ExportPng;
        } else {
            ReportError("Unrecognized export format " + Quote(format) +
                        ". Supported formats are \"onix\" and \"png\".");
            return false;
        }
        break;
    }
    default: {
        const Option* row = FindOptionByCode(state.taskCode);
        if (!row) {
            ReportError("Requested task not found in option table.");
            return false;
        }
        task = row->taskId;
        break;
    }
    }
    manager->performTask(state.destination, state.outputName, task, state.filterSettings, state.listSettings);
    // Reached only by tasks that ran. The early returns above destroy the manager on the way out
    // and leave finishedCommand empty.
    state.finishedCommand = std::move(manager);
    return true;
}

// The alias map, run mode and batch file path are left alone, because they belong to the whole
// batch. The two policy values may also stay: runTask reads them only when their "given" flags are
// set.
void ResetCommandState(FrontEndState& state)
{
    state.arguments.clear();
    state.sources.clear();
    state.taskValues.clear();
    state.destination.clear();
    state.outputName.clear();
    state.taskCode = 0;
    state.filterSettings = FilterSettings();
    state.listSettings = ListSettings();
    state.displayScale = -1;
    state.overwritePolicyGiven = false;
    state.sanitizePolicyGiven = false;
}

// Runs of white space count as one gap, and quotes have no special meaning: "--list  a b" gives
// "--list", "a" and "b". A path with spaces can still be given as an alias token, which is
// replaced after the split as one argument. A line of only white space gives an empty list.
std::vector<std::string> SplitBatchLine(std::string_view line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsWhiteSpace(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsWhiteSpace(line[i]))
            ++i;
        if (i > start)
            words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// The exit code is 0 only when no command failed. A failed command ends the batch at once, while
// one that ran out of memory lets the later lines run.
int RunBatch(FrontEndState& state, const CommandCallbacks& callbacks)
{
    state.arguments.clear();
    FileHandle batch(state.batchFilePath, 2, 1);
    if (!batch.isOpen()) {
        ReportError("Failed to open batch file for processing.");
        return 1;
    }
    int commandsRun = 0;
    int exitCode = 0;
    std::string line;
    while (batch.readLine(line)) {
        // Text read on Windows loses the "\r" of a CRLF line ending; do the same here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        // Blank lines and "#" lines were skipped before this count, so the divider appears only
        // between commands, not before the first or after the last.
        if (commandsRun++ > 0) {
            std::cout << "--------------------------------\n";
            ResetCommandState(state);
        }
        state.arguments = SplitBatchLine(line);
        switch (runCommand(callbacks)) {
        case CommandOutcome::Done: break;
        case CommandOutcome::Failed: return 1;
        // What the command opened is released, so the next line has the memory that this one
        // lacked; the batch still ends as failed.
        case CommandOutcome::OutOfMemory: exitCode = 1; break;
        }
    }
    return exitCode;
}
