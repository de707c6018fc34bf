/*
 * Checks the tables that lead from a four-letter tag to the function creating its template, and
 * the lookups built on them. One group of tests looks at the tables themselves: names, sizes, the
 * search by packed tag and what each create function makes. Another goes through
 * CreateTemplateForTagPath, where the variant and the checksum decide between a class and a
 * catch-all. Table numbers start at 0 and also index the path prefixes used here, so the two must
 * keep the same order.
 */
#include "model/FactoryTables.h"

#include "model/GameData.h"
#include "model/Template.h"
#include "model/TemplateCatchAll.h"
#include "model/TemplateFactory.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

TEST(FactoryTables, NamesAndRowCounts)
{
    struct Case { int table; const char* name; size_t rows; };
    for (const Case& c : {Case{FactoryMain, "Main", 103}, Case{FactoryBINA, "BINA", 5},
                          Case{FactoryBINA_OBJC, "BINA/OBJC", 16}}) {
        EXPECT_EQ(GetFactoryTableName(c.table), c.name);
        EXPECT_EQ(GetFactoryTable(c.table).size(), c.rows) << c.name;
    }
    // 3 and -1 lie just outside the table numbers; they give an empty table or name and no
    // failure.
    EXPECT_TRUE(GetFactoryTable(3).empty());
    EXPECT_TRUE(GetFactoryTable(-1).empty());
    EXPECT_TRUE(GetFactoryTableName(3).empty());
}

TEST(FactoryTables, BinarySearchFindsEveryRowAndNothingElse)
{
    for (int table = 0; table < FactoryTableCount; ++table) {
        std::span<const FactoryEntry> rows = GetFactoryTable(table);
        // Comparing addresses demands the very row and not just an equal tag. A row out of sort
        // order could be missed by the search, and of two rows with the same tag one would fail.
        for (const FactoryEntry& row : rows)
            EXPECT_EQ(FindFactoryEntry(table, row.tag), &row) << table << " " << row.tag;
    }
    // Before the first row, after the last one, and between two rows of each table.
    for (const char* absent : {"AAAA", "zzzz", "TXMO"})
        EXPECT_EQ(FindFactoryEntry(FactoryMain, TagFromText(absent)), nullptr) << absent;
    for (const char* absent : {"AAAA", "zzzz", "OBJD"})
        EXPECT_EQ(FindFactoryEntry(FactoryBINA, TagFromText(absent)), nullptr) << absent;
    for (const char* absent : {"AAAA", "zzzz", "MELD"})
        EXPECT_EQ(FindFactoryEntry(FactoryBINA_OBJC, TagFromText(absent)), nullptr) << absent;
    EXPECT_EQ(FindFactoryEntry(3, TagFromText("TXMP")), nullptr);
}

// The class a row makes knows its own tag path, so a create function put in the wrong row shows.
TEST(FactoryTables, EachRowWithAClassMakesATemplateOfItsTag)
{
    const std::string prefixes[] = {"", "BINA/", "BINA/OBJC/"};
    size_t classes = 0;
    for (int table = 0; table < FactoryTableCount; ++table)
        for (const FactoryEntry& row : GetFactoryTable(table)) {
            // A tag can be listed without a class; its row then has no create function.
            if (!row.create)
                continue;
            ++classes;
            const std::unique_ptr<Template> made = row.create("made", kPC11);
            ASSERT_NE(made, nullptr) << tagToString(row.tag);
            EXPECT_EQ(made->tagPath, prefixes[table] + tagToString(row.tag));
            EXPECT_EQ(made->instanceName, "made");
            EXPECT_EQ(made->formatVersion, kPC11);
        }
    // Guards the skip above: a row that lost its create function would otherwise go unnoticed.
    EXPECT_EQ(classes, 34u);
}

// What the file's template checksum decides, variant by variant: the class, or the raw bytes of a
// catch-all after an advisory.
TEST(FactoryTables, TheChecksumOfEachVariantChoosesTheClass)
{
    struct Case {
        const char* path;
        Variant variant;
        uint64_t checksum;
        std::string result; // the template's tag path, or "raw" and the advisory's kind
    };
    // The same checksum can be right in one variant and wrong in another: 0x891187581 gives a TXMP
    // in kPC10 but raw bytes in kMacB4. SNDD in kWinA6 is reported as unsupported, not as a
    // mismatch, with the very value that kPC10 accepts.
    const Case cases[] = {
        {"TXMP", kWinA6, 0x891187581, "TXMP"},
        {"TXMP", kPC10, 0x891187581, "TXMP"},
        {"TXMP", kMacB4, 0x8911EEB5F, "TXMP"},
        {"TXMP", kPC11, 0x8911EEB5F, "TXMP"},
        {"TXMP", kPS2, 0x98E2E2E01, "TXMP"},
        {"TXMP", kMacB4, 0x891187581, "raw checksum"},
        {"SNDD", kWinA6, 0x370578, "raw unsupported"},
        {"SNDD", kPC10, 0x370578, "SNDD"},
        {"SNDD", kPC11, 0x411EB, "SNDD"},
        {"SNDD", kPC11, 0x370578, "raw checksum"},
        {"TRAM", kWinA6, 0xF805FB2B4, "TRAM"},
        {"TRAM", kPC10, 0xF805FB2B4, "raw checksum"},
        {"TRAM", kPC11, 0x107E3CC918, "TRAM"},
        {"TRAM", kPS2, 0x107E3CC918, "raw unsupported"},
        {"ONCC", kWinA6, 0x3647ABD0BF1, "ONCC"},
        {"ONCC", kMacB4, 0x3647ABD0BF1, "ONCC"},
        {"ONCC", kPC10, 0x4A5AAC759EF, "ONCC"},
        {"ONCC", kPC10, 0x3647ABD0BF1, "raw checksum"},
        {"M3GM", kPC11, 0x27A078E436, "M3GM"},
        {"M3GM", kPS2, 0x16C1058961, "M3GM"},
        {"TSFT", kWinA6, 0x12C69F9DB1, "TSFT"},
        {"TSFT", kPS2, 0x16BA8D6017, "TSFT"},
        {"BINA", kMacB4, 0xDB41, "BINA"},
        {"BINA", kPC11, 0x15E11, "BINA"},
        {"BINA/PAR3", kPC11, 0x15E11, "BINA/PAR3"},
        {"BINA/OBJC/CHAR", kPC10, 0xDB41, "BINA/OBJC/CHAR"},
        {"BINA/OBJC/CHAR", kPC10, 0x15E11, "raw checksum"},
        // A tag without a class has no checksum to compare.
        {"ABNA", kPC11, 0x1234, "raw"},
    };
    for (const Case& c : cases) {
        // Both sets must start empty for each case, since the suffix of the result is read from
        // whether the call added to them; an entry from an earlier case would add a wrong one.
        std::set<std::string> unsupported, checksum;
        CaptureStreams capture;
        const std::unique_ptr<Template> made =
            CreateTemplateForTagPath(c.path, "i", c.variant, c.checksum, unsupported, checksum);
        ASSERT_NE(made, nullptr) << c.path;
        std::string result = dynamic_cast<const TemplateCatchAll*>(made.get()) ? "raw" : made->tagPath;
        if (!unsupported.empty())
            result += " unsupported";
        if (!checksum.empty())
            result += " checksum";
        EXPECT_EQ(result, c.result) << c.path << " in variant " << c.variant << ": " << capture.err();
    }
}

// The first letter lands in the highest byte ('B' is 0x42), so packed tags sort as numbers in the
// order of their texts. A text of three letters gives 0, not a shorter tag.
TEST(FactoryTables, TagTextIsPackedMostSignificantFirst)
{
    EXPECT_EQ(TagFromText("BINA"), 0x42494E41u);
    EXPECT_EQ(TagFromText("BIN"), 0u);
}
