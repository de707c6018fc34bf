// The instance filter of the instance tasks (name pattern, index range, tag path) and the size
// expressions of "--filter-size".
#pragma once

#include "tasks/TaskSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// True when the instance passes the name, index and tag tests of the filter; the field-value
// and size tests belong to the instance list.
bool instanceMatchesFilter(std::string_view instanceName, uint32_t instanceIndex, std::string_view tagPath,
                           const FilterSettings& filter);

// One or more decimal digits and nothing else, up to 2^64 - 1.
std::optional<uint64_t> parseSizeValue(std::string_view text);

// A parsed size expression: a comparison, an exact value or an inclusive range.
class SizeTest {
public:
    // None when the expression does not parse.
    static std::optional<SizeTest> parse(std::string_view expression);
    bool passes(uint64_t size) const;

private:
    enum class Form { AtMost, Below, AtLeast, Above, Exactly, Range };
    Form form_ = Form::Exactly;
    uint64_t first_ = 0;
    uint64_t second_ = 0; // the upper end of a range
};

// The message for an expression that does not parse.
std::string SizeExpressionError(std::string_view expression);
