/*
 * Turns the number of each field into the text shown for it, and decides for booleans and byte
 * sizes whether a filter matches.
 */
#include "model/NumericFields.h"

#include "model/FieldFilter.h"
#include "support/Format.h"
#include "support/ValueTexts.h"

std::string FieldU8::toString() const { return txt::format("{}", value()); }
// L asks for the digit grouping of the locale; 8-bit values above end at 255 and have nothing to
// group.
std::string FieldS16::toString() const { return txt::format("{:L}", value()); }
std::string FieldU16::toString() const { return txt::format("{:L}", value()); }
std::string FieldS32::toString() const { return txt::format("{:L}", value()); }
std::string FieldU32::toString() const { return txt::format("{:L}", value()); }
std::string FieldF32::toString() const { return txt::format("{:.5f}", value()); }

std::string FieldBool::toString() const
{
    switch (value()) {
    case 0: return "false";
    case 1: return "true";
    default: return txt::format("other value ({})", value());
    }
}

bool FieldBool::matchesFilter(std::string_view filter) const
{
    // The words go by zero or not zero, so a byte of 7 matches "true" although it shows as "other
    // value (7)". Any other filter is compared as a number.
    if (filter == "true" || filter == "yes")
        return value() != 0;
    if (filter == "false" || filter == "no")
        return value() == 0;
    return MatchesPlainNumber(value(), filter);
}

// Digits are upper case without leading zeros, so 255 shows as 0xFF.
std::string FieldChecksum::toString() const { return txt::format("0x{:X}", value()); }
std::string FieldOffset::toString() const { return txt::format("0x{:X}", value()); }

std::string FieldSize16::toString() const { return ByteSizeToText(value(), kBothUnits, 0, false); }
bool FieldSize16::matchesFilter(std::string_view filter) const { return MatchesPlainNumber(value(), filter); }

std::string FieldSize32::toString() const { return ByteSizeToText(value(), kBothUnits, 1, false); }
bool FieldSize32::matchesFilter(std::string_view filter) const { return MatchesPlainNumber(value(), filter); }
