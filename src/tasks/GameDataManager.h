// The object through which one command reaches the game data: it opens the command's files,
// keeps them until it is destroyed, and runs the command's one task over them (or, for the
// catalogue tasks, over the template factory tables).
#pragma once

#include "tasks/TaskSettings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class GameData;

// Tag text to the template checksums seen for it across the files of one command.
using TemplateTagMap = std::map<std::string, std::set<uint64_t>>;

class GameDataManager {
public:
    GameDataManager(int32_t terminalKind, int32_t displayScale);
    ~GameDataManager();
    GameDataManager(const GameDataManager&) = delete;
    GameDataManager& operator=(const GameDataManager&) = delete;

    // Opens one file up to the stage count and keeps it, whatever its loading reached. A file
    // whose whole name is a number from 1 to 24 is read as a PlayStation 2 disc file.
    void openFile(const std::string& path, int32_t stageCount);

    // Runs one task over the opened files, in opening order.
    void performTask(const std::string& destination, const std::string& outputName, TaskId task,
                     const FilterSettings& filter, const ListSettings& list);

    // The lookups of PlayStation 2 disc folders, which the command line also uses.
    static bool isPS2Folder(const std::string& folder);
    static std::vector<std::string> listPS2LevelFiles(const std::string& folder);
    static std::optional<std::string> findPS2LevelFile(const std::string& folder, std::string_view levelDigits);

    // Whether the file name is a PlayStation 2 disc file number (1 to 24, leading zeros
    // allowed); the number when it is.
    static std::optional<uint32_t> ps2FileNumber(std::string_view fileName);

    const std::vector<std::unique_ptr<GameData>>& files() const { return openedFiles; }

    // Whether the file loaded far enough for the per-file task; the task passes over, silently,
    // a file that did not.
    static bool loadedFarEnoughFor(TaskId task, const GameData& data);

    // The per-file task operations; each passes over, silently, a file that did not load far
    // enough for it (loadedFarEnoughFor).
    bool printFileInfo(const GameData& data);
    int listInstances(const GameData& data, ListSettings list);
    bool printRawTables(const GameData& data);
    void collectTemplates(const GameData& data, TemplateTagMap& tags, int& filesRead);
    bool printTemplateList(const TemplateTagMap& tags, int filesRead);
    int exportBinary(GameData& data, const std::string& destination, bool asOnix, const std::string& outputName);
    int exportGraphics(GameData& data, const std::string& destination, const std::string& outputName);
    int displayInstances(GameData& data);

    // The tasks that read the factory tables instead of files.
    void printCompliance();
    bool printKnowledge();
    void printFlagNames();
    void printTypeCodeNames();

private:
    int32_t terminalKind;
    int32_t displayScale;
    FilterSettings activeFilter;
    std::vector<std::unique_ptr<GameData>> openedFiles;
};
