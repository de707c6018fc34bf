// The layout pass: byte offsets for one variant from the fields' orders, and the two most
// common order arrays.
#pragma once

#include "model/Field.h"

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// The order in which the fields of one list were declared. A layout leaves its list sorted for
// its variant; fields with equal orders must still follow their declaration in the next layout
// for another variant. Until a layout moves a field, the list itself shows that order, so
// nothing is kept; from then on each field of the list keeps its rank (Field::declarationRank),
// and a field first seen in the list ranks after every field seen before, in list order.
class FieldDeclarationOrder {
public:
    // Writes the rank of each field of the list (new ones added) to ranks, which holds one
    // entry per field.
    void ranksOf(std::span<Field* const> fields, std::span<uint64_t> ranks);
    // Called with the list as ranksOf saw it, before a layout reorders it (moved = it moves a
    // field): keeps the ranks once they are needed.
    void keep(std::span<Field* const> fields, std::span<const uint64_t> ranks, bool moved);
    // Whether the list's own order is the declaration order.
    bool followsList() const { return !kept_; }

private:
    bool kept_ = false;
    uint32_t nextRank_ = 0;
};

// Sorts the list by each field's order in the variant (absent fields last, equal orders in
// declaration order), gives every present field the running sum of the sizes before it as its
// offset and every absent field -1, and returns the total size.
uint32_t LayoutFields(std::span<Field*> fields, int format, FieldDeclarationOrder& declaration);

// A field that exists in Windows alpha 6 only: {n, -1, -1, -1, -1}.
FieldOrders ordersAlpha6Only(int32_t n);
// A field that exists in every variant but Windows alpha 6: {-1, n, n, n, n}.
FieldOrders ordersExceptAlpha6(int32_t n);
