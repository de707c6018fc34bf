// The base of the templates whose instance data is a short header that holds a count, followed
// by that many elements of one fixed size. The elements are made once the count is known: one
// growable array per field of the element, each reserved to the count before the first element
// is made, so the pointers that the field list keeps stay valid.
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

// The variants whose element record holds a field.
enum class ElementVariants { All, ExceptAlpha6 };

// One field of the element record: the prefix of its name (ending in " ["), whether the export
// writes it (a field it does not write is written as zero bytes), the fixed length of a string
// or the byte size of a padding (other fields ignore it), and the variants that hold it.
struct ElementFieldRow {
    const char* prefix;
    bool exported;
    uint32_t size = 0;
    ElementVariants variants = ElementVariants::All;
};

// The orders of a field with one order in every variant that holds it.
FieldOrders ElementFieldOrders(ElementVariants variants, int32_t order);

// The name of the field of element i: the prefix, i in decimal, "]".
std::string ElementFieldName(const char* prefix, uint32_t element);

// Where the orders of the elements start: at 4, right after a header of a padding (order 2) and
// the count (order 3), one past the number of fields that the header put in the list, or at
// that number, the order right after the last header field.
enum class ElementOrders { AfterCountHeader, AfterHeaderFields, NextAfterHeaderFields };

// The first order of the elements when they are built after the header fields.
int32_t FirstElementOrder(ElementOrders orders, const std::vector<Field*>& headerFields);

// ElementFields are the field classes of one element, in record order. Subclasses declare the
// header fields and the count position.
template <typename... ElementFields>
class FixedWidthArrayTemplate : public Template {
public:
    static constexpr size_t fieldsPerElement = sizeof...(ElementFields);
    using Rows = std::span<const ElementFieldRow, fieldsPerElement>;

    // The rows are a table that lives as long as the template.
    FixedWidthArrayTemplate(std::string tagPath, std::string instanceName, int formatVersion, Rows rows,
                            ElementOrders orders)
        : Template(std::move(tagPath), std::move(instanceName), formatVersion), rows_(rows), orders_(orders)
    {
        certified = true;
        fixedArrayElementFields = static_cast<uint32_t>(fieldsPerElement);
    }
    ~FixedWidthArrayTemplate() override = default;

    // Makes count elements and appends their fields to the main fields in element order; field
    // k of element i has the order b + m i + k (m fields per element, b the first element
    // order), is visible and starts with value and default 0. Called once, before the layout.
    void buildFixedWidthArray(uint32_t count) override
    {
        std::apply([count](auto&... column) { (column.reserve(count), ...); }, columns_);
        // Room too for one field that some arrays keep after the elements.
        mainFields.reserve(mainFields.size() + size_t{count} * fieldsPerElement + 1);
        const int32_t first = FirstElementOrder(orders_, mainFields);
        for (uint32_t i = 0; i < count; ++i)
            appendElement(i, first + static_cast<int32_t>(fieldsPerElement * i),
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
    size_t elementCount() const { return std::get<0>(columns_).size(); }

protected:
    // Type-code fields of the elements read their codes through these maps, which the subclass
    // keeps alive; other fields ignore them.
    void setCodeMaps(const IdValueMap* values, const IdNameMap* names)
    {
        codeValues_ = values;
        codeNames_ = names;
    }

private:
    template <size_t... K>
    void appendElement(uint32_t i, int32_t elementOrder, std::index_sequence<K...>)
    {
        (mainFields.push_back(&makeField(std::get<K>(columns_), ElementFieldName(rows_[K].prefix, i),
                                         elementOrder + static_cast<int32_t>(K), rows_[K])),
         ...);
    }

    template <typename F>
    F& makeField(std::vector<F>& column, std::string name, int32_t order, const ElementFieldRow& row)
    {
        using Value = std::remove_cvref_t<decltype(std::declval<F&>().value())>;
        const FieldOrders orders = ElementFieldOrders(row.variants, order);
        const bool exported = row.exported;
        if constexpr (std::is_same_v<F, FieldLink>)
            return column.emplace_back(std::move(name), orders, true, exported, 0u, 0u, 0u);
        else if constexpr (std::is_same_v<F, FieldString>)
            return column.emplace_back(std::move(name), orders, true, exported, std::string{}, std::string{},
                                       row.size);
        else if constexpr (std::is_same_v<F, FieldPadding>)
            return column.emplace_back(std::move(name), orders, true, exported, ByteArray{}, ByteArray(row.size, 0),
                                       row.size);
        else if constexpr (requires(F& field, const IdNameMap* names) { field.setNames(names); })
            return column.emplace_back(std::move(name), orders, true, exported, Value{}, Value{}, codeValues_,
                                       codeNames_);
        else
            return column.emplace_back(std::move(name), orders, true, exported, Value{}, Value{});
    }

    Rows rows_;
    ElementOrders orders_;
    const IdValueMap* codeValues_ = nullptr;
    const IdNameMap* codeNames_ = nullptr;
    std::tuple<std::vector<ElementFields>...> columns_;
};

// The header of most such arrays: a padding after "index" and "level" (order 2, not exported),
// then the element count (order 3), which the constructor appends to the owner's main fields
// and makes its array count.
template <typename CountField>
struct ArrayCountHeader {
    ArrayCountHeader(Template& owner, uint32_t paddingSize, FieldName countName)
        : padding("padding", 2, Visibility::Shown, Export::Zeros, ByteArray{}, ByteArray(paddingSize, 0), paddingSize),
          count(std::move(countName), 3, Visibility::Shown, Export::Value, 0, 0)
    {
        owner.mainFields.insert(owner.mainFields.end(), {&padding, &count});
        // The count follows the 8-byte instance header and the padding.
        owner.fixedArrayCountOffset = 8 + uint64_t{paddingSize};
        owner.fixedArrayCountBits = 8 * sizeof(count.value());
    }

    FieldPadding padding;
    CountField count;
};
