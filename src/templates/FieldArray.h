// A fixed-size array of fields whose element i is make(i), for records that repeat a field a
// number of times known at compile time: such an array can be a member of its template, so
// its fields never move once the field lists point at them.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace field_array_detail {

template <typename FieldClass, typename Make, size_t... I>
std::array<FieldClass, sizeof...(I)> Build(Make& make, std::index_sequence<I...>)
{
    // Each element is made in place from make's result.
    return {make(I)...};
}

} // namespace field_array_detail

template <typename FieldClass, size_t Count, typename Make>
std::array<FieldClass, Count> MakeFieldArray(Make make)
{
    return field_array_detail::Build<FieldClass>(make, std::make_index_sequence<Count>{});
}
