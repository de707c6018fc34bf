// The value filter: sorting the text given with "--filter-value" into a class, and comparing a
// number text with a numeric filter (a number, a comparison, a range, or their negation).
#pragma once

#include <cstdint>
#include <string_view>

enum class FilterClass : int32_t {
    Number = 0,
    Bool = 1,
    Flags = 2,
    Type = 3,
    Text = 4,
};

FilterClass classifyFilterValue(std::string_view text);

// A number with "," separators allowed: "0x" hexadecimal, or a decimal the C library reads.
bool parseFilterNumber(std::string_view text, double& number);

// Whether the number that the value text shows satisfies the filter.
bool matchNumericFilter(std::string_view valueText, std::string_view filter);

// A number-class filter against a stored number written without grouping: how fields whose
// text is not a plain number (sizes, dates, type codes, booleans, links) compare numbers.
bool MatchesPlainNumber(uint64_t value, std::string_view filter);
