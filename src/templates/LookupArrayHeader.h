// The header of the arrays whose entries the game looks up by name when it loads them (the
// particles and the impacts of a character): padding, whether the lookup was done, padding and
// the element count, which ends at byte 32.
#pragma once

#include "model/Template.h"

#include <cstdint>
#include <utility>

struct LookupArrayHeader {
    static constexpr uint32_t padding1Size = 16;
    static constexpr uint32_t padding2Size = 3;

    // Appends the four fields to the owner's main fields and makes the count its array count.
    LookupArrayHeader(Template& owner, FieldName foundName, FieldName countName)
        : padding1("padding 1", 2, true, false, ByteArray{}, ByteArray(padding1Size, 0), padding1Size),
          found(std::move(foundName), 3, true, true, uint8_t{0}, uint8_t{0}),
          padding2("padding 2", 4, true, false, ByteArray{}, ByteArray(padding2Size, 0), padding2Size),
          count(std::move(countName), 5, true, true, 0u, 0u)
    {
        owner.mainFields.insert(owner.mainFields.end(), {&padding1, &found, &padding2, &count});
        // The count follows the 8-byte instance header, the first padding, the flag byte and
        // the second padding.
        owner.fixedArrayCountOffset = 8 + uint64_t{padding1Size} + 1 + padding2Size;
        owner.fixedArrayCountBits = 32;
    }

    // The game's values, meaningless outside it: the export writes zero bytes for the paddings.
    FieldPadding padding1;
    FieldBool found;
    FieldPadding padding2;
    FieldU32 count;
};
