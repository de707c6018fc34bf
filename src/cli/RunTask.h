// The last step of a command: opening its sources through a game data manager and running its
// task; and the batch loop, which runs the chain of steps once per line of a batch file.
#pragma once

#include "cli/CommandCallbacks.h"
#include "cli/FrontEndState.h"
#include "images/TerminalKind.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// WezTerm when the environment names it; otherwise no inline images.
TerminalKind detectTerminal();

// The display scale when "--display-scale" was not given: 96 dots per inch and fewer give 1.
int32_t AutomaticDisplayScale(unsigned dotsPerInch);

// The loading stage a task's sources must reach; 0 for a task that opens no file.
int32_t StageCountForTask(uint64_t taskCode);

// Step 12 of a command. False for a missing task, an unknown export format or a task code
// without an option row; true once the task was handed to the manager.
bool runTask(FrontEndState& state);

// Everything a batch command sets goes back to its default before the next command; the
// alias map, the batch file path and the policy values stay.
void ResetCommandState(FrontEndState& state);

// One batch line split at white space, quotes ignored (the first step joins them again).
std::vector<std::string> SplitBatchLine(std::string_view line);

// Runs the steps once for every command line of the batch file; the process exit code. A
// failing line ends the batch; a line that runs out of memory fails too, but the batch goes on.
int RunBatch(FrontEndState& state, const CommandCallbacks& callbacks);
