#include "templates/FixedWidthArrayTemplate.h"

std::string ElementFieldName(const char* prefix, uint32_t element)
{
    return prefix + std::to_string(element) + "]";
}

int32_t FirstElementOrder(ElementOrders orders, const std::vector<Field*>& headerFields)
{
    constexpr int32_t afterCountHeader = 4;
    return orders == ElementOrders::AfterCountHeader ? afterCountHeader
                                                     : static_cast<int32_t>(headerFields.size()) + 1;
}

FieldOrders ElementFieldOrders(ElementVariants variants, int32_t order)
{
    return variants == ElementVariants::ExceptAlpha6 ? ordersExceptAlpha6(order)
                                                     : FieldOrders{order, order, order, order, order};
}
