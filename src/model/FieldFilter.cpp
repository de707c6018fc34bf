#include "model/FieldFilter.h"

#include "support/Format.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

bool IsNumber(std::string_view text)
{
    double ignored;
    return parseFilterNumber(text, ignored);
}

// The number after a leading "<", ">", "<=" or ">=".
std::string_view AfterComparison(std::string_view text)
{
    return text.substr(text.size() >= 2 && text[1] == '=' ? 2 : 1);
}

// Where a range's "-" is: the first one at the second character or later.
size_t RangeDash(std::string_view text) { return text.size() > 1 ? text.find('-', 1) : std::string_view::npos; }

constexpr double kTolerance = 0.0001;

// Removes the leading "!=" of a text of at least 3 characters, again and again, and counts them.
// A loop, not a recursion: a filter made of many thousands of them must cost neither the stack
// nor a scan of the text for each one.
size_t PeelNegations(std::string_view& text)
{
    size_t count = 0;
    while (text.size() >= 3 && StartsWith(text, "!=")) {
        text.remove_prefix(2);
        ++count;
    }
    return count;
}

FilterClass ClassifyWithoutNegation(std::string_view text);
bool MatchWithoutNegation(std::string_view valueText, std::string_view filter);
}

FilterClass classifyFilterValue(std::string_view text)
{
    // A negated number is a number; any other text that begins with "!=" is text.
    std::string_view rest = text;
    if (PeelNegations(rest) > 0 && ClassifyWithoutNegation(rest) == FilterClass::Number)
        return FilterClass::Number;
    return ClassifyWithoutNegation(text);
}

namespace {
FilterClass ClassifyWithoutNegation(std::string_view text)
{
    if (text.empty())
        return FilterClass::Text;
    if (text == "has none")
        return FilterClass::Flags;
    if ((text.size() >= 5 && StartsWith(text, "has:")) || (text.size() >= 8 && StartsWith(text, "has no:")))
        return FilterClass::Flags;
    if ((text.size() >= 6 && StartsWith(text, "type:")) || (text.size() >= 10 && StartsWith(text, "type not:")))
        return FilterClass::Type;
    if (text == "true" || text == "false" || text == "yes" || text == "no")
        return FilterClass::Bool;
    if ((text[0] == '<' || text[0] == '>') && IsNumber(AfterComparison(text)))
        return FilterClass::Number;
    if (size_t dash = RangeDash(text); dash != std::string_view::npos
        && IsNumber(text.substr(0, dash)) && IsNumber(text.substr(dash + 1)))
        return FilterClass::Number;
    std::string_view body = StartsWith(text, "=") ? text.substr(1) : text;
    if (IsNumber(body))
        return FilterClass::Number;
    return FilterClass::Text;
}
}

bool parseFilterNumber(std::string_view text, double& number)
{
    if (text.empty())
        return false;
    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (c != ',')
            digits += c;
    // The C readers stop at a zero byte, which must not hide what follows it.
    if (digits.find('\0') != std::string::npos)
        return false;

    const char* start = digits.c_str();
    char* end = nullptr;
    errno = 0;
    if (digits.size() >= 3 && (StartsWith(digits, "0x") || StartsWith(digits, "0X"))) {
        unsigned long long read = std::strtoull(start, &end, 16);
        if (end == start || *end != '\0' || errno == ERANGE)
            return false;
        number = static_cast<double>(read);
        return true;
    }
    double read = std::strtod(start, &end);
    if (end == start || *end != '\0' || errno == ERANGE)
        return false;
    number = read;
    return true;
}

bool matchNumericFilter(std::string_view valueText, std::string_view filter)
{
    const bool negated = PeelNegations(filter) % 2 == 1;
    return MatchWithoutNegation(valueText, filter) != negated;
}

namespace {
bool MatchWithoutNegation(std::string_view valueText, std::string_view filter)
{
    std::string_view body = StartsWith(filter, "=") ? filter.substr(1) : filter;

    double v = 0;
    if (body.size() >= 2 && (body[0] == '<' || body[0] == '>')) {
        double x = 0;
        if (!parseFilterNumber(AfterComparison(body), x) || !parseFilterNumber(valueText, v))
            return false;
        bool orEqual = body[1] == '=';
        if (body[0] == '<')
            return orEqual ? v <= x : v < x;
        return orEqual ? v >= x : v > x;
    }
    if (size_t dash = RangeDash(body); dash != std::string_view::npos) {
        double lo = 0, hi = 0;
        if (parseFilterNumber(body.substr(0, dash), lo) && parseFilterNumber(body.substr(dash + 1), hi)
            && parseFilterNumber(valueText, v))
            return lo <= hi && lo - kTolerance <= v && v <= hi + kTolerance;
    }
    double x = 0;
    return parseFilterNumber(body, x) && parseFilterNumber(valueText, v) && std::fabs(v - x) < kTolerance;
}
}

bool MatchesPlainNumber(uint64_t value, std::string_view filter)
{
    return classifyFilterValue(filter) == FilterClass::Number
        && matchNumericFilter(txt::format("{}", value), filter);
}
