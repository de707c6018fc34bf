// The elements of a fixed-width array, made once the count is known: one growable array per
// field of the element, each reserved to the count before the first element is made, so the
// pointers that the field list keeps stay valid. Also the header that most such arrays share.
#pragma once

#include "model/Template.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// One field of the element record: the prefix of its name (ending in " [") and whether the
// export writes it (a field it does not write is written as zero bytes).
struct ElementFieldRow {
    const char* prefix;
    bool exported;
};

// The name of the field of element i: the prefix, i in decimal, "]".
std::string ElementFieldName(const char* prefix, uint32_t element);

// Element orders start here in the arrays whose header is a padding (order 2) and the count (3).
constexpr int32_t elementOrdersAfterCountHeader = 4;

// Element orders that start one past the number of fields the header put in the list.
int32_t ElementOrdersAfterHeader(const std::vector<Field*>& fields);

// ElementFields are the field classes of one element, in record order.
template <typename... ElementFields>
class FixedWidthElements {
public:
    static constexpr size_t fieldsPerElement = sizeof...(ElementFields);
    using Rows = std::span<const ElementFieldRow, fieldsPerElement>;

    // The rows are a table that lives as long as the elements. Type-code fields get the two
    // maps, which the owner keeps alive; other fields ignore them.
    explicit FixedWidthElements(Rows rows, const IdValueMap* codeValues = nullptr,
                                const IdNameMap* codeNames = nullptr)
        : rows_(rows), codeValues_(codeValues), codeNames_(codeNames)
    {
    }

    // Makes count elements and appends their fields to the list in element order; field k of
    // element i has the order firstOrder + m i + k (m fields per element), is visible and
    // starts with value and default 0. Call it once: a second call would move the fields.
    void build(std::vector<Field*>& fields, uint32_t count, int32_t firstOrder)
    {
        std::apply([count](auto&... column) { (column.reserve(count), ...); }, columns_);
        fields.reserve(fields.size() + size_t{count} * fieldsPerElement);
        for (uint32_t i = 0; i < count; ++i)
            appendElement(fields, i, firstOrder + static_cast<int32_t>(fieldsPerElement * i),
                          std::index_sequence_for<ElementFields...>{});
    }

    // The fields of element field K, one per element.
    template <size_t K>
    auto& column()
    {
        return std::get<K>(columns_);
    }
    template <size_t K>
    const auto& column() const
    {
        return std::get<K>(columns_);
    }
    size_t size() const { return std::get<0>(columns_).size(); }

private:
    template <size_t... K>
    void appendElement(std::vector<Field*>& fields, uint32_t i, int32_t elementOrder, std::index_sequence<K...>)
    {
        (fields.push_back(&makeField(std::get<K>(columns_), ElementFieldName(rows_[K].prefix, i),
                                     elementOrder + static_cast<int32_t>(K), rows_[K].exported)),
         ...);
    }

    template <typename F>
    F& makeField(std::vector<F>& column, std::string name, int32_t order, bool exported)
    {
        using Value = std::remove_cvref_t<decltype(std::declval<F&>().value())>;
        if constexpr (std::is_same_v<F, FieldLink>)
            return column.emplace_back(std::move(name), order, true, exported, 0u, 0u, 0u);
        else if constexpr (requires(F& field, const IdNameMap* names) { field.setNames(names); })
            return column.emplace_back(std::move(name), order, true, exported, Value{}, Value{}, codeValues_,
                                       codeNames_);
        else
            return column.emplace_back(std::move(name), order, true, exported, Value{}, Value{});
    }

    Rows rows_;
    const IdValueMap* codeValues_;
    const IdNameMap* codeNames_;
    std::tuple<std::vector<ElementFields>...> columns_;
};

// A padding after "index" and "level" (order 2, not exported), then the element count (order
// 3), which the constructor appends to the owner's field list and makes its array count.
template <typename CountField>
struct ArrayCountHeader {
    ArrayCountHeader(Template& owner, uint32_t paddingSize, FieldName countName)
        : padding("padding", 2, true, false, ByteArray{}, ByteArray(paddingSize, 0), paddingSize),
          count(std::move(countName), 3, true, true, 0, 0)
    {
        owner.mainFields.insert(owner.mainFields.end(), {&padding, &count});
        // The count follows the 8-byte instance header and the padding.
        owner.fixedArrayCountOffset = 8 + uint64_t{paddingSize};
        owner.fixedArrayCountBits = 8 * sizeof(count.value());
    }

    FieldPadding padding;
    CountField count;
};
