#include "model/Field.h"

#include "model/FieldFilter.h"
#include "model/Variant.h"

#include <utility>


Field::Field(FieldName name, int32_t order, Visibility visibility, Export exported)
    : Field(std::move(name), FieldOrders{order, order, order, order, order}, visibility, exported)
{
}

Field::Field(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported)
    : name_(std::move(name)),
      orders_(orders),
      visible_(visibility == Visibility::Shown),
      exported_(exported == Export::Value)
{
}

bool Field::matchesFilter(std::string_view filter) const
{
    FieldKind k = kind();
    if (k == FieldKind::Data)
        return false;
    switch (classifyFilterValue(filter)) {
    case FilterClass::Number:
        return (k == FieldKind::Number || k == FieldKind::Offset || k == FieldKind::Checksum)
            && matchNumericFilter(toString(), filter);
    case FilterClass::Text:
        return (k == FieldKind::String || k == FieldKind::Tag) && toString() == filter;
    default:
        return false;
    }
}

void Field::setOffset(int32_t offset)
{
    offsets_.fill(offset);
    unknownVariantOffset_ = offset;
}

