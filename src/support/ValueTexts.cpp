/*
 * Turns raw numbers into display text and back: flag sets and type ids through lookup maps, packed
 * and epoch dates, and byte counts. The functions keep no state between calls, and most failures
 * come back as a readable text or 0 instead of an exception. ParseDate24 and Date24ToText share
 * one packed layout, so they must change together.
 */
#include "support/ValueTexts.h"

#include "support/Format.h"
#include "support/Platform.h"

#include <ctime>
#include <optional>
#include <iostream>

bool TestFlag(const IdValueMap* values, uint32_t value, int32_t id)
{
    if (!values) {
        std::cout << "TestFlag() received null pointer for map.\n";
        return false;
    }
    auto it = values->find(id);
    // One shared bit is enough: a mask of 6 passes for a value of 2. An id that is not in the map
    // counts as not set.
    return it != values->end() && (value & it->second) != 0;
}

namespace {
std::string LookUpName(const IdNameMap* names, int32_t id, const char* nullText,
                       const char* missingText)
{
    if (!names)
        return nullText;
    auto it = names->find(id);
    // The pattern arrives as a parameter, so it needs runtime(); it must be a valid format string
    // that takes the id.
    if (it == names->end())
        return txt::format(txt::runtime(missingText), id);
    return it->second;
}
}

std::string GetFlagName(const IdNameMap* names, int32_t id)
{
    return LookUpName(names, id, "GetFlagName() received null pointer for map.\n",
                      "(lookup of bit value {} failed!)");
}

std::string GetTypeName(const IdNameMap* names, int32_t id)
{
    return LookUpName(names, id, "GetTypeName() received null pointer for map.\n",
                      "(lookup of type value {} failed!)");
}

// Searches the map backwards, from code to id, by exact equality. With duplicate codes the last
// one visited wins, and 0 means no match or a null map.
int32_t FindFlagByBit(const IdValueMap* values, uint32_t value)
{
    int32_t found = 0;
    if (values)
        for (const auto& [id, code] : *values)
            if (code == value)
                found = id;
    return found;
}

std::string FlagSetToText(const IdValueMap* values, const IdNameMap* names, uint32_t value)
{
    if (!values || !names)
        return txt::format("unnamed flag set ({:b})", value);
    std::string text;
    uint32_t remainder = value;
    for (const auto& [id, mask] : *values) {
        if ((mask & value) == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += GetFlagName(names, id);
        // Masks are tested against value, not remainder, so overlapping masks are each named. With
        // masks 1 and 2, a value of 1011 in binary lists both names, then "unknown bits 1000"; a
        // value of 0 gives empty text.
        remainder &= ~mask;
    }
    if (remainder != 0) {
        if (!text.empty())
            text += ", ";
        text += txt::format("unknown bits {:b}", remainder);
    }
    return text;
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Two characters read as a decimal number: the first must be a digit, the second counts
// only when it is one too. Nothing when the first is not a digit.
std::optional<uint32_t> ReadTwoDigits(std::string_view pair)
{
    if (!IsDigit(pair[0]))
        return std::nullopt;
    uint32_t number = static_cast<uint32_t>(pair[0] - '0');
    if (IsDigit(pair[1]))
        number = number * 10 + static_cast<uint32_t>(pair[1] - '0');
    return number;
}
}

uint32_t ParseDate24(std::string_view text)
{
    if (text.size() != 10)
        return 0;
    for (char c : text)
        if (!IsDigit(c) && c != '/')
            return 0;
    // Only the last two year digits are kept: "2021/03/15" gives 21, 3 and 15, packed as 21 *
    // 65536 + 3 * 256 + 15 = 1377039. A result of 0 stands for unusable text.
    auto year = ReadTwoDigits(text.substr(2, 2));
    auto month = ReadTwoDigits(text.substr(5, 2));
    auto day = ReadTwoDigits(text.substr(8, 2));
    if (!year || !month || !day)
        return 0;
    return *year * 65536 + *month * 256 + *day;
}

std::string Date24ToText(uint32_t value)
{
    return txt::format("20{:02}/{:02}/{:02}", (value >> 16) & 0xFF, (value >> 8) & 0xFF,
                       value & 0xFF);
}

std::string Date32ToText(uint32_t value)
{
    std::time_t seconds = static_cast<std::time_t>(value);
    std::tm local{};
    if (!ToLocalTime(seconds, local))
        return "Failed to obtain the local time.";
    // ISO date and 12-hour clock spelled out: not every C library knows "%F" and "%r".
    char buffer[25];
    // The usual result, such as "2024-01-31 09:05:00 PM", takes 22 characters and a terminator;
    // strftime returns 0 when the text does not fit.
    if (std::strftime(buffer, sizeof buffer, "%Y-%m-%d %I:%M:%S %p", &local) == 0)
        return "Failed to convert the time.";
    return buffer;
}

namespace {
const char* UnitName(const char* const (&units)[4], int steps)
{
    return steps <= 3 ? units[steps] : "<unit not found!>";
}
}

std::string ByteSizeToText(uint64_t count, int units, int threshold, bool singular)
{
    static const char* const kDecimal[4] = {"bytes", "kB", "MB", "GB"};
    static const char* const kBinary[4] = {"bytes", "KiB", "MiB", "GiB"};

    std::string text = txt::format("{} bytes", count);
    bool binary = units == kBinaryUnits || units == kBothUnits;
    bool decimal = units == kDecimalUnits || units == kBothUnits;

    double b = static_cast<double>(count);
    int i = 0;
    // The comparison is strict, so exactly 1024 stays in bytes, while 1536 takes one step and
    // becomes 1.5. The decimal loop treats 1000 alike.
    if (binary)
        for (; b > 1024; ++i)
            b /= 1024;
    double d = static_cast<double>(count);
    int j = 0;
    if (decimal)
        for (; d > 1000; ++j)
            d /= 1000;

    // The threshold is the number of steps to exceed before scaled text replaces the plain count.
    // With both units either count suffices: 1010 at threshold 0 gives "1.01 kB (1010.00 bytes)".
    if (i > threshold || j > threshold) {
        if (units == kDecimalUnits)
            text = txt::format("{:.2f} {}", d, UnitName(kDecimal, j));
        else if (units == kBinaryUnits)
            text = txt::format("{:.2f} {}", b, UnitName(kBinary, i));
        else if (units == kBothUnits)
            text = txt::format("{:.2f} {} ({:.2f} {})", d, UnitName(kDecimal, j), b,
                               UnitName(kBinary, i));
    }
    if (singular && text.size() >= 5) {
        auto at = text.find("bytes");
        // Drops the "s" of the first "bytes"; text holding only larger units is left alone.
        if (at != std::string::npos)
            text.erase(at + 4, 1);
    }
    return text;
}
