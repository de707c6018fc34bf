// One entry of the name descriptor table.
#pragma once

#include "model/DescriptorValue.h"
#include "model/Fields.h"

#include <array>

// The entry's values as fields, in record order.
struct NameDescriptorFields {
    FieldU32 index{"index", -1, Visibility::Shown, Export::Value, 0, 0};
    FieldU32 runtimePointer{"runtime pointer", -1, Visibility::Shown, Export::Value, 0, 0};

    std::array<const Field*, 2> fields() const { return {&index, &runtimePointer}; }
};

struct NameDescriptor {
    DescriptorValue<uint32_t> index;
    DescriptorValue<uint32_t> runtimePointer;

    NameDescriptorFields makeFields() const;
};
