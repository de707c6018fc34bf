/*
 * Supplies the names of array element fields and the order at which their numbering starts.
 */
#include "templates/FixedWidthArrayTemplate.h"

std::string ElementFieldName(const char* prefix, uint32_t element)
{
    return prefix + std::to_string(element) + "]";
}

int32_t FirstElementOrder(ElementOrders orders, const std::vector<Field*>& headerFields)
{
    constexpr int32_t afterCountHeader = 4;
    switch (orders) {
    case ElementOrders::AfterCountHeader: return afterCountHeader;
    // Depends on the list before elements join it: four fields give 5 here and 4 below.
    case ElementOrders::AfterHeaderFields: return static_cast<int32_t>(headerFields.size()) + 1;
    case ElementOrders::NextAfterHeaderFields: return static_cast<int32_t>(headerFields.size());
    }
    return afterCountHeader;
}
