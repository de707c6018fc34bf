// The catalogue reports: compliance, the knowledge tables, and the flag and type-code names,
// over small factory tables of stand-in templates that show every form a table row can take.
#include "tasks/CatalogueReports.h"

#include "model/Template.h"
#include "support/CaptureStreams.h"
#include "tasks/GameDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace catalogue;

namespace {

// Lets the maps below be written as braced rows. The span only views the list's backing array,
// which is gone once the calling declaration is complete, so the map must not hold on to the span
// itself.
IdNameMap NamesOf(std::initializer_list<IdRow> rows)
{
    return MakeIdNameMap(std::span<const IdRow>(rows.begin(), rows.size()));
}

const IdValueMap noValues;
const IdNameMap partKinds = NamesOf({{0, 1, "round"}, {1, 2, "square"}});
// The rows stand in reverse on purpose of the check: the flag report is expected to list alpha
// before beta, so its order follows the ids and not the order in which the rows were given.
const IdNameMap ownFlags = NamesOf({{1, 0x2, "beta"}, {0, 0x1, "alpha"}});
const IdNameMap objectFlags = NamesOf({{0, 0x1, "locked"}, {1, 0x2, "hidden"}});
const IdNameMap objectKinds = NamesOf({{0, 0, "plain"}, {1, 1, "fancy"}});
// A map that exists but is empty, as opposed to a null pointer. The object list template carries
// one field of each sort, and neither may produce a heading in the name reports.
const IdNameMap noNames;

// A record with a fixed-width array (one element: a value, two nested fields, a tail and one
// more nested field) and a field that exists in Windows alpha 6 only.
struct FixedArrayTemplate : Template {
    // The third constructor argument of Template is the format, and the second argument of each
    // field is its place in the order: index and level come first, the count has place 2 and the
    // alpha-only field place 3. That field takes up bytes in one format only, so the array starts
    // at 0x10 there and at 0xC in the other four.
    FixedArrayTemplate(const std::string& name, int format)
        : Template("TARR", name, format),
          elementCount("number of elements in the array", 2, Visibility::Shown, Export::Value, 0u, 0u),
          alphaOnly("alpha only", ordersAlpha6Only(3), Visibility::Shown, Export::Value, 0u, 0u)
    {
        certified = true;
        // Index and level take four bytes each, so the element count lies at byte 8, as the
        // expected table also shows.
        fixedArrayCountOffset = 8;
        // Room for index and level, which the base class has already added, and the two fields
        // below. The list holds plain pointers to members of this object, so the object must stay
        // where it was built.
        mainFields.reserve(4);
        mainFields.insert(mainFields.end(), {&elementCount, &alphaOnly});
    }
    void buildFixedWidthArray(uint32_t count) override
    {
        // These reserves are needed for correctness, not just speed. mainFields stores the address
        // of each element, and a vector that grew during the loop would move its elements and
        // leave those pointers dangling. They cover one call per object, since the loop appends.
        values.reserve(count);
        partA.reserve(count);
        partB.reserve(count);
        tails.reserve(count);
        extras.reserve(count);
        mainFields.reserve(mainFields.size() + 5 * size_t{count});
        for (uint32_t i = 0; i < count; ++i) {
            // Places 0 to 3 belong to the fixed fields and every array element takes five more, so
            // element 0 has places 4 to 8 and element 1 starts at 9.
            const auto base = static_cast<int32_t>(4 + 5 * i);
            const std::string n = std::to_string(i);
            mainFields.push_back(
                &values.emplace_back("value [" + n + "]", base, Visibility::Shown, Export::Value, 0u, 0u));
            // The second suffix, "[0]", marks a field of an array nested in the element. The
            // report opens a nested section before such a field, and the tail, with one suffix
            // only, goes back to the outer element without a new separator line.
            mainFields.push_back(&partA.emplace_back("part a [" + n + "][0]", base + 1, Visibility::Shown,
                                                     Export::Value, uint8_t{0}, uint8_t{0}, &noValues, &partKinds));
            mainFields.push_back(&partB.emplace_back("part b [" + n + "][0]", base + 2, Visibility::Shown,
                                                     Export::Value, uint16_t{0}, uint16_t{0}));
            mainFields.push_back(&tails.emplace_back("tail [" + n + "]", base + 3, Visibility::Shown, Export::Value,
                                                     uint16_t{0}, uint16_t{0}));
            mainFields.push_back(&extras.emplace_back("extra [" + n + "][0]", base + 4, Visibility::Shown,
                                                      Export::Value, uint8_t{0}, uint8_t{0}));
        }
    }
    FieldU32 elementCount;
    FieldU32 alphaOnly;
    // These vectors own the element fields, while mainFields only points at them, so they must not
    // be resized or cleared as long as the field list is in use.
    std::vector<FieldU32> values;
    std::vector<FieldTypeCode8> partA;
    std::vector<FieldU16> partB;
    std::vector<FieldU16> tails;
    std::vector<FieldU8> extras;
};

// A record of flags and type codes, one of them nameless and one with an empty map, and an
// object list in its raw data whose objects carry two flag sets that share one map.
struct ObjectListTemplate : Template {
    // The path is a parameter because the same layout is registered twice, as a main-table
    // template and as a sub-template. The three main fields cover a filled names map, an empty one
    // and a null one.
    ObjectListTemplate(std::string path, const std::string& name, int format)
        : Template(std::move(path), name, format),
          own("own flags", 2, Visibility::Shown, Export::Value, uint16_t{0}, uint16_t{0}, &noValues, &ownFlags),
          unnamed("no names", 3, Visibility::Shown, Export::Value, uint16_t{0}, uint16_t{0}, &noValues, &noNames),
          nameless("null names", 4, Visibility::Shown, Export::Value, uint8_t{0}, uint8_t{0}, nullptr, nullptr),
          listSize("list size", 0, Visibility::Shown, Export::Value, 0u, 0u)
    {
        certified = true;
        // The list size fills the first four bytes of the raw data, so the first object starts at
        // offset 4.
        variableArrayOffset = 4;
        mainFields.reserve(5);
        mainFields.insert(mainFields.end(), {&own, &unnamed, &nameless});
        auxFields.push_back(&listSize);
    }
    // The fields depend on the count alone, so the other two arguments stay unnamed. As in the
    // fixed-width array, the vectors are reserved first because auxFields keeps the addresses of
    // their elements.
    void buildVariableWidthArray(uint32_t count, uint32_t, ByteView) override
    {
        flags.reserve(count);
        backup.reserve(count);
        kinds.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            // The list size has place 0 in the aux order, and each object adds three fields:
            // object 0 has places 1 to 3, object 1 starts at 4.
            const auto base = static_cast<int32_t>(1 + 3 * i);
            const std::string n = std::to_string(i);
            auxFields.push_back(&flags.emplace_back("object flags [" + n + "]", base, Visibility::Shown, Export::Value,
                                                    0u, 0u, &noValues, &objectFlags));
            // Uses the same names map as the object flags, so the flag report must print that map
            // once, under the name of the field that came first.
            auxFields.push_back(&backup.emplace_back("backup flags [" + n + "]", base + 1, Visibility::Shown,
                                                     Export::Value, 0u, 0u, &noValues, &objectFlags));
            auxFields.push_back(&kinds.emplace_back("kind [" + n + "]", base + 2, Visibility::Shown, Export::Value,
                                                    uint16_t{0}, uint16_t{0}, &noValues, &objectKinds));
        }
    }
    FieldFlagSet16 own;
    FieldFlagSet16 unnamed;
    FieldTypeCode8 nameless;
    FieldU32 listSize;
    std::vector<FieldFlagSet32> flags;
    std::vector<FieldFlagSet32> backup;
    std::vector<FieldTypeCode16> kinds;
};

// A template with nothing but "index" and "level".
struct PlainTemplate : Template {
    // Certification is a parameter so that one type can serve both as a certified template and as
    // one that the knowledge report must pass over.
    PlainTemplate(std::string path, const std::string& name, int format, bool isCertified)
        : Template(std::move(path), name, format)
    {
        certified = isCertified;
    }
};

std::unique_ptr<Template> MakeFixedArray(const std::string& name, int format)
{
    return std::make_unique<FixedArrayTemplate>(name, format);
}
std::unique_ptr<Template> MakeObjectList(const std::string& name, int format)
{
    return std::make_unique<ObjectListTemplate>("TVAR", name, format);
}
// The path given here, not the tag in the factory table, is what the test expects in the headings,
// so it has to spell out the whole way down to the sub-template.
std::unique_ptr<Template> MakeObjectListOfObjc(const std::string& name, int format)
{
    return std::make_unique<ObjectListTemplate>("BINA/OBJC/TFLG", name, format);
}
std::unique_ptr<Template> MakeUncertified(const std::string& name, int format)
{
    return std::make_unique<PlainTemplate>("TUNC", name, format, false);
}
std::unique_ptr<Template> MakeObjc(const std::string& name, int format)
{
    return std::make_unique<PlainTemplate>("BINA/OBJC", name, format, true);
}

// An entry without a maker counts as known but can't be built. Together the three tables hold
// seven entries: four certified, one supported only (TUNC) and two with no maker (ABNA and ONIE).
constexpr FactoryEntry fakeMain[] = {
    {TagFromText("ABNA"), nullptr, {0, 0, 0, 0, 0}},
    {TagFromText("TARR"), MakeFixedArray, {1, 1, 1, 1, 1}},
    {TagFromText("TUNC"), MakeUncertified, {1, 1, 1, 1, 1}},
    {TagFromText("TVAR"), MakeObjectList, {1, 1, 1, 1, 1}},
};
constexpr FactoryEntry fakeBina[] = {
    {TagFromText("OBJC"), MakeObjc, {0, 0, 0, 0, 0}},
    {TagFromText("ONIE"), nullptr, {0, 0, 0, 0, 0}},
};
constexpr FactoryEntry fakeObjc[] = {
    {TagFromText("TFLG"), MakeObjectListOfObjc, {0, 0, 0, 0, 0}},
};
// The reports go through the tables in this order, which is why BINA/OBJC and then BINA/OBJC/TFLG
// follow the main templates in the expected texts.
const FactoryTableSet fakeTables = {fakeMain, fakeBina, fakeObjc};
const FactoryTableSet noTables = {};

struct Output {
    std::string out, err;
};

// Runs the report while both streams are captured. The two texts are copied into the result before
// the capture ends on return. The report's own return value is dropped, so a test that needs it
// assigns it to a captured variable inside the lambda.
template <typename Report>
Output Capture(Report report)
{
    CaptureStreams capture;
    report();
    return {capture.out(), capture.err()};
}

// Sets the marker along with the tag. A default FilterSettings has no filter at all and lets every
// certified template through.
FilterSettings TagFilter(std::string tag)
{
    FilterSettings filter;
    filter.filterGiven = true;
    filter.tag = std::move(tag);
    return filter;
}

// Offsets are in hex, sizes in decimal. One element is 4 + 1 + 2 + 2 + 1 = 10 bytes, so in WinA6
// its fields start at 10, 14, 15, 17 and 19, after 16 static bytes. The alpha-only row comes last
// although its offset C lies before the array, and "-" marks the formats that lack it, which also
// count one field less.
const std::string kFixedArrayTables =
    "-TARR-\n"
    "Type  Field (main)                     WinA6  PC1.0  MacB4  PC1.1  PS2\n"
    "----  -------------------------------  -----  -----  -----  -----  ---\n"
    "num   index                                0      0      0      0    0\n"
    "num   level                                4      4      4      4    4\n"
    "num   number of elements in the array      8      8      8      8    8\n"
    "      -[array element]---------------  -----  -----  -----  -----  ---\n"
    "num   value                               10      C      C      C    C\n"
    "      -[nested array element]--------  -----  -----  -----  -----  ---\n"
    "type  part a                              14     10     10     10   10\n"
    "num   part b                              15     11     11     11   11\n"
    "num   tail                                17     13     13     13   13\n"
    "      -[nested array element]--------  -----  -----  -----  -----  ---\n"
    "num   extra                               19     15     15     15   15\n"
    "num   alpha only                           C      -      -      -    -\n"
    "----  -------------------------------  -----  -----  -----  -----  ---\n"
    "      Size (static)                       16     12     12     12   12\n"
    "      Element size                        10     10     10     10   10\n"
    "      Field count                          9      8      8      8    8\n";

// Has no heading of its own, because two templates with different paths share it. The main fields
// add up to 4 + 4 + 2 + 2 + 1 = 13 bytes. In the aux table the static size is the 4-byte list size
// and each object adds 4 + 4 + 2 = 10. The name column is only 14 wide here, too narrow for
// "-[array element]", so that separator is plain dashes.
const std::string kObjectListTables =
    "Type  Field (main)    WinA6  PC1.0  MacB4  PC1.1  PS2\n"
    "----  --------------  -----  -----  -----  -----  ---\n"
    "num   index               0      0      0      0    0\n"
    "num   level               4      4      4      4    4\n"
    "flag  own flags           8      8      8      8    8\n"
    "flag  no names            A      A      A      A    A\n"
    "type  null names          C      C      C      C    C\n"
    "----  --------------  -----  -----  -----  -----  ---\n"
    "      Size (decimal)     13     13     13     13   13\n"
    "      Field count         5      5      5      5    5\n"
    "\n"
    "Type  Field (aux)     WinA6  PC1.0  MacB4  PC1.1  PS2\n"
    "----  --------------  -----  -----  -----  -----  ---\n"
    "num   list size           0      0      0      0    0\n"
    "      --------------  -----  -----  -----  -----  ---\n"
    "flag  object flags        4      4      4      4    4\n"
    "flag  backup flags        8      8      8      8    8\n"
    "type  kind                C      C      C      C    C\n"
    "----  --------------  -----  -----  -----  -----  ---\n"
    "      Size (static)       4      4      4      4    4\n"
    "      Element size       10     10     10     10   10\n"
    "      Field count         4      4      4      4    4\n";

} // namespace

TEST(CatalogueReports, KindLabelsAndUtf8Lengths)
{
    const std::pair<FieldKind, std::string_view> labels[] = {
        {FieldKind::Number, "num"},  {FieldKind::Bool, "bool"},   {FieldKind::String, "text"},
        {FieldKind::Flags, "flag"},  {FieldKind::TypeCode, "type"}, {FieldKind::Date, "date"},
        {FieldKind::Tag, "4cc"},     {FieldKind::Link, "link"},   {FieldKind::Offset, "off"},
        {FieldKind::Checksum, "chk"}, {FieldKind::Data, "bin"},   {static_cast<FieldKind>(11), "???"},
        {static_cast<FieldKind>(-1), "???"},
    };
    for (const auto& [kind, label] : labels)
        EXPECT_EQ(fieldKindLabel(kind), label) << static_cast<int>(kind);

    // Both the length and the number to keep count code points, not bytes: "\xC3\xA9t\xC3\xA9" is
    // five bytes long but has length 3, and keeping 1 returns two bytes.
    struct Case {
        std::string text;
        size_t length;
        size_t keep;
        std::string kept;
    };
    // The literal with the three-byte letter is split before "b" because b is a hex digit and
    // would otherwise be read as part of the escape.
    const Case cases[] = {
        {"", 0, 3, ""},
        {"abc", 3, 2, "ab"},
        {"abc", 3, 5, "abc"},
        {"\xC3\xA9t\xC3\xA9", 3, 1, "\xC3\xA9"},           // two-byte letters stay whole
        {"a\xE2\x82\xAC" "b", 3, 2, "a\xE2\x82\xAC"},      // so does a three-byte one
        {"\xF0\x9F\x98\x80x", 2, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8Length(c.text), c.length) << c.text;
        EXPECT_EQ(utf8Truncate(c.text, c.keep), c.kept) << c.text;
    }
}

TEST(CatalogueReports, ComplianceNamesSubTemplatesByTheirPath)
{
    // The share is 4 of 7, or 57.1%. The two entries without a maker add to the total but are
    // listed under neither heading.
    const Output report = Capture([] { printCompliance(fakeTables); });
    EXPECT_EQ(report.out, "Printing compliance info on game data templates.\n"
                          "  Fully certified templates: 4 out of 7 known (57.1%)\n"
                          "    TARR\n"
                          "    TVAR\n"
                          "    BINA/OBJC\n"
                          "    BINA/OBJC/TFLG\n"
                          "  Supported only: 1\n"
                          "    TUNC\n"
                          "Certified = Template is fully implemented.\n"
                          "Supported = Template has some basic handling in place.\n"
                          "Note that unsupported and non-certified templates may still be exportable.\n");
    EXPECT_EQ(report.err, "");

    // With no tables the title still goes to standard output, the error goes to the other stream,
    // and no counts or legend follow.
    const Output empty = Capture([] { printCompliance(noTables); });
    EXPECT_EQ(empty.out, "Printing compliance info on game data templates.\n");
    EXPECT_EQ(empty.err, "Error: Failed to walk the instance factory table.\n");
}

TEST(CatalogueReports, KnowledgeOfAFixedWidthArray)
{
    // Starts as false, so the check below passes only if the call itself reported a match.
    bool found = false;
    const Output report = Capture([&] { found = printKnowledge(fakeTables, TagFilter("TARR")); });
    EXPECT_TRUE(found);
    EXPECT_EQ(report.out, "Printing knowledge of all certified game data templates.\n" + kFixedArrayTables);
    EXPECT_EQ(report.err, "");
}

TEST(CatalogueReports, KnowledgeOfAnObjectListAndItsAuxTable)
{
    // The sub-tag alone selects a template of the BINA/OBJC table.
    bool found = false;
    // TFLG appears in no other table, and the heading shows the full path even though the filter
    // named only the last part.
    const Output report = Capture([&] { found = printKnowledge(fakeTables, TagFilter("TFLG")); });
    EXPECT_TRUE(found);
    EXPECT_EQ(report.out,
              "Printing knowledge of all certified game data templates.\n-BINA/OBJC/TFLG-\n" + kObjectListTables);
}

TEST(CatalogueReports, KnowledgeWalksEveryCertifiedTemplateOrFindsNone)
{
    // Without a filter the certified templates follow one another with a blank line between them
    // but none before the first. TUNC is left out for lack of certification, and the entries with
    // no maker can't be laid out.
    const Output all = Capture([] { printKnowledge(fakeTables, FilterSettings{}); });
    EXPECT_EQ(all.out, "Printing knowledge of all certified game data templates.\n" + kFixedArrayTables +
                           "\n-TVAR-\n" + kObjectListTables +
                           "\n-BINA/OBJC-\n"
                           "Type  Field (main)    WinA6  PC1.0  MacB4  PC1.1  PS2\n"
                           "----  --------------  -----  -----  -----  -----  ---\n"
                           "num   index               0      0      0      0    0\n"
                           "num   level               4      4      4      4    4\n"
                           "----  --------------  -----  -----  -----  -----  ---\n"
                           "      Size (decimal)      8      8      8      8    8\n"
                           "      Field count         2      2      2      2    2\n" +
                           "\n-BINA/OBJC/TFLG-\n" + kObjectListTables);

    FilterSettings byName;
    byName.filterGiven = true;
    byName.name = "konoko";
    // Three ways to match nothing: a template that exists but is not certified, a tag that no
    // table has, and a filter by name with no tag. In each case the title is still printed and
    // nothing else.
    for (const FilterSettings& filter : {TagFilter("TUNC"), TagFilter("ZZZZ"), byName}) {
        // Starts as true, so that a call which left the result untouched would fail the test.
        bool found = true;
        const Output none = Capture([&] { found = printKnowledge(fakeTables, filter); });
        EXPECT_FALSE(found) << filter.tag;
        EXPECT_EQ(none.out, "Printing knowledge of all certified game data templates.\n") << filter.tag;
    }
}

TEST(CatalogueReports, LongNamesAndWideColumns)
{
    // "é" is two bytes but one column; names past the column keep W - 3 code points and "...".
    FieldU32 first("index", 0, Visibility::Shown, Export::Value, 0u, 0u);
    FieldU32 longName("\xC3\xA9"
                      "tat de la premi\xC3\xA8re valeur de la table, tr\xC3\xA8s long",
                      1, Visibility::Shown, Export::Value, 0u, 0u);
    FieldU8 element("short [0]", 2, Visibility::Shown, Export::Value, uint8_t{0}, uint8_t{0});
    std::vector<Field*> fields = {&first, &longName, &element};
    FieldDeclarationOrder declaration;
    // Captures the fields and the declaration order by reference, so it may be used only while
    // these locals live. It is called with a format and lays out the same three fields for it.
    const FieldListLayout layout = [&](int format) { return LayoutFields(fields, format, declaration); };

    // With no static sizes given, the total is labelled "Size (decimal)" and there is no element
    // row. The offset columns leave 41 of 80 columns for the names, so the long one keeps 38 code
    // points and gets "...". The total is 4 + 4 + 1 = 9 bytes.
    const Output narrow = Capture([&] { printFieldLayout("(main)", fields, layout, {}); });
    EXPECT_EQ(narrow.out,
              "Type  Field (main)                               WinA6  PC1.0  MacB4  PC1.1  PS2\n"
              "----  -----------------------------------------  -----  -----  -----  -----  ---\n"
              "num   index                                          0      0      0      0    0\n"
              "num   \xC3\xA9tat de la premi\xC3\xA8re valeur de la table...      4      4      4      4    4\n"
              "      -[array element]-------------------------  -----  -----  -----  -----  ---\n"
              "num   short                                          8      8      8      8    8\n"
              "----  -----------------------------------------  -----  -----  -----  -----  ---\n"
              "      Size (decimal)                                 9      9      9      9    9\n"
              "      Field count                                    3      3      3      3    3\n");

    // Static sizes too wide for the console leave the names one column, and a label that does
    // not fit stands whole.
    const VariantNumbers huge = {1000000000000000, 1000000000000000, 1000000000000000, 1000000000000000,
                                 1000000000000000};
    // The element size is the total less the static size, so 9 - 1000000000000000 gives
    // -999999999999991. Both numbers are 16 characters long, which widens all five offset columns
    // and leaves a single one for the names, without room even for "...".
    const Output wide = Capture([&] { printFieldLayout("(main)", fields, layout, huge); });
    EXPECT_EQ(wide.out,
              "Type  F             WinA6             PC1.0             MacB4             PC1.1               PS2\n"
              "----  -  ----------------  ----------------  ----------------  ----------------  ----------------\n"
              "num   i                 0                 0                 0                 0                 0\n"
              "num   \xC3\xA9                 4                 4                 4                 4                 4\n"
              "      -  ----------------  ----------------  ----------------  ----------------  ----------------\n"
              "num   s                 8                 8                 8                 8                 8\n"
              "----  -  ----------------  ----------------  ----------------  ----------------  ----------------\n"
              "      Size (static)  1000000000000000  1000000000000000  1000000000000000  1000000000000000  "
              "1000000000000000\n"
              "      Element size  -999999999999991  -999999999999991  -999999999999991  -999999999999991  "
              "-999999999999991\n"
              "      Field count                 3                 3                 3                 3                 3\n");
}

TEST(CatalogueReports, FlagAndTypeCodeNames)
{
    // One entry per names map, named before the array suffix; templates without names are
    // passed over silently; the object list's fields exist only once an object is built.
    const Output flags = Capture([] { printFlagNames(fakeTables); });
    // TARR is missing because it has no flag fields. Backup flags get no heading, as their map was
    // already listed under object flags, and the fields with an empty or a null map are skipped
    // too.
    EXPECT_EQ(flags.out, "Printing flag names for all certified templates.\n"
                         "-TVAR-\n"
                         "  own flags:\n"
                         "    alpha\n"
                         "    beta\n"
                         "  object flags:\n"
                         "    locked\n"
                         "    hidden\n"
                         "\n"
                         "-BINA/OBJC/TFLG-\n"
                         "  own flags:\n"
                         "    alpha\n"
                         "    beta\n"
                         "  object flags:\n"
                         "    locked\n"
                         "    hidden\n");
    EXPECT_EQ(flags.err, "");

    // TARR appears here only through part a, which belongs to an array element, so this report too
    // has to build an element before it looks at the fields.
    const Output codes = Capture([] { printTypeCodeNames(fakeTables); });
    EXPECT_EQ(codes.out, "Printing type code names for all certified templates.\n"
                         "-TARR-\n"
                         "  part a:\n"
                         "    round\n"
                         "    square\n"
                         "\n"
                         "-TVAR-\n"
                         "  kind:\n"
                         "    plain\n"
                         "    fancy\n"
                         "\n"
                         "-BINA/OBJC/TFLG-\n"
                         "  kind:\n"
                         "    plain\n"
                         "    fancy\n");

    // Unlike the compliance report, this one treats missing tables as nothing to list and writes
    // no error.
    const Output none = Capture([] { printFlagNames(noTables); });
    EXPECT_EQ(none.out, "Printing flag names for all certified templates.\n");
    EXPECT_EQ(none.err, "");
}

TEST(CatalogueReports, CollectingKeepsOneEntryPerMap)
{
    // Fields a and b stand for the same flag set in two objects: different names and places, one
    // shared map.
    FieldFlagSet32 a("object flags [0]", 0, Visibility::Shown, Export::Value, 0u, 0u, &noValues, &objectFlags);
    FieldFlagSet32 b("object flags [1]", 1, Visibility::Shown, Export::Value, 0u, 0u, &noValues, &objectFlags);
    FieldTypeCode16 code("kind [0]", 2, Visibility::Shown, Export::Value, uint16_t{0}, uint16_t{0}, &noValues,
                         &objectKinds);
    FieldFlagSet16 other("x", 3, Visibility::Shown, Export::Value, uint16_t{0}, uint16_t{0}, &noValues, &ownFlags);
    const std::vector<Field*> main = {&a, &code};
    const std::vector<Field*> aux = {&b, &other};

    // The set of maps already taken is passed to every call, so a map met among the main fields is
    // not listed again for the aux fields.
    std::set<const IdNameMap*> seen;
    std::vector<NamedIdMap> entries;
    collectFlagSetFields(main, seen, entries);
    // Skips b, whose map came in with a, and adds only the field named x. The type code in the
    // main list was not picked up either, so two entries remain.
    collectFlagSetFields(aux, seen, entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "object flags");
    // Compares addresses: an entry points to the field's own map and does not copy it, so the map
    // must outlive the entries.
    EXPECT_EQ(entries[0].names, &objectFlags);
    EXPECT_EQ(entries[1].name, "x");

    // Appends to the same list and takes only the type code this time, which makes it the third
    // entry.
    collectTypeCodeFields(main, seen, entries);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].name, "kind");
}

TEST(CatalogueReports, TheManagerRunsThemOverTheRealTables)
{
    CaptureStreams capture;
    // The other tests hand in their own small tables. Here none is passed, so the manager has to
    // supply the ones the program really uses.
    GameDataManager manager(kNoInlineImages, 1);
    // Seven four-byte fields give 28 bytes and, in hex, the offsets 0 to 18. The template has no
    // array, so neither an element size nor an aux table is expected. A change to the TRBS layout
    // must be carried over to this text.
    manager.performTask("", "", TaskId::Knowledge, TagFilter("TRBS"), ListSettings{});
    EXPECT_EQ(capture.out(),
              "Printing knowledge of all certified game data templates.\n"
              "-TRBS-\n"
              "Type  Field (main)         WinA6  PC1.0  MacB4  PC1.1  PS2\n"
              "----  -------------------  -----  -----  -----  -----  ---\n"
              "num   index                    0      0      0      0    0\n"
              "num   level                    4      4      4      4    4\n"
              "link  super-low LOD body       8      8      8      8    8\n"
              "link  low LOD body             C      C      C      C    C\n"
              "link  medium LOD body         10     10     10     10   10\n"
              "link  high LOD body           14     14     14     14   14\n"
              "link  super-high LOD body     18     18     18     18   18\n"
              "----  -------------------  -----  -----  -----  -----  ---\n"
              "      Size (decimal)          28     28     28     28   28\n"
              "      Field count              7      7      7      7    7\n");
    EXPECT_EQ(capture.err(), "");
}
