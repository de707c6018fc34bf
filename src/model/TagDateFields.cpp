/*
 * Converts between packed 32-bit values and the texts shown for them, and matches dates against
 * filters. A tag's byte order is a setting of the field when it is shown, but an argument when it
 * is set from text.
 */
#include "model/TagDateFields.h"

#include "model/FieldFilter.h"
#include "support/ValueTexts.h"

FieldTag::FieldTag(FieldName name, int32_t order, Visibility visibility, Export exported, uint32_t value,
                   uint32_t defaultValue, bool memoryOrder)
    : FieldT(std::move(name), order, visibility, exported, value, defaultValue),
      memoryOrder_(memoryOrder)
{
}

FieldTag::FieldTag(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported, uint32_t value,
                   uint32_t defaultValue, bool memoryOrder)
    : FieldT(std::move(name), orders, visibility, exported, value, defaultValue),
      memoryOrder_(memoryOrder)
{
}

std::string FieldTag::toString() const
{
    std::string text(4, '\0');
    for (int i = 0; i < 4; ++i) {
        // The value 0x41424344 shows as "DCBA" in memory order and as "ABCD" otherwise.
        int shift = memoryOrder_ ? 8 * i : 8 * (3 - i);
        // A zero byte stays in the text as a zero character, so the text is four characters long
        // for any value.
        text[static_cast<size_t>(i)] = static_cast<char>((value() >> shift) & 0xFF);
    }
    return text;
}

// This leaves memoryOrder_ as it is, so toString() gives the same characters back only when
// leastSignificantFirst agrees with it.
void FieldTag::setFromText(std::string_view text, bool leastSignificantFirst)
{
    if (text.size() < 4) {
        value() = 0;
        return;
    }
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) {
        int shift = leastSignificantFirst ? 8 * i : 8 * (3 - i);
        // The cast to uint8_t comes first because a negative char would widen with its upper bits
        // set and overwrite the other characters.
        packed |= static_cast<uint32_t>(static_cast<uint8_t>(text[static_cast<size_t>(i)])) << shift;
    }
    value() = packed;
}

namespace {
// Dates compare numbers as their stored value and texts as the shown date.
bool MatchesDate(const Field& field, uint32_t value, std::string_view filter)
{
    // A text has to equal the whole shown date; a part of it does not match.
    switch (classifyFilterValue(filter)) {
    case FilterClass::Number: return MatchesPlainNumber(value, filter);
    case FilterClass::Text: return field.toString() == filter;
    default: return false;
    }
}
}

std::string FieldDate24::toString() const { return Date24ToText(value()); }
bool FieldDate24::matchesFilter(std::string_view filter) const { return MatchesDate(*this, value(), filter); }
void FieldDate24::setFromText(std::string_view text) { value() = ParseDate24(text); }

std::string FieldDate32::toString() const { return Date32ToText(value()); }
bool FieldDate32::matchesFilter(std::string_view filter) const { return MatchesDate(*this, value(), filter); }
