/*
 * Builds an array template from one declarative row: the constructor makes the header fields and
 * records where the count lies, and buildFixedWidthArray adds the elements and trailing fields
 * later.
 */
#include "templates/FixedWidthArray.h"

FixedWidthArray::FixedWidthArray(const FixedWidthArrayRow& row, std::string instanceName_, int formatVersion_)
    : Template(row.tag, std::move(instanceName_), formatVersion_), row_(row)
{
    store_.build(row.header, &mainFields);
    fixedArrayCountOffset = row.countOffset;
    fixedArrayCountBits = row.countBits;
    fixedArrayElementFields = static_cast<uint32_t>(row.element.size());
    hasLinks = row.links == ArrayLinks::Resolved;
    certified = true;
}

FixedWidthArray::~FixedWidthArray() = default;

void FixedWidthArray::buildFixedWidthArray(uint32_t count)
{
    // With 3 fields per element and first order 4, element 2 starts at order 4 + 3 * 2 = 10.
    const auto fieldsPerElement = static_cast<int32_t>(row_.element.size());
    store_.build({RepeatedRows{row_.element, count, row_.firstElementOrder, fieldsPerElement}, row_.trailing},
                 &mainFields);
}
