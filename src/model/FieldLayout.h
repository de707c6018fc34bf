// The layout pass: byte offsets for one variant from the fields' orders, and the two most
// common order arrays.
#pragma once

#include "model/Field.h"

#include <array>
#include <cstdint>
#include <vector>

// Sorts the list stably by each field's order in the variant (absent fields last), gives every
// present field the running sum of the sizes before it as its offset and every absent field -1,
// and returns the total size.
uint32_t LayoutFields(std::vector<Field*>& fields, int format);

// A field that exists in Windows alpha 6 only: {n, -1, -1, -1, -1}.
FieldOrders ordersAlpha6Only(int32_t n);
// A field that exists in every variant but Windows alpha 6: {-1, n, n, n, n}.
FieldOrders ordersExceptAlpha6(int32_t n);
