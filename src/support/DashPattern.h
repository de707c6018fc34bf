// Name patterns of the filters: "-" stands for any run of characters, everything else for
// itself.
#pragma once

#include <string_view>

bool MatchesDashPattern(std::string_view pattern, std::string_view text);
