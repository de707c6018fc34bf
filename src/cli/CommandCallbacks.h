// The steps of one command as callables, and running them in order.
#pragma once

#include <functional>
#include <vector>

using CommandCallbacks = std::vector<std::function<bool()>>;

// Runs the steps in order and stops at the first that returns false; true when none did.
bool runCommand(const CommandCallbacks& callbacks);
