/*
 * Builds the names and first order of array element fields.
 */
#include "templates/FixedWidthElements.h"

std::string ElementFieldName(const char* prefix, uint32_t element)
{
    return prefix + std::to_string(element) + "]";
}

int32_t ElementOrdersAfterHeader(const std::vector<Field*>& fields)
{
    // Four listed fields give 5, so call before appending elements.
    return static_cast<int32_t>(fields.size()) + 1;
}
