/*
 * Opens the files of a command, owns them, and runs one task over them. openFile appends to a
 * list, choosing by file name whether a file needs the PlayStation 2 lookups. performTask finds
 * the task's row in the task table, runs its file step on each suitable file in opening order, and
 * then runs its closing step if it has one. Files must be opened first, except for tasks without a
 * file step. The steps share a TaskRun that carries the settings and the running counts.
 */
#include "tasks/GameDataManager.h"

#include "model/GameData.h"
#include "support/FileHandle.h"
#include "support/Messages.h"
#include "tasks/PS2DiscFolder.h"
#include "tasks/TaskRun.h"
#include "tasks/TaskTable.h"

#include <iostream>

namespace {

constexpr std::string_view kSeparatorLine = "--------------------------------\n";
constexpr uint32_t kHighestPS2FileNumber = 24;

void ReportUnfilteredLevelFile()
{
    ReportAdvisory("Cannot perform this operation on every instance in the level data file. Run the command "
                   "again with a filter argument added.");
}

// A level data file that the task must not run over whole without a filter.
bool NeedsAFilter(const TaskRow& row, const TaskRun& run, const GameData& data)
{
    // A given filter lifts the demand whatever it selects, and only level data files are ever held
    // back. NeededToListFields rows ask for a filter only when the fields are to be listed as
    // well.
    if (run.filter.filterGiven || data.fileKind() != GameData::kLevelData)
        return false;
    return row.levelFilter == LevelFilter::Needed ||
           (row.levelFilter == LevelFilter::NeededToListFields && run.list.listFields);
}

} // namespace

GameDataManager::GameDataManager(TerminalKind terminalKind_, int32_t displayScale_)
    : terminalKind(terminalKind_), displayScale(displayScale_)
{
}

GameDataManager::~GameDataManager()
{
    // In opening order, as the files were filled in.
    for (auto& data : openedFiles)
        data.reset();
}

// "7", "007" and "24" are accepted; "", "000", "25" and "7.dat" are not. Leading zeros are dropped
// before the length test, and the limit of two digits keeps the sum below from overflowing.
std::optional<uint32_t> GameDataManager::ps2FileNumber(std::string_view fileName)
{
    if (fileName.empty())
        return std::nullopt;
    for (char c : fileName)
        if (c < '0' || c > '9')
            return std::nullopt;
    const size_t firstNonZero = fileName.find_first_not_of('0');
    if (firstNonZero == std::string_view::npos)
        return std::nullopt; // all zeros: 0
    const std::string_view digits = fileName.substr(firstNonZero);
    if (digits.size() > 2)
        return std::nullopt;
    uint32_t number = 0;
    for (char c : digits)
        number = number * 10 + static_cast<uint32_t>(c - '0');
    if (number > kHighestPS2FileNumber)
        return std::nullopt;
    return number;
}

void GameDataManager::openFile(const std::string& path, int32_t stageCount)
{
    // Used only to split the path into file name and folder; the GameData object gets the full
    // path.
    const FileHandle probe(path);
    const auto number = ps2FileNumber(probe.fileName());
    if (!number) {
        openedFiles.push_back(std::make_unique<GameData>(path, stageCount));
        return;
    }
    const std::string folder = probe.parentPath();
    PS2FileContext context;
    // The lookups all work on the folder that holds the numbered file. If no real name is found,
    // the context carries an empty one.
    context.realFileName = PS2DiscFolder::lookUpPS2FileName(folder, *number).value_or(std::string());
    context.fileMap = PS2DiscFolder::buildPS2FileMap(folder);
    context.soundsFolder = PS2DiscFolder::findSoundsFolder(folder);
    openedFiles.push_back(std::make_unique<GameData>(path, stageCount, std::move(context)));
}

void GameDataManager::performTask(const std::string& destination, const std::string& outputName, TaskId task,
                                  const FilterSettings& filter, const ListSettings& list)
{
    activeFilter = filter;
    TaskRun run{destination, outputName, activeFilter, list, terminalKind, displayScale};
    const TaskRow* row = FindTaskRow(task);
    // Tasks without a file step work without opened files, so they have to be handled before the
    // check for an empty list.
    if (row && !row->fileStep) {
        row->closingStep(run);
        return;
    }
    if (openedFiles.empty()) {
        ReportError("GameDataManager was asked to perform an operation before any game data files were opened.");
        return;
    }
    if (!row) {
        if (task == TaskId::None)
            ReportError("GameDataManager was asked to perform no operation!");
        return;
    }

    for (const auto& owned : openedFiles) {
        GameData& data = *owned;
        // Counted before the two tests below, so files that are then passed over are included in
        // the number.
        if (data.loadStage() >= GameData::kInstancesCreated)
            ++run.filesWithInstances;
        if (NeedsAFilter(*row, run, data)) {
            ReportUnfilteredLevelFile();
            continue;
        }
        // A file passed over prints no report, so no separator stands before it.
        if (data.loadStage() < row->stage)
            continue;
        // The test is on the count of results and not on the file's position, so a first file that
        // yields nothing leaves no stray separator before the next report.
        if (row->separated && run.count > 0)
            std::cout << kSeparatorLine;
        run.count += row->fileStep(run, data);
    }
    // Runs once after the loop, even when every file was passed over.
    if (row->closingStep)
        row->closingStep(run);
}
