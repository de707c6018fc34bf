#include "tasks/GameDataManager.h"

#include "model/GameData.h"
#include "support/FileHandle.h"
#include "support/Messages.h"
#include "tasks/PS2DiscFolder.h"

#include <iostream>

namespace {

constexpr std::string_view kSeparatorLine = "--------------------------------\n";
constexpr uint32_t kHighestPS2FileNumber = 24;

bool TaskReadsInstances(TaskId task)
{
    return task == TaskId::List || task == TaskId::ExportOnix || task == TaskId::ExportPng ||
           task == TaskId::Display;
}

void ReportUnfilteredLevelFile()
{
    ReportAdvisory("Cannot perform this operation on every instance in the level data file. Run the command "
                   "again with a filter argument added.");
}

} // namespace

GameDataManager::GameDataManager(int32_t terminalKind_, int32_t displayScale_)
    : terminalKind(terminalKind_), displayScale(displayScale_)
{
}

GameDataManager::~GameDataManager()
{
    // In opening order, as the files were filled in.
    for (auto& data : openedFiles)
        data.reset();
}

bool GameDataManager::isPS2Folder(const std::string& folder)
{
    return PS2DiscFolder::isPS2Folder(folder);
}

std::vector<std::string> GameDataManager::listPS2LevelFiles(const std::string& folder)
{
    return PS2DiscFolder::listPS2LevelFiles(folder);
}

std::optional<std::string> GameDataManager::findPS2LevelFile(const std::string& folder, std::string_view levelDigits)
{
    return PS2DiscFolder::findPS2LevelFile(folder, levelDigits);
}

bool GameDataManager::loadedFarEnoughFor(TaskId task, const GameData& data)
{
    switch (task) {
    case TaskId::Info:
        return data.loadStage() >= GameData::kOpened;
    case TaskId::RawTables:
    case TaskId::TemplateList:
        return data.loadStage() >= GameData::kTemplateDescriptorsRead;
    case TaskId::List:
    case TaskId::ExportOnix:
    case TaskId::ExportPng:
    case TaskId::Display:
        return data.loadStage() >= GameData::kInstancesCreated;
    default:
        return false;
    }
}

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
    const FileHandle probe(path);
    const auto number = ps2FileNumber(probe.fileName());
    if (!number) {
        openedFiles.push_back(std::make_unique<GameData>(path, stageCount));
        return;
    }
    const std::string folder = probe.parentPath();
    PS2FileContext context;
    context.realFileName = PS2DiscFolder::lookUpPS2FileName(folder, *number).value_or(std::string());
    context.fileMap = PS2DiscFolder::buildPS2FileMap(folder);
    context.soundsFolder = PS2DiscFolder::findSoundsFolder(folder);
    openedFiles.push_back(std::make_unique<GameData>(path, stageCount, std::move(context)));
}

void GameDataManager::performTask(const std::string& destination, const std::string& outputName, TaskId task,
                                  const FilterSettings& filter, const ListSettings& list)
{
    activeFilter = filter;

    switch (task) {
    case TaskId::Compliance:
        printCompliance();
        return;
    case TaskId::Knowledge:
        if (!printKnowledge())
            ReportError("Failed to find any certified templates with the specified tag.");
        return;
    case TaskId::Flags:
        printFlagNames();
        return;
    case TaskId::TypeCodes:
        printTypeCodeNames();
        return;
    default:
        break;
    }

    if (openedFiles.empty()) {
        ReportError("GameDataManager was asked to perform an operation before any game data files were opened.");
        return;
    }
    if (task == TaskId::None) {
        ReportError("GameDataManager was asked to perform no operation!");
        return;
    }

    int printedCount = 0;
    int matchCount = 0;
    int filesWithInstances = 0;
    TemplateTagMap tags;
    for (const auto& owned : openedFiles) {
        GameData& data = *owned;
        if (loadedFarEnoughFor(TaskId::List, data))
            ++filesWithInstances;
        // A separator stands only between two reports: a file passed over prints none.
        const bool reported = loadedFarEnoughFor(task, data);
        const bool unfilteredLevelFile = !activeFilter.filterGiven && data.fileKind() == GameData::kLevelData;
        switch (task) {
        case TaskId::Info:
            if (printedCount > 0 && reported)
                std::cout << kSeparatorLine;
            if (printFileInfo(data))
                ++printedCount;
            break;
        case TaskId::List:
            if (list.listFields && unfilteredLevelFile) {
                ReportUnfilteredLevelFile();
                break;
            }
            if (matchCount > 0 && reported)
                std::cout << kSeparatorLine;
            matchCount += listInstances(data, list);
            break;
        case TaskId::RawTables:
            if (printedCount > 0 && reported)
                std::cout << kSeparatorLine;
            if (printRawTables(data))
                ++printedCount;
            break;
        case TaskId::TemplateList:
            collectTemplates(data, tags, printedCount);
            break;
        case TaskId::ExportOnix:
        case TaskId::ExportPng:
        case TaskId::Display:
            if (unfilteredLevelFile) {
                ReportUnfilteredLevelFile();
                break;
            }
            if (task == TaskId::ExportOnix)
                matchCount += exportBinary(data, destination, true, outputName);
            else if (task == TaskId::ExportPng)
                matchCount += exportGraphics(data, destination, outputName);
            else
                matchCount += displayInstances(data);
            break;
        default:
            break;
        }
    }

    if (task == TaskId::TemplateList)
        printTemplateList(tags, printedCount);
    // When no file reached the instances, the loading messages have already said why nothing
    // was found.
    if (TaskReadsInstances(task) && activeFilter.filterGiven && matchCount == 0 && filesWithInstances > 0)
        std::cout << "Failed to find any instances with the specified filter(s).\n";
}
