// The general help, the help of one option, the version line and the start banner.
#pragma once

#include "cli/FrontEndState.h"

#include <ctime>
#include <string_view>

// Where the general help sends readers for the detailed documentation.
inline constexpr std::string_view documentationAddress = "the README.md that comes with Pellim";

void printHelp();
// The option is named without its leading hyphens, by its long or its short name.
void printOptionHelp(std::string_view text);
void printVersionLine();

// The two lines that open a single command, with the local time of `now`; nothing for
// "--version". False, with an error, when the time cannot be read or formatted.
bool printSessionBanner(const FrontEndState& state);
bool printSessionBanner(const FrontEndState& state, std::time_t now);
