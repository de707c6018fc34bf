// One number of a descriptor table entry, kept plainly: the value and the byte position it was
// read from. The table entries hold only these; the entry's fields are made from them where
// they are shown.
#pragma once

#include "model/Variant.h"
#include "support/DescriptorFlags.h"
#include "support/IdMaps.h"
#include "support/ValueTexts.h"

#include <cstdint>

template <typename T>
class DescriptorValue {
public:
    T& value() { return value_; }
    const T& value() const { return value_; }
    // The position in the file in any of the five variants, -1 outside them or when unread.
    int32_t offsetFor(int32_t variant) const { return variant >= kWinA6 && variant < kVariantCount ? offset_ : -1; }
    int32_t offset() const { return offset_; }
    void set(T value, int32_t offset)
    {
        value_ = value;
        offset_ = offset;
    }

private:
    T value_{};
    int32_t offset_ = -1;
};

// The flags word of an instance descriptor, tested through the descriptor flag bits.
class DescriptorFlagsValue : public DescriptorValue<uint32_t> {
public:
    bool testFlag(int32_t id) const { return (value() & DescriptorFlagBit(id)) != 0; }
};
