#include "model/Field.h"

#include "model/FieldFilter.h"
#include "model/Variant.h"

#include <utility>

namespace {
bool IsVariant(int32_t variant) { return variant >= kWinA6 && variant < kVariantCount; }
}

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

int32_t& Field::currentOffset()
{
    return IsVariant(formatVersion_) ? offsets_[static_cast<size_t>(formatVersion_)]
                                     : unknownVariantOffset_;
}

int32_t Field::offsetFor(int32_t variant) const
{
    return IsVariant(variant) ? offsets_[static_cast<size_t>(variant)] : -1;
}

int32_t Field::orderFor(int32_t variant) const
{
    return IsVariant(variant) ? orders_[static_cast<size_t>(variant)] : -1;
}

void Field::setOffset(int32_t offset)
{
    offsets_.fill(offset);
    unknownVariantOffset_ = offset;
}

void Field::setFormatVersion(int32_t variant)
{
    formatVersion_ = variant;
    if (sourceFormatVersion_ == kUnidentified)
        sourceFormatVersion_ = variant;
}
