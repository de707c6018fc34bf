// Makes the global locale group digits by three with "," while it lives, as the program
// entry does, and puts the previous global locale back.
#pragma once

#include "support/CommaNumpunct.h"

#include <locale>

class GroupingLocale {
public:
    GroupingLocale() : previous_(std::locale::global(std::locale(std::locale::classic(), new comma_numpunct))) {}
    ~GroupingLocale() { std::locale::global(previous_); }
    GroupingLocale(const GroupingLocale&) = delete;
    GroupingLocale& operator=(const GroupingLocale&) = delete;

private:
    std::locale previous_;
};
