// Collecting the program's arguments and re-joining values that the shell cut apart inside
// quotation marks or after a trailing backslash.
#pragma once

#include "cli/FrontEndState.h"

#include <string>
#include <vector>

// Copies the arguments into the state, drops the program path, joins quoted values and
// decides between a single command and a batch run. False ends the process with exit code 1.
bool collectArguments(FrontEndState& state, const std::vector<std::string>& programArguments);

// Joins every value that was split inside quotes or after a trailing backslash. False, with an
// error, when an option is reached inside an unfinished quoted value.
bool joinQuotedArguments(std::vector<std::string>& arguments);

// Removes the opening quote and, when there is one, the closing quote.
void unquoteArgument(std::string& argument);
