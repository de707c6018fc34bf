/*
 * Turns a link word into an index and a target name, then shows and filters by those; until
 * resolveLink has run, the link reads as unused and no number filter matches it.
 */
#include "model/FieldLink.h"

#include "model/FieldFilter.h"
#include "support/Format.h"

FieldLink::FieldLink(FieldName name, int32_t order, Visibility visibility, Export exported, uint32_t value,
                     uint32_t defaultValue, uint32_t exportValue)
    : FieldT(std::move(name), order, visibility, exported, value, defaultValue),
      exportValue_(exportValue)
{
}

FieldLink::FieldLink(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported, uint32_t value,
                     uint32_t defaultValue, uint32_t exportValue)
    : FieldT(std::move(name), orders, visibility, exported, value, defaultValue),
      exportValue_(exportValue)
{
}

void FieldLink::resolveLink(const InstanceNameLookup& lookup)
{
    if (value() & 1)
        isSet_ = true;
    // The shift drops bit 0, so the flag is taken first: 0x0501 gives isSet_ and index 5.
    value() >>= 8;
    if (isSet_)
        targetName_ = lookup(value());
}

std::string FieldLink::toString() const
{
    std::string text = isSet_ ? txt::format("index #{:L}", value()) : std::string("unused");
    // An empty name on a link in use is what marks its target as missing.
    if (!targetName_.empty())
        text += txt::format(" ({})", targetName_);
    else if (isSet_)
        text += " (not found in file)";
    return text;
}

bool FieldLink::matchesFilter(std::string_view filter) const
{
    switch (classifyFilterValue(filter)) {
    // An unused link still holds the shifted number, so isSet_ keeps it from matching.
    case FilterClass::Number: return isSet_ && MatchesPlainNumber(value(), filter);
    case FilterClass::Text: return targetName_ == filter;
    default: return false;
    }
}
