// The whole run of the program: console set-up, arguments, path aliases, and one command or a
// batch of them.
#pragma once

#include <string>
#include <vector>

// Takes the program's arguments (program path first) and gives the process exit code.
int RunProgram(const std::vector<std::string>& programArguments);
