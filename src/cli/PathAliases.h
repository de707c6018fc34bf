// The path alias file and the path tokens ("@alias", "@alias8") that stand for its paths.
#pragma once

#include "cli/FrontEndState.h"

// Reads the file given with "--alias" into the alias map and removes the option and its value
// from the arguments. Unreadable files and bad lines are reported; the run goes on.
bool loadPathAliases(FrontEndState& state);

// Replaces every argument that begins with "@" by the path its alias stands for, or by the data
// file of one level inside an aliased GameDataFolder or PlayStation 2 disc folder.
bool expandPathTokens(FrontEndState& state);
