// One run of a task over the opened files: the command's settings, the manager's display
// settings, and what the steps count and collect on the way.
#pragma once

#include "images/TerminalKind.h"
#include "tasks/TaskSettings.h"
#include "tasks/TemplateList.h"

#include <cstdint>
#include <string>

struct TaskRun {
    TaskRun(const std::string& destination_, const std::string& outputName_, const FilterSettings& filter_,
            const ListSettings& list_, TerminalKind terminalKind_, int32_t displayScale_)
        : destination(destination_), outputName(outputName_), filter(filter_), list(list_),
          terminalKind(terminalKind_), displayScale(displayScale_)
    {
    }

    const std::string& destination;
    const std::string& outputName;
    const FilterSettings& filter;
    const ListSettings& list;
    const TerminalKind terminalKind;
    const int32_t displayScale;

    // The sum of the file steps' results: reports printed (information, raw tables), files read
    // (template list) or instances matched (the instance tasks).
    int count = 0;
    // Files that reached their instances, whatever the task.
    int filesWithInstances = 0;
    // The template list's tags, over every file.
    TemplateTagMap templateTags;
};
