// The checks and option parsers that turn one command's arguments into its settings. Each
// prints its own message and returns false on the first problem it finds.
#pragma once

#include "cli/FrontEndState.h"

bool checkDuplicateOptions(FrontEndState& state);
bool checkCompanions(FrontEndState& state);
bool parseFilterOptions(FrontEndState& state);
bool parseListOptions(FrontEndState& state);
bool parseDisplayScale(FrontEndState& state);
bool parseOverwritePolicy(FrontEndState& state);
bool parseSanitizePolicy(FrontEndState& state);
bool parseTaskAndValues(FrontEndState& state);
bool checkSourceAndDestination(FrontEndState& state);

// Each returns true when it printed its error.
bool reportMissingSource(const FrontEndState& state);
bool reportMissingDestination(const FrontEndState& state);
