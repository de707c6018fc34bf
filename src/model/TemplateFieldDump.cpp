/*
 * Writes a template's fields as filtered text, and gives a template one sample element for each
 * kind of array it has.
 */
#include "model/Template.h"
#include "support/DashPattern.h"
#include "support/Format.h"

std::string Template::dumpFields(bool withOffsets, const std::string& namePattern,
                                 const std::string& valueFilter) const
{
    std::string result;
    for (const FieldList* list : {&mainFields, &auxFields})
        for (Field* field : *list) {
            int32_t offset = field->currentOffset();
            // A negative offset ends the walk of this list only; the aux fields are still visited
            // after the main list stops early.
            if (offset < 0)
                break;
            if (!namePattern.empty() && !MatchesDashPattern(namePattern, field->name()))
                continue;
            if (!valueFilter.empty() && !field->matchesFilter(valueFilter))
                continue;
            if (!field->visibleFlag())
                continue;
            if (withOffsets)
                result += txt::format("  {} (0x{:X}): {}\n", field->name(), static_cast<uint32_t>(offset),
                                      field->toString());
            else
                result += txt::format("  {}: {}\n", field->name(), field->toString());
        }
    return result;
}

void Template::populateSample()
{
    if (hasFixedWidthArray())
        buildFixedWidthArray(1);
    // The one object gets a last size of 0 and an empty pool, as there are no raw bytes here to
    // read.
    if (variableArrayOffset != 0)
        buildVariableWidthArray(1, 0, {});
}
