// Matching of field names against the field-name pattern of the instance list.
#pragma once

#include <string_view>

// True when the name matches the pattern as a whole: "-" stands for any run of characters
// (none included), every other character only for itself, letter case included.
bool MatchesFieldNamePattern(std::string_view pattern, std::string_view name);
