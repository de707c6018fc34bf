#include "model/Field.h"

#include "model/FieldFilter.h"
#include "model/Variant.h"

#include <array>
#include <set>
#include <utility>


namespace {

// The pattern of a field with one order in every variant: that order is all shift.
constexpr FieldOrders kSameInEveryVariant{0, 0, 0, 0, 0};

struct OrdersLess {
    bool operator()(const FieldOrders& a, const FieldOrders& b) const { return a < b; }
};

// One copy of every pattern for the run; the fields refer to it. Recent patterns are found
// without a walk through the set, since the fields of a record come in runs of the same rows.
const int32_t* SharedPattern(const FieldOrders& pattern)
{
    static auto* patterns = new std::set<FieldOrders, OrdersLess>;
    static std::array<const FieldOrders*, 64> recent{};
    size_t hash = 0;
    for (const int32_t order : pattern)
        hash = hash * 31 + static_cast<uint32_t>(order);
    const FieldOrders*& slot = recent[hash % recent.size()];
    if (!slot || *slot != pattern)
        slot = &*patterns->insert(pattern).first;
    return slot->data();
}

} // namespace

Field::Field(FieldName name, int32_t order, Visibility visibility, Export exported)
    : orderPattern_(kSameInEveryVariant.data()),
      name_(std::move(name)),
      orderShift_(order),
      visible_(visibility == Visibility::Shown),
      exported_(exported == Export::Value)
{
}

Field::Field(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported)
    : name_(std::move(name)),
      visible_(visibility == Visibility::Shown),
      exported_(exported == Export::Value)
{
    // The shift is the lowest order of a variant that has the field; the pattern keeps the
    // rest, and the absent variants' entries as they are.
    int32_t shift = -1;
    for (const int32_t order : orders)
        if (order >= 0 && (shift < 0 || order < shift))
            shift = order;
    orderShift_ = shift < 0 ? 0 : shift;
    FieldOrders pattern = orders;
    for (int32_t& order : pattern)
        if (order >= 0)
            order -= orderShift_;
    orderPattern_ = SharedPattern(pattern);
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

