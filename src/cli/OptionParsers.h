// Steps that take the filter, list, display-scale and policy options with their values out of
// a command's arguments and into its settings.
#pragma once

#include "cli/FrontEndState.h"

bool parseFilterOptions(FrontEndState& state);
bool parseListOptions(FrontEndState& state);
bool parseDisplayScale(FrontEndState& state);
bool parseOverwritePolicy(FrontEndState& state);
bool parseSanitizePolicy(FrontEndState& state);
