// Steps that check a command as a whole: options given twice, options without their
// companions, the task with the values of every option, and the sources and destination the
// task needs. Each prints its own message and returns false on the first problem.
#pragma once

#include "cli/FrontEndState.h"

bool checkDuplicateOptions(FrontEndState& state);
bool checkCompanions(FrontEndState& state);
bool parseTaskAndValues(FrontEndState& state);
bool checkSourceAndDestination(FrontEndState& state);

// Each returns true when it printed its error.
bool reportMissingSource(const FrontEndState& state);
bool reportMissingDestination(const FrontEndState& state);
