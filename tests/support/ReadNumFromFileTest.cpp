/*
 * Checks typed reads from a file through a FileHandle, whose cursor supplies the position when no
 * offset is given and moves on after a successful read. The alternative held by the FieldValue
 * chooses the kind of read, as it does for reads from memory. Each test writes the same 19 bytes
 * to a temporary folder, and the tables open a new handle per case so that the cursor starts at 0.
 * Failures have to be silent and leave both the value and the cursor alone.
 */
#include "support/ReadNumFromFile.h"

#include "support/CaptureStreams.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <variant>

namespace {
// Numbers, then the text "abc" with its zero byte, then "xyz" running to the end of the file.
const ByteArray fixture = {0xFE, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0x01, 0x02, 0x03, 0x04,
                           0x05, 0x06, 'a',  'b',  'c',  0x00, 'x',  'y',  'z'};

// Same alternative and same content; a view is the same when it points at the same bytes.
bool SameValue(const FieldValue& a, const FieldValue& b)
{
    // std::get in the visitor would throw for differing alternatives, so they are ruled out first.
    if (a.index() != b.index())
        return false;
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            const auto& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, ByteView>)
                return x.data() == y.data() && x.size() == y.size();
            else
                return x == y;
        },
        a);
}
}

TEST(ReadNumFromFile, ReadsEachNumericAlternativeLittleEndian)
{
    TempFolder folder;
    const std::string path = folder.write("nums.dat", fixture);
    // The cursor ends at offset plus width, with a missing offset counting as 0 on a new handle.
    // The uint64_t at 6 runs on into the text: 01 to 06, then 'a' (0x61) and 'b' (0x62) as its
    // highest bytes.
    struct Case { FieldValue value; std::optional<uint64_t> offset; FieldValue expected; uint64_t cursorAfter; };
    const Case cases[] = {
        {uint8_t{0}, std::nullopt, uint8_t{0xFE}, 1},
        {int16_t{0}, 0, int16_t{-2}, 2},
        {uint16_t{0}, 0, uint16_t{0xFFFE}, 2},
        {int32_t{0}, 0, int32_t{0x0000FFFE}, 4},
        {uint32_t{0}, 6, uint32_t{0x04030201}, 10},
        {uint64_t{0}, 6, uint64_t{0x6261060504030201}, 14},
        {float{0}, 2, float{1.0f}, 6},
        {uint16_t{0}, 17, uint16_t{0x7A79}, 19}, // the last two bytes of the file
    };
    for (const auto& c : cases) {
        FileHandle file(path, 1, 1);
        FieldValue value = c.value;
        ASSERT_TRUE(ReadNumFromFile(value, file, c.offset)) << c.value.index();
        EXPECT_TRUE(SameValue(value, c.expected)) << c.value.index();
        EXPECT_EQ(file.cursor(), c.cursorAfter) << c.value.index();
    }

    // The first read leaves the cursor at 2, so the second takes bytes 2 and 3, both zero;
    // starting again at 0 would give 0xFFFE.
    FileHandle file(path, 1, 1);
    FieldValue first = uint16_t{0};
    FieldValue second = uint16_t{0};
    ASSERT_TRUE(ReadNumFromFile(first, file));
    ASSERT_TRUE(ReadNumFromFile(second, file)); // from the cursor
    EXPECT_EQ(std::get<uint16_t>(second), 0x0000);
}

TEST(ReadNumFromFile, ShortReadsFailSilentlyAndKeepTheValue)
{
    TempFolder folder;
    const std::string path = folder.write("nums.dat", fixture);
    // The file has 19 bytes: a uint32_t at 16 and a uint64_t at 12 would both end at 20.
    // UINT64_MAX plus two bytes wraps to 1, so a check on the plain sum would pass it.
    struct Case { FieldValue value; std::optional<uint64_t> offset; std::optional<uint64_t> size; };
    const Case cases[] = {
        {uint32_t{7}, 16, std::nullopt},         // three bytes left
        {uint64_t{7}, 12, std::nullopt},
        {uint8_t{7}, 19, std::nullopt},          // at the end
        {uint16_t{7}, UINT64_MAX, std::nullopt},
        {ByteArray{7}, 0, 0},                    // owned bytes need a size other than 0
        {ByteArray{7}, 0, std::nullopt},
        {ByteArray{7}, 10, 10},                  // more than the file holds
        {ByteView(), 0, 4},                      // a view is never read from a file
    };
    for (const auto& c : cases) {
        CaptureStreams capture;
        FileHandle file(path, 1, 1);
        FieldValue value = c.value;
        EXPECT_FALSE(ReadNumFromFile(value, file, c.offset, c.size)) << c.value.index();
        EXPECT_TRUE(SameValue(value, c.value)) << c.value.index();
        // The cursor stays at 0 even when the case names an offset, so a failed read does not move
        // the handle there.
        EXPECT_EQ(file.cursor(), 0u);
        EXPECT_EQ(capture.err() + capture.out(), "");
    }
}

TEST(ReadNumFromFile, TextRunsToAZeroByteOrTheEndOfTheFile)
{
    TempFolder folder;
    const std::string path = folder.write("nums.dat", fixture);
    // The cursor stops on the zero byte, not after it: "abc" from 12 leaves it at 15, and a read
    // from 15 is empty and stays there. Text at or past the end still succeeds and replaces the
    // old value with an empty string, where a number would fail.
    struct Case { uint64_t offset; std::string text; uint64_t cursorAfter; };
    const Case cases[] = {
        {12, "abc", 15},
        {15, "", 15},
        {16, "xyz", 19},
        {19, "", 0},   // at or past the end: empty, cursor untouched
        {500, "", 0},
    };
    for (const auto& c : cases) {
        FileHandle file(path, 1, 1);
        FieldValue value = std::string("old");
        EXPECT_TRUE(ReadNumFromFile(value, file, c.offset)) << c.offset;
        EXPECT_EQ(std::get<std::string>(value), c.text) << c.offset;
        EXPECT_EQ(file.cursor(), c.cursorAfter) << c.offset;
    }
}

TEST(ReadNumFromFile, OwnedBytesTakeExactlyTheirSize)
{
    TempFolder folder;
    const std::string path = folder.write("nums.dat", fixture);
    FileHandle file(path, 1, 1);
    // The array starts longer than the read, to show that it shrinks to the three bytes asked for.
    // Offset 16 plus 3 is exactly the file's end, which is still allowed.
    FieldValue value = ByteArray{9, 9, 9, 9, 9};
    ASSERT_TRUE(ReadNumFromFile(value, file, 16, 3));
    EXPECT_EQ(std::get<ByteArray>(value), (ByteArray{'x', 'y', 'z'}));
    EXPECT_EQ(file.cursor(), 19u);
}
