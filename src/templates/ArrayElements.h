// Builds the elements of a fixed-width array: one field per element, named prefix + i + "]",
// ranked after every field declared before the array, appended to the main fields.
#pragma once

#include "model/Template.h"

#include <functional>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// orders gives the array's variants: each present entry is replaced by the element's order.
// The element vector gets its final capacity before the first element, since the main fields
// point into it; elements of an earlier build leave the main fields before they go.
template <typename FieldClass, typename... ValueArgs>
void BuildArrayElements(std::vector<FieldClass>& elements, std::vector<Field*>& mainFields, uint32_t count,
                        std::string_view prefix, const FieldOrders& orders, ValueArgs... values)
{
    if (!elements.empty()) {
        const FieldClass* begin = elements.data();
        const FieldClass* end = begin + elements.size();
        std::erase_if(mainFields, [&](const Field* field) {
            const auto* element = dynamic_cast<const FieldClass*>(field);
            return element && !std::less<>()(element, begin) && std::less<>()(element, end);
        });
    }
    elements.clear();
    elements.shrink_to_fit();
    elements.reserve(count);

    const auto base = static_cast<int32_t>(mainFields.size()) + 1;
    mainFields.reserve(mainFields.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
        FieldOrders elementOrders = orders;
        for (int32_t& order : elementOrders)
            if (order >= 0)
                order = base + static_cast<int32_t>(i);
        std::string name(prefix);
        name += std::to_string(i);
        name += ']';
        elements.emplace_back(std::move(name), elementOrders, Visibility::Shown, Export::Value, values...);
        mainFields.push_back(&elements.back());
    }
}
