// The steps of one command as callables, and running them in order.
#pragma once

#include <functional>
#include <vector>

using CommandCallbacks = std::vector<std::function<bool()>>;

// How a command ended: every step returned true, one returned false, or memory ran out on
// the way (and the command ended with its error; what it had opened is released).
enum class CommandOutcome { Done, Failed, OutOfMemory };

// Runs the steps in order and stops at the first that returns false.
CommandOutcome runCommand(const CommandCallbacks& callbacks);
