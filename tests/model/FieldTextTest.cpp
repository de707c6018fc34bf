/*
 * Compares what toString() gives for the field classes with exact texts, first under the classic
 * global locale and then under one that groups digits. Both tests walk the same table from
 * Cases(), where each entry holds a function that makes the field and one expected text per
 * locale. Fields are made inside the loop, so making and formatting both happen under the locale
 * of the running test. FieldDate32 has a test of its own, because its text is checked against
 * Date32ToText.
 */
#include "model/Fields.h"

#include "support/GroupingLocale.h"
#include "support/ValueTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// Maps an id to the value in the file, so showing a code goes backwards: value 7 is id 2, and id 2
// is "seven". The fields keep the addresses of these maps, which therefore live at namespace
// scope.
const IdValueMap kCodes{{0, 0}, {1, 3}, {2, 7}};
const IdNameMap kCodeNames{{0, "none"}, {1, "three"}, {2, "seven"}};
// Has no name for id 0, the one an unknown code falls back to, so that the fallback itself fails.
const IdNameMap kCodeNamesWithoutZero{{1, "three"}, {2, "seven"}};
const IdValueMap kBits{{1, 0x1}, {2, 0x2}, {3, 0x100}};
const IdNameMap kBitNames{{1, "FlagA"}, {2, "FlagB"}, {3, "FlagC"}};

FieldLink ResolvedLink(uint32_t word, std::string target)
{
    FieldLink link("link", 0, Visibility::Shown, Export::Value, word, 0, 0);
    // A link shows its target only after it is resolved. The lookup ignores the index and returns
    // the given text, where an empty one stands for a target that was not found.
    link.resolveLink([target](uint32_t) { return target; });
    return link;
}

// Counts from 1, so that a given byte differs from the zeros used as filling.
ByteArray Counting(size_t n)
{
    ByteArray bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i + 1);
    return bytes;
}

struct Case {
    std::function<std::unique_ptr<Field>()> make;
    std::string plain;   // with the classic global locale
    std::string grouped; // with digit grouping in the global locale
};

template <typename F, typename... Args>
std::function<std::unique_ptr<Field>()> Make(Args... args)
{
    // The arguments are copied into the function and passed on unchanged, so each call makes a
    // new, equal field.
    return [=] { return std::make_unique<F>(args...); };
}

// Built on the first call, when the maps above are already initialised, and then shared by both
// tests.
const std::vector<Case>& Cases()
{
    // Plain whole numbers and link indexes are grouped; byte counts, sizes, offsets and floats are
    // not. Flag value 0x1001 names FlagA for bit 0 and prints the remaining 0x1000 in binary. Type
    // code 9 is unknown and takes the name of id 0. A blob shows at most six bytes and a padding
    // at most ten, and the dots appear as soon as that limit is reached, even when nothing is left
    // out: 5 bytes have none, 6 do.
    static const std::vector<Case> cases = {
        {Make<FieldU8>("u8", 0, Visibility::Shown, Export::Value, 255, 0), "255", "255"},
        {Make<FieldS16>("s16", 0, Visibility::Shown, Export::Value, -1000, 0), "-1000", "-1,000"},
        {Make<FieldU16>("u16", 0, Visibility::Shown, Export::Value, 65535, 0), "65535", "65,535"},
        {Make<FieldS32>("s32", 0, Visibility::Shown, Export::Value, INT32_MIN, 0), "-2147483648", "-2,147,483,648"},
        {Make<FieldU32>("u32", 0, Visibility::Shown, Export::Value, 10000000, 0), "10000000", "10,000,000"},
        {Make<FieldU32>("u32", 0, Visibility::Shown, Export::Value, 999, 0), "999", "999"},
        {Make<FieldF32>("f32", 0, Visibility::Shown, Export::Value, 0.333333f, 0.0f), "0.33333", "0.33333"},
        {Make<FieldF32>("f32", 0, Visibility::Shown, Export::Value, 1234567.0f, 0.0f), "1234567.00000",
         "1234567.00000"},
        {Make<FieldF32>("f32", 0, Visibility::Shown, Export::Value, -0.5f, 0.0f), "-0.50000", "-0.50000"},
        {Make<FieldBool>("bool", 0, Visibility::Shown, Export::Value, 0, 0), "false", "false"},
        {Make<FieldBool>("bool", 0, Visibility::Shown, Export::Value, 1, 0), "true", "true"},
        {Make<FieldBool>("bool", 0, Visibility::Shown, Export::Value, 200, 0), "other value (200)",
         "other value (200)"},
        {Make<FieldChecksum>("sum", 0, Visibility::Shown, Export::Value, 0, 0), "0x0", "0x0"},
        {Make<FieldChecksum>("sum", 0, Visibility::Shown, Export::Value, 0xDEADBEEF12ull, 0), "0xDEADBEEF12",
         "0xDEADBEEF12"},
        {Make<FieldOffset>("offset", 0, Visibility::Shown, Export::Value, 0x1234ABCD, 0), "0x1234ABCD", "0x1234ABCD"},
        {Make<FieldSize16>("size16", 0, Visibility::Shown, Export::Value, 2048, 0), "2.05 kB (2.00 KiB)",
         "2.05 kB (2.00 KiB)"},
        {Make<FieldSize16>("size16", 0, Visibility::Shown, Export::Value, 1000, 0), "1000 bytes", "1000 bytes"},
        {Make<FieldSize32>("size32", 0, Visibility::Shown, Export::Value, 4096, 0), "4096 bytes", "4096 bytes"},
        {Make<FieldSize32>("size32", 0, Visibility::Shown, Export::Value, 10000000, 0), "10.00 MB (9.54 MiB)",
         "10.00 MB (9.54 MiB)"},
        {Make<FieldDate24>("date", 0, Visibility::Shown, Export::Value, (24u << 16) | (7u << 8) | 12u, 0), "2024/07/12",
         "2024/07/12"},
        {Make<FieldFlagSet16>("flags", 0, Visibility::Shown, Export::Value, 0x103, 0, &kBits, &kBitNames),
         "FlagA, FlagB, FlagC", "FlagA, FlagB, FlagC"},
        {Make<FieldFlagSet32>("flags", 0, Visibility::Shown, Export::Value, 0x1001, 0, &kBits, &kBitNames),
         "FlagA, unknown bits 1000000000000", "FlagA, unknown bits 1000000000000"},
        {Make<FieldFlagSet32>("flags", 0, Visibility::Shown, Export::Value, 5, 0, nullptr, &kBitNames),
         "unnamed flag set (101)", "unnamed flag set (101)"},
        {Make<FieldTypeCode8>("type", 0, Visibility::Shown, Export::Value, 7, 0, &kCodes, &kCodeNames), "seven",
         "seven"},
        {Make<FieldTypeCode16>("type", 0, Visibility::Shown, Export::Value, 9, 0, &kCodes, &kCodeNames), "none",
         "none"},
        {Make<FieldTypeCode32>("type", 0, Visibility::Shown, Export::Value, 9, 0, &kCodes, &kCodeNamesWithoutZero),
         "(lookup of type value 0 failed!)", "(lookup of type value 0 failed!)"},
        {Make<FieldTag>("tag", 0, Visibility::Shown, Export::Value, 0x54584D50, 0, false), "TXMP", "TXMP"},
        {Make<FieldTag>("tag", 0, Visibility::Shown, Export::Value, 0x54584D50, 0, true), "PMXT", "PMXT"},
        {Make<FieldTag>("tag", 0, Visibility::Shown, Export::Value, 0x41420000, 0, false), std::string("AB\0\0", 4),
         std::string("AB\0\0", 4)},
        {Make<FieldString>("name", 0, Visibility::Shown, Export::Value, std::string("gun 1000"), std::string(), 32),
         "gun 1000", "gun 1000"},
        {[] { return std::make_unique<FieldLink>(ResolvedLink((1234u << 8) | 1, "gun")); }, "index #1234 (gun)",
         "index #1,234 (gun)"},
        {[] { return std::make_unique<FieldLink>(ResolvedLink(1234u << 8, "gun")); }, "unused", "unused"},
        {[] { return std::make_unique<FieldLink>(ResolvedLink((1234u << 8) | 1, "")); },
         "index #1234 (not found in file)", "index #1,234 (not found in file)"},
        {Make<FieldDataBlob>("blob", 0, Visibility::Shown, Export::Value, ByteArray{}, ByteArray{}, 0),
         "0 bytes of data ()", "0 bytes of data ()"},
        {Make<FieldDataBlob>("blob", 0, Visibility::Shown, Export::Value, Counting(3), ByteArray{}, 3),
         "3 bytes of data (01 02 03 )", "3 bytes of data (01 02 03 )"},
        {Make<FieldDataBlob>("blob", 0, Visibility::Shown, Export::Value, Counting(5), ByteArray{}, 5),
         "5 bytes of data (01 02 03 04 05 )", "5 bytes of data (01 02 03 04 05 )"},
        {Make<FieldDataBlob>("blob", 0, Visibility::Shown, Export::Value, Counting(6), ByteArray{}, 6),
         "6 bytes of data (01 02 03 04 05 06 ...)", "6 bytes of data (01 02 03 04 05 06 ...)"},
        {Make<FieldDataBlob>("blob", 0, Visibility::Shown, Export::Value, ByteArray{0xAB, 0xCD}, ByteArray{}, 10000),
         "10000 bytes of data (AB CD 00 00 00 00 ...)", "10000 bytes of data (AB CD 00 00 00 00 ...)"},
        {Make<FieldDataSpan>("span", 0, Visibility::Shown, Export::Value, ByteView(), ByteView()), "0 bytes of data",
         "0 bytes of data"},
        {[] {
             // Static because the field holds only a view: a local array would be gone before the
             // test calls toString().
             static const ByteArray palette(1024);
             return std::make_unique<FieldDataSpan>("span", 0, Visibility::Shown, Export::Value, ByteView(palette),
                                                    ByteView());
         },
         "1024 bytes of data", "1024 bytes of data"},
        {Make<FieldPadding>("pad", 0, Visibility::Shown, Export::Value, ByteArray{}, ByteArray{}, 0), "0x", "0x"},
        {Make<FieldPadding>("pad", 0, Visibility::Shown, Export::Value, ByteArray{0xAB, 0xCD, 0xEF}, ByteArray{}, 3),
         "0xABCDEF", "0xABCDEF"},
        {Make<FieldPadding>("pad", 0, Visibility::Shown, Export::Value, ByteArray{}, ByteArray{}, 12),
         "0x00000000000000000000...", "0x00000000000000000000..."},
        {Make<FieldPadding>("pad", 0, Visibility::Shown, Export::Value, Counting(10), ByteArray{}, 10),
         "0x0102030405060708090A...", "0x0102030405060708090A..."},
    };
    return cases;
}
}

TEST(FieldText, EveryClassWithoutDigitGrouping)
{
    for (const auto& c : Cases()) {
        auto field = c.make();
        EXPECT_EQ(field->toString(), c.plain) << field->name();
    }
}

TEST(FieldText, OnlyGroupedFormsChangeUnderDigitGrouping)
{
    // Has to stay in scope for the whole loop, since the grouping applies only while this object
    // lives.
    GroupingLocale grouping;
    for (const auto& c : Cases()) {
        auto field = c.make();
        EXPECT_EQ(field->toString(), c.grouped) << field->name();
    }
}

TEST(FieldText, Date32ShowsItsValueAsDate32ToTextDoes)
{
    FieldDate32 date("time", 0, Visibility::Shown, Export::Value, 1720800000, 0);
    EXPECT_EQ(date.toString(), Date32ToText(1720800000));
    // The value is 16:00 UTC on 12 July 2024, which is already the 13th in zones far to the east.
    // The text is cut before the last digit so that both days match.
    EXPECT_NE(date.toString().find("2024-07-1"), std::string::npos);
}
