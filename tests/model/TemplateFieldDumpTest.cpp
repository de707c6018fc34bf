/*
 * Checks the text listing of a template's fields and the dash patterns that select fields by name.
 * Fields first get offsets for one format; the listing then goes through main fields followed by
 * aux fields, skips hidden ones, and prints those whose name and value pass the filters. A field
 * without an offset ends the walk through its list, so layout has to come before dumping.
 */
#include "model/Template.h"
#include "support/DashPattern.h"
#include "support/CaptureStreams.h"
#include "model/TemplateCatchAll.h"

#include <gtest/gtest.h>

TEST(FieldNamePattern, MatchesWholeNamesWithDashWildcards)
{
    struct Case { const char* pattern; const char* name; bool matches; };
    // A dash stands for any run of characters, including none. The rest of the pattern must match
    // the whole name, case included, but an empty pattern matches everything.
    const Case cases[] = {
        {"flags", "flags", true},
        {"flags", "texture flags", false},
        {"-flags", "texture flags", true},
        {"-flags", "flags", true},
        {"-", "anything at all", true},
        {"-", "", true},
        {"", "", true},
        {"Flags", "flags", false},
        {"a-b-c", "abc", true},
        {"a-b-c", "a x b y c", true},
        {"a-b-c", "a x b y", false},
        {"a--", "abc", true},
        {"-x-", "aaxaa", true},
        {"ab", "abc", false},
        {"abc", "ab", false},
        {"-ab", "aab", true}, // the wildcard gives back characters it absorbed too early
        {"-aab", "aaab", true},
        {"index [-]", "index [12]", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesDashPattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

namespace {

struct DumpTemplate : Template {
    DumpTemplate() : Template("TEST", "dump", 1)
    {
        // The list holds addresses of this object's own members, so the object must stay in place
        // while the list is in use. The base constructor has already put index and level in it.
        mainFields.insert(mainFields.end(), {&flagsA, &hidden, &onlyAlpha6, &after});
        auxFields.push_back(&auxCount);
    }
    FieldU32 flagsA{"texture flags", 2, Visibility::Shown, Export::Value, 15u, 0u};
    FieldU32 hidden{"hidden flags", 3, Visibility::Hidden, Export::Value, 0u, 0u};
    // There is one order per format, so this field exists in format 0 alone; -1 marks it absent
    // elsewhere.
    FieldU16 onlyAlpha6{"alpha flags", FieldOrders{4, -1, -1, -1, -1}, Visibility::Shown, Export::Value, uint16_t{0},
                        uint16_t{0}};
    FieldU32 after{"after", 5, Visibility::Shown, Export::Value, 0u, 0u};
    FieldU8 auxCount{"aux count", 0, Visibility::Shown, Export::Value, uint8_t{3}, uint8_t{0}};
};

} // namespace

TEST(TemplateFieldDump, ListsPresentVisibleMatchingFields)
{
    DumpTemplate t;
    t.level.value() = 5;
    t.layoutMainFields(1);
    t.layoutAuxFields(1);
    struct Case { bool offsets; const char* pattern; const char* filter; std::string expected; };
    // The hidden field isn't listed but still takes 4 bytes at 0xC, which puts "after" at 0x10.
    // Aux offsets start again at 0. Name pattern and value filter must both pass: "level" matches
    // by name, but its value 5 fails the filter "6".
    const Case cases[] = {
        {false, "", "",
         "  index: 0\n  level: 5\n  texture flags: 15\n  after: 0\n  aux count: 3\n"},
        {true, "", "",
         "  index (0x0): 0\n  level (0x4): 5\n  texture flags (0x8): 15\n  after (0x10): 0\n"
         "  aux count (0x0): 3\n"},
        {false, "-flags", "", "  texture flags: 15\n"},
        {false, "-", ">10", "  texture flags: 15\n"},
        {false, "", "3", "  aux count: 3\n"},
        {false, "level", "6", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.dumpFields(c.offsets, c.pattern, c.filter), c.expected) << c.pattern << " / " << c.filter;
}

TEST(TemplateFieldDump, StopsAtTheFirstFieldAbsentFromTheVariant)
{
    // In Windows alpha 6 all four fields exist; in PC 1.0 the alpha 6 field is sorted last and
    // ends the listing, so nothing after it shows.
    DumpTemplate t;
    t.layoutMainFields(0);
    EXPECT_NE(t.dumpFields(false, "alpha flags", ""), "");
    t.layoutMainFields(1);
    EXPECT_EQ(t.dumpFields(false, "alpha flags", ""), "");
    // Fields never laid out have no offset and are not listed either.
    Template fresh("TEST", "fresh", 1);
    EXPECT_EQ(fresh.dumpFields(true, "", ""), "");
}

TEST(TemplateFieldDump, CatchAllListsIndexLevelAndDataBlob)
{
    TemplateCatchAll t("ABNA", "thing", 3);
    // The first word is 0x100, which gives index 1 after the shift by 8.
    ByteArray packet = {0, 1, 0, 0, 0, 0, 0, 0, 0xAB, 0xCD};
    t.readInstanceData(packet);
    EXPECT_EQ(t.dumpFields(true, "", ""),
              "  index (0x0): 1\n  level (0x4): 0\n  data blob (0x8): 2 bytes of data (AB CD )\n");
}
