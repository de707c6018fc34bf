/*
 * Checks how typed values are read from a byte view and appended to a byte array, with the least
 * significant byte first. The alternative a FieldValue already holds decides what ReadNum reads
 * and how wide it is, so each test primes its target with a value of the wanted kind. That
 * starting value also serves as a marker, because a failed read has to leave it in place. Captured
 * standard error shows which failures are reported and which are silent. The write tests start
 * from a non-empty array to prove that bytes are appended.
 */
#include "support/Numbers.h"

#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {
// The two messages tell the failures apart: this one belongs to a read at a given offset, the next
// to a view too short for a read without an offset. Both are compared whole, newline included.
const std::string kOutOfBounds = "Error: ReadNum (span type) had an out of bounds error.\n";
const std::string kTooShort =
    "Error: ReadNum (span type) was passed less data than the type it's supposed to read.\n";
const uint8_t kEight[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};

// Byte views have no ==, so values are compared alternative by alternative.
bool SameValue(const FieldValue& a, const FieldValue& b)
{
    // The index test has to come first: std::get below throws when b holds another alternative
    // than a.
    if (a.index() != b.index())
        return false;
    return std::visit(
        [&](const auto& x) {
            const auto& y = std::get<std::decay_t<decltype(x)>>(b);
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, ByteView>)
                return std::ranges::equal(x, y);
            else
                return x == y;
        },
        a);
}
}

TEST(ReadNum, FixedWidthOverloadsStayInsideTheView)
{
    // A read passes when offset + 4 is at most the view length: offset 4 ends exactly at 8, while
    // offset 6 would end at 10. For the largest offset here, 2^64 - 2, adding 4 wraps to 2, which
    // a plain sum would take as inside the view.
    struct Case { size_t viewLength; std::optional<uint64_t> offset; bool ok; uint32_t value; std::string err; };
    const Case cases[] = {
        {8, std::nullopt, true, 0x04030201, ""},
        {8, 4, true, 0x08070605, ""},
        {8, 6, false, 0xAAAA, kOutOfBounds},
        {8, 8, false, 0xAAAA, kOutOfBounds},
        {8, 9, false, 0xAAAA, kOutOfBounds},
        // An offset so large that offset + 4 wraps around in 64 bits.
        {8, std::numeric_limits<uint64_t>::max() - 1, false, 0xAAAA, kOutOfBounds},
        {3, std::nullopt, false, 0xAAAA, kTooShort},
        {0, std::nullopt, false, 0xAAAA, kTooShort},
    };
    for (const auto& c : cases) {
        CaptureStreams capture;
        // 0xAAAA matches no four bytes of the input, so finding it afterwards proves that the
        // failed read wrote nothing.
        uint32_t value = 0xAAAA;
        ByteView view(kEight, c.viewLength);
        EXPECT_EQ(ReadNum(value, view, c.offset), c.ok) << c.viewLength << " " << c.offset.value_or(0);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(capture.err(), c.err);
    }

    // The two-byte overload has its own limit: offset 6 takes the last bytes 07 08 as 0x0807, and
    // offset 7 would need a ninth byte. The refused read leaves the earlier result in place.
    CaptureStreams capture;
    uint16_t small = 0;
    EXPECT_TRUE(ReadNum(small, ByteView(kEight), 6));
    EXPECT_EQ(small, 0x0807);
    EXPECT_FALSE(ReadNum(small, ByteView(kEight), 7));
    EXPECT_EQ(small, 0x0807);
    EXPECT_EQ(capture.err(), kOutOfBounds);
}

TEST(ReadNum, NumericAlternativesReadTheirWidthAndKeepTheirAlternative)
{
    // The width follows the alternative: from the same eight bytes an int16_t takes 01 02 and a
    // uint64_t takes all eight.
    struct Case { FieldValue value; FieldValue expected; };
    const Case cases[] = {
        {uint8_t{0}, uint8_t{0x01}},
        {int16_t{0}, int16_t{0x0201}},
        {uint16_t{0}, uint16_t{0x0201}},
        {int32_t{0}, int32_t{0x04030201}},
        {uint32_t{0}, uint32_t{0x04030201}},
        {uint64_t{0}, uint64_t{0x0807060504030201}},
    };
    // The case is copied because ReadNum writes into its value and the table is const.
    for (auto c : cases) {
        EXPECT_TRUE(ReadNum(c.value, ByteView(kEight)));
        EXPECT_TRUE(SameValue(c.value, c.expected)) << c.expected.index();
    }

    // The sign comes from the width read: FE FF is already -2 as int16_t, and the int32_t needs
    // all four bytes to give -2.
    const uint8_t negative[] = {0xFE, 0xFF, 0xFF, 0xFF};
    FieldValue s16 = int16_t{0};
    FieldValue s32 = int32_t{0};
    EXPECT_TRUE(ReadNum(s16, ByteView(negative)));
    EXPECT_TRUE(ReadNum(s32, ByteView(negative)));
    EXPECT_EQ(std::get<int16_t>(s16), -2);
    EXPECT_EQ(std::get<int32_t>(s32), -2);

    // The leading FF moves the float to offset 1, so it is read from an odd position; 00 00 80 3F
    // is 0x3F800000, which is 1.0f.
    const uint8_t one[] = {0xFF, 0x00, 0x00, 0x80, 0x3F};
    FieldValue f = 0.0f;
    EXPECT_TRUE(ReadNum(f, ByteView(one), 1));
    EXPECT_EQ(std::get<float>(f), 1.0f);
}

TEST(ReadNum, ShortViewsLeaveNumericValuesUnchanged)
{
    // Each row misses by one byte: the uint64_t at offset 1 would end at 9 of 8, and so would the
    // float at offset 5.
    struct Case { FieldValue value; size_t viewLength; std::optional<uint64_t> offset; std::string err; };
    const Case cases[] = {
        {uint8_t{7}, 0, std::nullopt, kTooShort},
        {uint8_t{7}, 8, 8, kOutOfBounds},
        {uint64_t{7}, 7, std::nullopt, kTooShort},
        {uint64_t{7}, 8, 1, kOutOfBounds},
        {7.5f, 8, 5, kOutOfBounds},
    };
    for (auto c : cases) {
        CaptureStreams capture;
        // Kept before the call, since ReadNum works on c.value in place.
        FieldValue before = c.value;
        EXPECT_FALSE(ReadNum(c.value, ByteView(kEight, c.viewLength), c.offset));
        EXPECT_TRUE(SameValue(c.value, before));
        EXPECT_EQ(capture.err(), c.err) << before.index();
    }
}

TEST(ReadNum, TextRunsToTheFirstZeroOrTheEndOfTheView)
{
    const uint8_t bytes[] = {'a', 'b', 0, 'c', 'd'};
    // Text accepts an offset equal to the view's length and gives an empty string there, where a
    // number fails. Offset 6, one past that, is refused and reported, and the old text stays.
    struct Case { std::optional<uint64_t> offset; bool ok; std::string text; std::string err; };
    const Case cases[] = {
        {std::nullopt, true, "ab", ""},
        {1, true, "b", ""},
        {2, true, "", ""},
        {3, true, "cd", ""}, // no zero byte: the view's end stops it
        {5, true, "", ""},
        {6, false, "old", kOutOfBounds},
    };
    for (const auto& c : cases) {
        CaptureStreams capture;
        FieldValue value = std::string("old");
        EXPECT_EQ(ReadNum(value, ByteView(bytes), c.offset), c.ok) << c.offset.value_or(0);
        EXPECT_EQ(std::get<std::string>(value), c.text);
        EXPECT_EQ(capture.err(), c.err);
    }
}

TEST(ReadNum, OwnedBytesNeedASizeThatFitsAndFailSilently)
{
    // Unlike numbers, these failures print nothing. Offset 6 with size 3 would end at 9 of 8, and
    // offset 2 with the largest size wraps to 1, so a check on the plain sum would let it through.
    // A size of 0 is refused too.
    struct Case { std::optional<uint64_t> offset; uint64_t size; bool ok; ByteArray bytes; };
    const Case cases[] = {
        {std::nullopt, 3, true, {1, 2, 3}},
        {5, 3, true, {6, 7, 8}},
        {6, 3, false, {9}},
        {9, 1, false, {9}},
        {std::nullopt, 0, false, {9}},
        {2, std::numeric_limits<uint64_t>::max(), false, {9}},
    };
    for (const auto& c : cases) {
        CaptureStreams capture;
        FieldValue value = ByteArray{9};
        EXPECT_EQ(ReadNum(value, ByteView(kEight), c.offset, c.size), c.ok) << c.size;
        EXPECT_EQ(std::get<ByteArray>(value), c.bytes);
        EXPECT_EQ(capture.err(), "");
    }

    // A view is no target for a read: the call fails without a message and the view keeps its two
    // bytes.
    CaptureStreams capture;
    FieldValue view = ByteView(kEight, 2);
    EXPECT_FALSE(ReadNum(view, ByteView(kEight), 0, 4));
    EXPECT_EQ(std::get<ByteView>(view).size(), 2u);
    EXPECT_EQ(capture.err(), "");
}

TEST(WriteNum, AppendsStoredFormsLeastSignificantFirst)
{
    // Text gains a closing zero byte when no width is given; views and byte arrays are copied as
    // they are, with nothing added.
    struct Case { FieldValue value; ByteArray bytes; };
    const Case cases[] = {
        {uint8_t{0xAB}, {0xAB}},
        {int16_t{-2}, {0xFE, 0xFF}},
        {uint16_t{0x1234}, {0x34, 0x12}},
        {int32_t{-2}, {0xFE, 0xFF, 0xFF, 0xFF}},
        {uint32_t{0x12345678}, {0x78, 0x56, 0x34, 0x12}},
        {uint64_t{0x0102030405060708}, {8, 7, 6, 5, 4, 3, 2, 1}},
        {1.0f, {0x00, 0x00, 0x80, 0x3F}},
        {std::string("ab"), {'a', 'b', 0}},
        {ByteView(kEight, 3), {1, 2, 3}},
        {ByteArray{4, 5}, {4, 5}},
    };
    for (const auto& c : cases) {
        // The byte already present must survive in front, which shows that WriteNum appends.
        ByteArray out{0xEE};
        EXPECT_TRUE(WriteNum(out, c.value));
        ByteArray expected{0xEE};
        expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(out, expected) << c.value.index();
    }

    // Both writes go to one array: "ab" is padded to four bytes, then the number adds its own two,
    // 01 00.
    ByteArray out;
    EXPECT_TRUE(WriteNum(out, FieldValue(std::string("ab")), 4));
    EXPECT_TRUE(WriteNum(out, FieldValue(uint16_t{1}), 4)); // the width is for texts only
    EXPECT_EQ(out, (ByteArray{'a', 'b', 0, 0, 1, 0}));
}

TEST(WriteNum, ValuesReadBackAsWritten)
{
    const FieldValue values[] = {uint8_t{200}, int16_t{-12345}, uint16_t{54321}, int32_t{-7},
                                 uint32_t{0xDEADBEEF}, uint64_t{0xFEDCBA9876543210}, -3.25f};
    for (const auto& original : values) {
        ByteArray out;
        ASSERT_TRUE(WriteNum(out, original));
        // Makes a zero value of the original's alternative, so that ReadNum reads back the same
        // width and type.
        FieldValue read = std::visit([](auto v) { return FieldValue(decltype(v){}); }, original);
        ASSERT_TRUE(ReadNum(read, ByteView(out)));
        EXPECT_TRUE(SameValue(read, original)) << original.index();
    }
}

TEST(WritePaddedString, CutsOrPadsToTheWidth)
{
    // With a width, exactly that many bytes are written: "abc" in 3 has no closing zero byte, and
    // in 2 it loses its last letter. A width of 0 writes nothing, while no width at all adds one
    // zero byte, even to empty text.
    struct Case { std::string text; std::optional<uint32_t> width; ByteArray bytes; };
    const Case cases[] = {
        {"abc", 8, {'a', 'b', 'c', 0, 0, 0, 0, 0}},
        {"abc", 3, {'a', 'b', 'c'}},
        {"abc", 2, {'a', 'b'}},
        {"abc", 0, {}},
        {"abc", std::nullopt, {'a', 'b', 'c', 0}},
        {"", std::nullopt, {0}},
        {"", 2, {0, 0}},
    };
    for (const auto& c : cases) {
        ByteArray out{0xEE};
        EXPECT_TRUE(WritePaddedString(out, c.text, c.width));
        ByteArray expected{0xEE};
        expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
        // In the failure text 99 stands for a case without a width.
        EXPECT_EQ(out, expected) << c.text << " " << c.width.value_or(99);
    }
}
