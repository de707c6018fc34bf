// The whole run of the program: console set-up, arguments, path aliases, and one command or a
// batch of them.
#pragma once

#include <string>
#include <vector>

// What becomes of the files the last command opened when the run ends: destroyed, or left to
// the system as the process exits, which takes back the memory of a large level's instances far
// faster than destroying them one by one. Only a process that ends right after may leave them.
enum class FinalRelease { Destroy, LeaveToSystem };

// Takes the program's arguments (program path first) and gives the process exit code.
int RunProgram(const std::vector<std::string>& programArguments, FinalRelease finalRelease = FinalRelease::Destroy);
