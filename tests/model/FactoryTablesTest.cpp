#include "model/FactoryTables.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

TEST(FactoryTables, NamesAndRowCounts)
{
    struct Case { int table; const char* name; size_t rows; };
    for (const Case& c : {Case{FactoryMain, "Main", 103}, Case{FactoryBINA, "BINA", 5},
                          Case{FactoryBINA_OBJC, "BINA/OBJC", 16}}) {
        EXPECT_EQ(GetFactoryTableName(c.table), c.name);
        EXPECT_EQ(GetFactoryTable(c.table).size(), c.rows) << c.name;
    }
    EXPECT_TRUE(GetFactoryTable(3).empty());
    EXPECT_TRUE(GetFactoryTable(-1).empty());
    EXPECT_TRUE(GetFactoryTableName(3).empty());
}

TEST(FactoryTables, BinarySearchFindsEveryRowAndNothingElse)
{
    for (int table = 0; table < FactoryTableCount; ++table) {
        std::span<const FactoryEntry> rows = GetFactoryTable(table);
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

TEST(FactoryTables, RowsCarryTheirVariantChecksums)
{
    using Sums = std::array<uint64_t, 5>;
    struct Case { int table; const char* tag; Sums sums; };
    const Case cases[] = {
        {FactoryMain, "TXMP", {0x891187581, 0x891187581, 0x8911EEB5F, 0x8911EEB5F, 0x98E2E2E01}},
        {FactoryMain, "SNDD", {0, 0x370578, 0x411EB, 0x411EB, 0x411EB}},
        {FactoryMain, "TRAM", {0xF805FB2B4, 0x107E3CC918, 0x107E3CC918, 0x107E3CC918, 0}},
        {FactoryMain, "ONCC", {0x3647ABD0BF1, 0x4A5AAC759EF, 0x3647ABD0BF1, 0x4A5AAC759EF, 0x4A5AAC759EF}},
        {FactoryMain, "BINA", {0xDB41, 0xDB41, 0xDB41, 0x15E11, 0x15E11}},
        {FactoryMain, "ABNA", {0, 0, 0, 0, 0}},
        {FactoryMain, "WMM_", {0, 0, 0, 0, 0}},
        {FactoryBINA, "PAR3", {0, 0, 0, 0, 0}},
        {FactoryBINA_OBJC, "WEAP", {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const FactoryEntry* row = FindFactoryEntry(c.table, TagFromText(c.tag));
        ASSERT_NE(row, nullptr) << c.tag;
        EXPECT_EQ(row->checksum, c.sums) << c.tag;
    }
    // Tags of another table are not rows of this one.
    EXPECT_EQ(FindFactoryEntry(FactoryMain, TagFromText("OBJC")), nullptr);
    EXPECT_EQ(FindFactoryEntry(FactoryBINA, TagFromText("CHAR")), nullptr);
}

TEST(FactoryTables, TagTextIsPackedMostSignificantFirst)
{
    EXPECT_EQ(TagFromText("BINA"), 0x42494E41u);
    EXPECT_EQ(TagFromText("BIN"), 0u);
}
