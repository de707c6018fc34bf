// The reports of what Pellim itself knows about its templates, made without opening any file:
// which templates are certified, the field layouts of the certified ones in every variant, and
// the names of their flags and type codes. They walk the factory tables and build a throw-away
// sample instance of each template that has a class.
#pragma once

#include "model/Field.h"
#include "model/TemplateFactory.h"
#include "model/Variant.h"
#include "tasks/TaskSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// One number per variant, in formatVersion order.
using VariantNumbers = std::array<int64_t, kVariantCount>;

// Lays out the field list of a sample for a variant and gives the list's size in it.
using FieldListLayout = std::function<uint32_t(int format)>;

// The label of the "Type" column for a field kind ("num", "flag", ...; "???" for any other).
std::string_view fieldKindLabel(FieldKind kind);

// The number of UTF-8 code points of a text: its bytes that are not continuation bytes.
size_t utf8Length(std::string_view text);
// The first count code points of a text (the whole text when it has fewer).
std::string utf8Truncate(std::string_view text, size_t count);

// The widths of a knowledge table: the name column and the five variant columns.
struct LayoutColumns {
    size_t nameWidth = 0;
    std::array<size_t, kVariantCount> variantWidths{};
};

// One closing row of a knowledge table ("Field count" and the sizes).
void printLayoutRow(std::string_view label, const VariantNumbers& numbers, const LayoutColumns& columns);

// One knowledge table: the offset of every field of the list in each variant, then its sizes
// and field counts. The list is left laid out for PC 1.1. Static sizes of all zeros mean the
// list has no array.
void printFieldLayout(std::string_view title, std::span<Field* const> fields, const FieldListLayout& layoutFor,
                      const VariantNumbers& staticSizes);

// A flag-set or type-code field chosen for listing: its name without the array suffix, and its
// names map.
struct NamedIdMap {
    std::string name;
    const IdNameMap* names = nullptr;
};

// Appends the fields of the list whose names map is not empty and not in seen yet, one entry
// per map however many fields share it.
void collectFlagSetFields(std::span<Field* const> fields, std::set<const IdNameMap*>& seen,
                          std::vector<NamedIdMap>& result);
void collectTypeCodeFields(std::span<Field* const> fields, std::set<const IdNameMap*>& seen,
                           std::vector<NamedIdMap>& result);

// The four reports over a set of factory tables. printKnowledge shows the templates that pass
// the filter's name, index and tag tests and returns whether it showed any.
void printCompliance(const FactoryTableSet& tables);
bool printKnowledge(const FactoryTableSet& tables, const FilterSettings& filter);
void printFlagNames(const FactoryTableSet& tables);
void printTypeCodeNames(const FactoryTableSet& tables);

} // namespace catalogue
