// Number punctuation that groups digits by three with ","; otherwise that of the classic
// locale (decimal point ".", "true" and "false").
#pragma once

#include <locale>
#include <string>

class comma_numpunct : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};
