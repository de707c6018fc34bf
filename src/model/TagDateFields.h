// Fields whose 32-bit number stands for something else: four tag characters, or a date.
#pragma once

#include "model/FieldT.h"

// Four characters packed into 32 bits. In memory order they show from the least significant
// byte up, the order of the bytes in the file; otherwise from the most significant byte down.
class FieldTag : public FieldT<uint32_t> {
public:
    FieldTag(FieldName name, int32_t order, Visibility visibility, Export exported, uint32_t value,
             uint32_t defaultValue, bool memoryOrder);
    FieldTag(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported, uint32_t value,
             uint32_t defaultValue, bool memoryOrder);

    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Tag; }

    // Packs the first four characters, the first in the least significant byte when
    // leastSignificantFirst is set; a shorter text gives 0.
    void setFromText(std::string_view text, bool leastSignificantFirst);
    void setMemoryOrder(bool memoryOrder) { memoryOrder_ = memoryOrder; }
    bool memoryOrder() const { return memoryOrder_; }

private:
    bool memoryOrder_;
};

// A date packed as two-digit year, month and day.
class FieldDate24 : public FieldT<uint32_t> {
public:
    using FieldT::FieldT;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Date; }
    bool matchesFilter(std::string_view filter) const override;
    void setFromText(std::string_view text);
};

// Seconds since 1970-01-01 UTC, shown as local time.
class FieldDate32 : public FieldT<uint32_t> {
public:
    using FieldT::FieldT;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Date; }
    bool matchesFilter(std::string_view filter) const override;
};
