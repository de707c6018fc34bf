// Natural order of names: runs of decimal digits compare as numbers (by run length first, so
// no conversion can overflow), everything else byte by byte as signed 8-bit values.
#pragma once

#include <string_view>

bool NaturalLess(std::string_view a, std::string_view b);
