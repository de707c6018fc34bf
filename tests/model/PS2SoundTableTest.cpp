#include "model/PS2SoundTable.h"

#include "fixtures/FixtureWriter.h"

#include <gtest/gtest.h>

namespace {
PS2SoundTable Parse(const FixtureBytes& bytes)
{
    return ParsePS2SoundTable(ByteView(bytes.data(), bytes.size()));
}
}

TEST(PS2SoundTable, ZeroOffsetsAfterTheFirstArePackedIntoTheRawPool)
{
    const auto table = Parse(SoundTable({{1, 10, 100}, {2, 20, 0}, {3, 30, 0}, {4, 40, 0}}));
    struct Row { uint16_t id; uint32_t a; uint32_t value; bool computed; };
    const Row expected[] = {
        {1, 10, 100, false}, // separate, at its own offset
        {2, 20, 0, false},   // the first zero offset still means the separate pool
        {3, 30, 0, true},    // raw, packed from 0
        {4, 40, 30, true},   // raw, after the 30 bytes of id 3
    };
    ASSERT_EQ(table.size(), 4u);
    for (const auto& row : expected) {
        ASSERT_TRUE(table.count(row.id)) << row.id;
        const auto& entry = table.at(row.id);
        EXPECT_EQ(entry.a, row.a) << row.id;
        EXPECT_EQ(entry.value, row.value) << row.id;
        EXPECT_EQ(entry.computed, row.computed) << row.id;
    }
}

TEST(PS2SoundTable, StopsAtTheEndMarkerOrAtAPartialRecord)
{
    // Records after 0xFFFE are not read.
    FixtureBytes bytes = SoundTable({{7, 5, 50}});
    Bytes tail;
    tail.u16(8).u32(6).u32(60);
    bytes.insert(bytes.end(), tail.data.begin(), tail.data.end());
    EXPECT_EQ(Parse(bytes).size(), 1u);

    // Without a marker the last whole record is the last one read; 9 stray bytes are ignored.
    Bytes unterminated;
    unterminated.u16(7).u32(5).u32(50).u16(8).u32(6).u8(0).u8(0).u8(0);
    const auto table = Parse(unterminated.data);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at(7).value, 50u);

    EXPECT_TRUE(Parse({}).empty());
}

TEST(PS2SoundTable, ALaterRecordWithTheSameIdReplacesTheEarlier)
{
    const auto table = Parse(SoundTable({{9, 1, 10}, {9, 2, 20}}));
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at(9).a, 2u);
    EXPECT_EQ(table.at(9).value, 20u);
}
