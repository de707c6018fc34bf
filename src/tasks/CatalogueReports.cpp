/*
 * Prints four reports about the templates to standard output: the compliance summary, the offset
 * tables, and the lists of flag names and type-code names. Each report walks the factory tables
 * row by row through WalkFactoryTables, and those that need field data build a sample instance
 * that is dropped when its row is done. The offset report runs in a strict order: record sizes are
 * taken from the sample before it is populated, then its lists are laid out for the variants, then
 * printFieldLayout measures the column widths and prints. A layout reorders the field list in
 * place, so whichever variant was laid out last decides the row order.
 */
#include "tasks/CatalogueReports.h"

#include "model/Template.h"
#include "support/Format.h"
#include "support/Messages.h"
#include "tasks/InstanceFilter.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

namespace catalogue {

namespace {

// The variant whose order the tables follow.
constexpr Variant kTableOrderVariant = kPC11;
// Indexed by variant number, so the order must match the Variant values. The label lengths are
// also the smallest column widths: 5, 5, 5, 5 and 3, together 23.
constexpr std::array<std::string_view, kVariantCount> kVariantLabels = {"WinA6", "PC1.0", "MacB4", "PC1.1",
                                                                        "PS2"};
constexpr std::string_view kTypeHeading = "Type";
constexpr size_t kTypeWidth = 4;
constexpr size_t kLongestRowLabel = 14; // "Size (decimal)"
constexpr size_t kWidestLine = 79;
constexpr size_t kNameAndGapsBudget = 64;
constexpr std::string_view kGap = "  ";

// The first element of an array inside an array element, and the first element of an array.
constexpr std::string_view kNestedSuffix = " [0][0]";
constexpr std::string_view kElementSuffix = " [0]";

std::string Repeat(char c, size_t count)
{
    return std::string(count, c);
}

// Pads to the width in code points; a longer text stands whole.
std::string PadRight(std::string_view text, size_t width)
{
    const size_t length = utf8Length(text);
    return std::string(text) + Repeat(' ', width > length ? width - length : 0);
}

std::string PadLeft(std::string_view text, size_t width)
{
    const size_t length = utf8Length(text);
    return Repeat(' ', width > length ? width - length : 0) + std::string(text);
}

// Offsets are shown in upper-case hexadecimal without a prefix, so 26 becomes "1A". A negative
// offset marks a field that the variant does not have and is shown as "-".
std::string OffsetText(const Field& field, int variant)
{
    const int32_t offset = field.offsetFor(variant);
    return offset < 0 ? std::string("-") : txt::format("{:X}", static_cast<uint32_t>(offset));
}

// The rule under the heading and after the rows.
void PrintRule(const LayoutColumns& columns)
{
    std::string line = Repeat('-', kTypeWidth) + std::string(kGap) + Repeat('-', columns.nameWidth);
    for (size_t width : columns.variantWidths)
        line += std::string(kGap) + Repeat('-', width);
    std::cout << line << '\n';
}

// The row that announces array element fields: the label inside the name column when it fits.
void PrintMarkerRow(std::string_view label, const LayoutColumns& columns)
{
    const size_t labelWidth = label.size() + 1;
    const size_t width = columns.nameWidth;
    std::string cell = width >= labelWidth ? "-" + std::string(label) + Repeat('-', width - labelWidth)
                                           : Repeat('-', width);
    std::string line = Repeat(' ', kTypeWidth) + std::string(kGap) + cell;
    for (size_t variantWidth : columns.variantWidths)
        line += std::string(kGap) + Repeat('-', variantWidth);
    std::cout << line << '\n';
}

// The nested suffix " [0][0]" does not end in " [0]", because the character before its last "[0]"
// is a bracket and not a space. Removing the element suffix therefore leaves nested names whole.
std::string_view WithoutSuffix(std::string_view name, std::string_view suffix)
{
    return name.ends_with(suffix) ? name.substr(0, name.size() - suffix.size()) : name;
}

// A name cut to the column: its first W - 3 code points and "..." when it is too long.
std::string FitToColumn(std::string_view name, size_t width)
{
    if (utf8Length(name) <= width)
        return std::string(name);
    if (width < 3)
        return utf8Truncate(name, width);
    return utf8Truncate(name, width - 3) + "...";
}

// The name a flag-set or type-code field is listed by: the part before its array suffix.
std::string ListedName(std::string_view name)
{
    const size_t bracket = name.find(" [");
    if (name.size() > 1 && bracket != std::string_view::npos)
        return std::string(name.substr(0, bracket));
    return std::string(name);
}

// Shared by the flag and type-code collectors, which differ only in the kind and in how the names
// map is fetched. Maps are told apart by address, not by content, and the first field that uses a
// map gives the entry its name.
template <typename NamesOf>
void CollectNamedFields(std::span<Field* const> fields, FieldKind kind, NamesOf namesOf,
                        std::set<const IdNameMap*>& seen, std::vector<NamedIdMap>& result)
{
    for (const Field* field : fields) {
        if (field->kind() != kind)
            continue;
        const IdNameMap* names = namesOf(*field);
        // The order of the tests matters: null and empty maps are turned away before the insert,
        // so they never enter seen.
        if (!names || names->empty() || !seen.insert(names).second)
            continue;
        result.push_back({ListedName(field->name()), names});
    }
}

// Calls visit(table, row, info) for every row of the three tables, in table order.
template <typename Visit>
void WalkFactoryTables(const FactoryTableSet& tables, Visit visit)
{
    for (int table = 0; table < FactoryTableCount; ++table)
        for (size_t row = 0;; ++row) {
            const std::optional<FactoryEntryInfo> info = getFactoryEntryInfo(table, row, tables);
            if (!info)
                break;
            visit(table, row, *info);
        }
}

// The sample of a certified row with one element in each of its arrays, built the way the
// flag and type-code lists need it; null when the row has none.
std::unique_ptr<Template> MakeSampleWithElements(const FactoryTableSet& tables, int table, size_t row)
{
    std::unique_ptr<Template> sample = makeDummyInstance(table, row, tables);
    if (!sample)
        return nullptr;
    // A variable array offset of 0 means that the template has no variable-width array.
    if (sample->variableArrayOffset != 0)
        sample->buildVariableWidthArray(1, 0, {});
    if (sample->hasFixedWidthArray())
        sample->buildFixedWidthArray(1);
    return sample;
}

enum class CodedKind { Flags, TypeCodes };

// Flags and type codes share this one walk and differ in the heading and the collector. The text
// of a template is gathered first and written in one go, and templates with nothing to list leave
// no trace, not even a blank line.
void PrintCodedNames(const FactoryTableSet& tables, CodedKind kind)
{
    std::cout << (kind == CodedKind::Flags ? "Printing flag names for all certified templates.\n"
                                           : "Printing type code names for all certified templates.\n");
    bool anyPrinted = false;
    WalkFactoryTables(tables, [&](int table, size_t row, const FactoryEntryInfo& info) {
        if (!info.certified)
            return;
        const std::unique_ptr<Template> sample = MakeSampleWithElements(tables, table, row);
        if (!sample)
            return;
        // Created anew for each template but shared by its two lists. A map used in both the main
        // and the aux fields is listed once, while the next template may list the same map again.
        std::set<const IdNameMap*> seen;
        std::vector<NamedIdMap> entries;
        for (const FieldList* list : {&sample->mainFields, &sample->auxFields}) {
            if (kind == CodedKind::Flags)
                collectFlagSetFields(*list, seen, entries);
            else
                collectTypeCodeFields(*list, seen, entries);
        }
        if (entries.empty())
            return;
        // The blank line goes before every printed template except the first, so the report does
        // not end in one.
        std::string text = anyPrinted ? "\n" : "";
        text += "-" + sample->tagPath + "-\n";
        for (const NamedIdMap& entry : entries) {
            text += "  " + entry.name + ":\n";
            for (const auto& [id, name] : *entry.names)
                text += "    " + name + "\n";
        }
        std::cout << text;
        anyPrinted = true;
    });
}

} // namespace

std::string_view fieldKindLabel(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Number: return "num";
    case FieldKind::Bool: return "bool";
    case FieldKind::String: return "text";
    case FieldKind::Flags: return "flag";
    case FieldKind::TypeCode: return "type";
    case FieldKind::Date: return "date";
    case FieldKind::Tag: return "4cc";
    case FieldKind::Link: return "link";
    case FieldKind::Offset: return "off";
    case FieldKind::Checksum: return "chk";
    case FieldKind::Data: return "bin";
    }
    return "???";
}

size_t utf8Length(std::string_view text)
{
    // Continuation bytes lie between 0x80 and 0xBF, so each byte outside that range begins a code
    // point. "é" is stored as C3 A9 and counts as 1. Malformed text is not detected.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<uint8_t>(c);
        return byte < 0x80 || byte > 0xBF;
    }));
}

std::string utf8Truncate(std::string_view text, size_t count)
{
    size_t points = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        const bool starts = byte < 0x80 || byte > 0xBF;
        // The counter moves only on bytes that begin a code point, and the cut falls before the
        // first one too many. For "aéb" and a count of 2, the byte of "b" at index 3 finds points
        // equal to 2, so the first three bytes, "aé", are returned.
        if (starts && points++ == count)
            return std::string(text.substr(0, i));
    }
    return std::string(text);
}

// The type column stays blank, as these rows describe the whole list and not a field. Numbers are
// decimal here, unlike the hexadecimal offsets above them.
void printLayoutRow(std::string_view label, const VariantNumbers& numbers, const LayoutColumns& columns)
{
    std::string line = Repeat(' ', kTypeWidth) + std::string(kGap) + PadRight(label, columns.nameWidth);
    for (int v = 0; v < kVariantCount; ++v)
        line += std::string(kGap) + PadLeft(txt::format("{}", numbers[v]), columns.variantWidths[v]);
    std::cout << line << '\n';
}

// The span looks at the same storage that layoutFor reorders, so the callback may rearrange the
// fields but must not add or remove any. Widths are measured over every cell before the first line
// is printed, because the columns have to fit the closing rows too.
void printFieldLayout(std::string_view title, std::span<Field* const> fields, const FieldListLayout& layoutFor,
                      const VariantNumbers& staticSizes)
{
    VariantNumbers sizes{};
    VariantNumbers counts{};
    for (int v = 0; v < kVariantCount; ++v) {
        // The count below must be taken before the next variant is laid out, since that call
        // reorders the list again. The position of the first absent field is the number of fields
        // present; when none is absent, the search returns the end and the count is the full list.
        sizes[v] = layoutFor(v);
        // The layout puts the fields absent from the variant last.
        const auto firstAbsent = std::find_if(fields.begin(), fields.end(),
                                              [v](const Field* field) { return field->offsetFor(v) < 0; });
        counts[v] = firstAbsent - fields.begin();
    }
    // The loop ended on another variant's order, so the list is laid out once more to give the
    // rows their printed order.
    layoutFor(kTableOrderVariant);

    struct ClosingRow {
        std::string_view label;
        VariantNumbers numbers;
    };
    std::vector<ClosingRow> closing;
    const bool hasStatic = std::any_of(staticSizes.begin(), staticSizes.end(), [](int64_t size) { return size != 0; });
    if (!hasStatic) {
        closing = {{"Size (decimal)", sizes}, {"Field count", counts}};
    } else {
        // The total minus the part outside the array is what the array takes up in the sample: a
        // total of 40 with a static size of 32 leaves 8.
        VariantNumbers elementSizes{};
        for (int v = 0; v < kVariantCount; ++v)
            elementSizes[v] = sizes[v] - staticSizes[v];
        closing = {{"Size (static)", staticSizes}, {"Element size", elementSizes}, {"Field count", counts}};
    }

    LayoutColumns columns;
    for (int v = 0; v < kVariantCount; ++v) {
        size_t width = kVariantLabels[v].size();
        for (const Field* field : fields)
            width = std::max(width, OffsetText(*field, v).size());
        for (const ClosingRow& row : closing)
            width = std::max(width, txt::format("{}", row.numbers[v]).size());
        columns.variantWidths[v] = width;
    }
    const std::string heading = "Field " + std::string(title);
    size_t longestName = std::max(utf8Length(heading), kLongestRowLabel);
    for (const Field* field : fields)
        longestName = std::max(longestName, utf8Length(WithoutSuffix(field->name(), kElementSuffix)));
    size_t variantsWidth = 0;
    for (size_t width : columns.variantWidths)
        variantsWidth += width;
    // Too wide for the console: the names are given up so that the offsets stay on one line.
    columns.nameWidth = variantsWidth + 16 > kWidestLine ? 1 : std::min(kNameAndGapsBudget - variantsWidth, longestName);

    std::string line = std::string(kTypeHeading) + std::string(kGap) +
                       PadRight(utf8Truncate(heading, columns.nameWidth), columns.nameWidth);
    for (int v = 0; v < kVariantCount; ++v)
        line += std::string(kGap) + PadLeft(kVariantLabels[v], columns.variantWidths[v]);
    std::cout << line << '\n';
    PrintRule(columns);

    // The two markers follow different rules. The array element marker appears once per table,
    // while the nested one appears at the start of each unbroken run of nested fields. Element
    // fields that resume after a nested run therefore get no second marker.
    bool elementMarkerShown = false;
    bool inNestedRun = false;
    for (const Field* field : fields) {
        std::string_view shown = field->name();
        if (shown.ends_with(kNestedSuffix)) {
            if (!inNestedRun)
                PrintMarkerRow("[nested array element]", columns);
            inNestedRun = true;
            shown.remove_suffix(kNestedSuffix.size());
        } else {
            inNestedRun = false;
            if (shown.ends_with(kElementSuffix)) {
                if (!elementMarkerShown)
                    PrintMarkerRow("[array element]", columns);
                elementMarkerShown = true;
                shown.remove_suffix(kElementSuffix.size());
            }
        }
        std::string row = PadRight(fieldKindLabel(field->kind()), kTypeWidth) + std::string(kGap) +
                          PadRight(FitToColumn(shown, columns.nameWidth), columns.nameWidth);
        for (int v = 0; v < kVariantCount; ++v)
            row += std::string(kGap) + PadLeft(OffsetText(*field, v), columns.variantWidths[v]);
        std::cout << row << '\n';
    }
    PrintRule(columns);
    for (const ClosingRow& row : closing)
        printLayoutRow(row.label, row.numbers, columns);
}

void collectFlagSetFields(std::span<Field* const> fields, std::set<const IdNameMap*>& seen,
                          std::vector<NamedIdMap>& result)
{
    CollectNamedFields(fields, FieldKind::Flags, [](const Field& field) { return field.flagNames(); }, seen, result);
}

void collectTypeCodeFields(std::span<Field* const> fields, std::set<const IdNameMap*>& seen,
                           std::vector<NamedIdMap>& result)
{
    CollectNamedFields(fields, FieldKind::TypeCode, [](const Field& field) { return field.typeNames(); }, seen,
                       result);
}

// The known count includes rows without a template, so the percentage is measured against
// everything in the tables. With 3 certified rows out of 8 known, it prints 37.5%.
void printCompliance(const FactoryTableSet& tables)
{
    std::cout << "Printing compliance info on game data templates.\n";
    size_t known = 0;
    std::vector<std::string> certified;
    std::vector<std::string> supportedOnly;
    WalkFactoryTables(tables, [&](int table, size_t, const FactoryEntryInfo& info) {
        ++known;
        if (!info.hasTemplate)
            return;
        // Only tag texts from the main table stand alone; rows of the other tables carry their
        // table's name in front, which keeps equal tags apart.
        std::string name = table == FactoryMain ? info.tagText : info.tableName + "/" + info.tagText;
        (info.certified ? certified : supportedOnly).push_back(std::move(name));
    });
    // An empty walk is reported as an error, and returning here also avoids a division by zero in
    // the percentage.
    if (known == 0) {
        ReportError("Failed to walk the instance factory table.");
        return;
    }

    const auto certifiedCount = static_cast<double>(certified.size());
    const auto knownCount = static_cast<double>(known);
    std::string text = txt::format("  Fully certified templates: {} out of {} known ({:.1f}%)\n", certifiedCount,
                                   knownCount, 100.0 * certifiedCount / knownCount);
    for (const std::string& name : certified)
        text += "    " + name + "\n";
    text += txt::format("  Supported only: {}\n", static_cast<double>(supportedOnly.size()));
    for (const std::string& name : supportedOnly)
        text += "    " + name + "\n";
    text += "Certified = Template is fully implemented.\n"
            "Supported = Template has some basic handling in place.\n"
            "Note that unsupported and non-certified templates may still be exportable.\n";
    std::cout << text;
}

bool printKnowledge(const FactoryTableSet& tables, const FilterSettings& filter)
{
    std::cout << "Printing knowledge of all certified game data templates.\n";
    bool anyPrinted = false;
    WalkFactoryTables(tables, [&](int table, size_t row, const FactoryEntryInfo& info) {
        if (!info.certified)
            return;
        const std::unique_ptr<Template> sample = makeDummyInstance(table, row, tables);
        // A sample is no instance from a file, so an empty name and index 0 stand in for the name
        // and number that the filter tests.
        if (!sample || !instanceMatchesFilter("", 0, sample->tagPath, filter))
            return;
        Template& t = *sample;

        // The sizes of the records around the arrays, taken while the arrays are still empty.
        VariantNumbers mainStatic{};
        VariantNumbers auxStatic{};
        if (t.hasFixedWidthArray())
            for (int v = 0; v < kVariantCount; ++v) {
                // getMainSize takes no variant, so it has to be read right after the layout for v
                // and before the next one. The same holds for the aux list and getRawDataSize.
                t.layoutMainFields(v);
                mainStatic[v] = t.getMainSize();
            }
        if (t.variableArrayOffset != 0)
            for (int v = 0; v < kVariantCount; ++v) {
                t.layoutAuxFields(v);
                auxStatic[v] = t.getRawDataSize();
            }

        t.populateSample();
        // Offsets for all variants are worked out for both lists before either table is printed,
        // ending with the variant that sets the row order.
        for (int v = 0; v < kVariantCount; ++v) {
            t.layoutMainFields(v);
            t.layoutAuxFields(v);
        }
        t.layoutMainFields(kTableOrderVariant);
        t.layoutAuxFields(kTableOrderVariant);

        if (anyPrinted)
            std::cout << '\n';
        std::cout << "-" << t.tagPath << "-\n";
        printFieldLayout("(main)", t.mainFields, [&t](int v) { t.layoutMainFields(v); return t.getMainSize(); },
                         mainStatic);
        if (!t.auxFields.empty()) {
            std::cout << '\n';
            printFieldLayout("(aux)", t.auxFields, [&t](int v) { t.layoutAuxFields(v); return t.getRawDataSize(); },
                             auxStatic);
        }
        anyPrinted = true;
    });
    return anyPrinted;
}

void printFlagNames(const FactoryTableSet& tables)
{
    PrintCodedNames(tables, CodedKind::Flags);
}

void printTypeCodeNames(const FactoryTableSet& tables)
{
    PrintCodedNames(tables, CodedKind::TypeCodes);
}

} // namespace catalogue
