// The rows that several fixed-width arrays share: the two headers that end in a count, and the
// element of the points and of the vectors. An element row has as order its place in the
// element; the array adds the order of the first element field and m times the element number.
#pragma once

#include "templates/Record.h"

#include <array>
#include <cstdint>

// A padding after "index" and "level", then the element count: the header of most arrays.
consteval std::array<FieldRow, 2> CountHeader(uint32_t paddingSize, FieldClass countClass, const char* countName)
{
    using enum FieldClass;
    using enum Export;
    return {{{Padding, "padding", InAll(2), paddingSize, Zeros}, {countClass, countName, InAll(3)}}};
}

// The header of the arrays whose entries the game looks up by name when it loads them: whether
// the lookup was done, and the count, which ends at byte 32.
consteval std::array<FieldRow, 4> LookupHeader(const char* foundName, const char* countName)
{
    using enum FieldClass;
    using enum Export;
    return {{{Padding, "padding 1", InAll(2), 16, Zeros},
             {Bool, foundName, InAll(3)},
             {Padding, "padding 2", InAll(4), 3, Zeros},
             {U32, countName, InAll(5)}}};
}

// The element of the points and of the vectors.
inline constexpr FieldRow kCoordinates[] = {
    {FieldClass::F32, "x coordinate [", InAll(0)},
    {FieldClass::F32, "y coordinate [", InAll(1)},
    {FieldClass::F32, "z coordinate [", InAll(2)},
};
