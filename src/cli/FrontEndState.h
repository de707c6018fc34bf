// The settings of the run and of the current command, filled by the command-line steps.
#pragma once

#include "support/OutputPolicies.h"
#include "tasks/GameDataManager.h"
#include "tasks/TaskSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

enum class RunMode : std::uint8_t {
    Unset = 0,
    Single = 1,       // one command from the command line
    Batch = 2,        // one command per line of a batch file
    NoArguments = 3,  // the argument array was empty, not even the program path
};

struct FrontEndState {
    RunMode runMode = RunMode::Unset;
    std::vector<std::string> arguments;  // of the current command; steps remove what they consume
    std::string batchFilePath;
    std::unordered_map<std::string, std::string> pathAliases;
    std::vector<std::string> sources;
    std::string destination;
    std::string outputName;
    std::uint64_t taskCode = 0;
    std::vector<std::string> taskValues;
    FilterSettings filterSettings;
    ListSettings listSettings;
    std::int32_t displayScale = -1;  // -1: automatic
    OverwritePolicy overwritePolicyValue = OverwritePolicy::Ask;
    bool overwritePolicyGiven = false;
    SanitizePolicy sanitizePolicyValue = SanitizePolicy::FullWidth;
    bool sanitizePolicyGiven = false;
    // What the last finished command opened: kept until the next command begins, so that at
    // the end of the run the program can leave it to the system (see RunProgram).
    std::unique_ptr<GameDataManager> finishedCommand;
};
