// The task table: for each task, the loading stage a file must have reached for it, whether a
// whole level data file needs a filter, the step run on each opened file and the step that
// closes the task. The catalogue tasks have no file step: their closing step reads the factory
// tables instead.
#pragma once

#include "tasks/TaskRun.h"
#include "tasks/TaskSettings.h"

#include <cstdint>

class GameData;

// When a level data file without a filter given is passed over, with an advisory.
enum class LevelFilter : std::uint8_t {
    NotNeeded,
    Needed,
    NeededToListFields, // only with "--list-fields"
};

// A file step returns what it adds to TaskRun::count.
using TaskFileStep = int (*)(TaskRun& run, GameData& data);
using TaskClosingStep = void (*)(TaskRun& run);

struct TaskRow {
    TaskId task;
    std::int32_t stage;         // the loadStage below which a file is passed over silently
    LevelFilter levelFilter;
    bool separated;             // a separator line before each file once the count is above 0
    TaskFileStep fileStep;      // null for the catalogue tasks
    TaskClosingStep closingStep; // null when nothing follows the last file
};

// The row of a task; null for TaskId::None and for numbers that name no task.
const TaskRow* FindTaskRow(TaskId task);
