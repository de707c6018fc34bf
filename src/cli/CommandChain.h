// The fixed chain of steps that validates and runs one command.
#pragma once

#include "cli/FrontEndState.h"

#include <functional>
#include <vector>

using CommandCallbacks = std::vector<std::function<bool()>>;

// The steps in their order, working on `state`. In batch mode the first step re-joins the
// line's quoted arguments in place of the start banner.
CommandCallbacks buildCommandCallbacks(FrontEndState& state);

// How a command ended: every step returned true, one returned false, or memory ran out on
// the way (and the command ended with its error; what it had opened is released).
enum class CommandOutcome { Done, Failed, OutOfMemory };

// Runs the steps in order and stops at the first that returns false.
CommandOutcome runCommand(const CommandCallbacks& callbacks);
