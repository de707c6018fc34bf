// The object through which one command reaches the game data: it opens the command's files,
// keeps them until it is destroyed, and runs the command's one task over them (or, for the
// catalogue tasks, over the template factory tables) by the task table.
#pragma once

#include "images/TerminalKind.h"
#include "tasks/TaskSettings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameData;

class GameDataManager {
public:
    GameDataManager(TerminalKind terminalKind, int32_t displayScale);
    ~GameDataManager();
    GameDataManager(const GameDataManager&) = delete;
    GameDataManager& operator=(const GameDataManager&) = delete;

    // Opens one file up to the stage count and keeps it, whatever its loading reached. A file
    // whose whole name is a number from 1 to 24 is read as a PlayStation 2 disc file.
    void openFile(const std::string& path, int32_t stageCount);

    // Runs one task over the opened files, in opening order.
    void performTask(const std::string& destination, const std::string& outputName, TaskId task,
                     const FilterSettings& filter, const ListSettings& list);

    // Whether the file name is a PlayStation 2 disc file number (1 to 24, leading zeros
    // allowed); the number when it is.
    static std::optional<uint32_t> ps2FileNumber(std::string_view fileName);

    const std::vector<std::unique_ptr<GameData>>& files() const { return openedFiles; }

private:
    TerminalKind terminalKind;
    int32_t displayScale;
    FilterSettings activeFilter;
    std::vector<std::unique_ptr<GameData>> openedFiles;
};
