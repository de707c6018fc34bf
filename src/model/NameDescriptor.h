// One entry of the name descriptor table.
#pragma once

#include "model/Fields.h"

#include <array>

struct NameDescriptor {
    FieldU32 index{"index", -1, true, true, 0, 0};
    FieldU32 runtimePointer{"runtime pointer", -1, true, true, 0, 0};

    std::array<Field*, 2> fields() { return {&index, &runtimePointer}; }
    std::array<const Field*, 2> fields() const { return {&index, &runtimePointer}; }
};
