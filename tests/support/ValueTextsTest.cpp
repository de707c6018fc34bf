/*
 * Checks how sizes, flag sets and dates become text, and how date text is packed into a number,
 * mostly through tables of inputs with the exact expected result. The flag lookups run under a
 * stream capture, because one kind of failure is printed while others come back as the returned
 * text. The local-time cases switch the process time zone through a small guard that restores it
 * after each case.
 */
#include "support/ValueTexts.h"

#include "support/CaptureStreams.h"
#include "support/GroupingLocale.h"
#include "support/DescriptorFlags.h"
#include "support/EnvironmentVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

TEST(ByteSizeToText, ScalesPastTheThreshold)
{
    // The number is divided only while it is above 1000 or 1024, and the scaled form appears only
    // when the steps taken exceed the threshold. So 3000000000 takes three decimal steps:
    // threshold 2 gives "3.00 GB", threshold 3 the plain count.
    struct Case { uint64_t count; int units; int threshold; bool singular; std::string text; };
    const Case cases[] = {
        {1000, kBothUnits, 0, false, "1000 bytes"},
        {1001, kBothUnits, 0, false, "1.00 kB (1001.00 bytes)"},
        {1024, kBothUnits, 0, false, "1.02 kB (1024.00 bytes)"},
        {2048, kBothUnits, 0, false, "2.05 kB (2.00 KiB)"},
        {4096, kBothUnits, 1, false, "4096 bytes"},
        {10000000, kBothUnits, 1, false, "10.00 MB (9.54 MiB)"},
        {1, kBothUnits, 0, true, "1 byte"},
        {1, kBothUnits, 0, false, "1 bytes"},
        {0, kBothUnits, 0, false, "0 bytes"},
        {0, kBothUnits, 5, false, "0 bytes"},
        {1024, kBinaryUnits, 0, false, "1024 bytes"},
        {1025, kBinaryUnits, 0, false, "1.00 KiB"},
        {1025, kDecimalUnits, 0, false, "1.02 kB"},
        {999, kDecimalUnits, 0, true, "999 byte"},
        {3000000000, kDecimalUnits, 2, false, "3.00 GB"},
        {3000000000, kDecimalUnits, 3, false, "3000000000 bytes"},
        // Past the unit tables the scaled number stays and the unit says it is unknown.
        {5000000000000, kDecimalUnits, 0, false, "5.00 <unit not found!>"},
        {5000000000000, kBothUnits, 0, false, "5.00 <unit not found!> (4.55 <unit not found!>)"},
        {2000000000000, kBothUnits, 0, false, "2.00 <unit not found!> (1.82 <unit not found!>)"},
        {1099511627776, kBinaryUnits, 0, false, "1024.00 GiB"},
        // A negative threshold scales even counts that need no step.
        {5, kBothUnits, -1, true, "5.00 byte (5.00 bytes)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ByteSizeToText(c.count, c.units, c.threshold, c.singular), c.text)
            << c.count << " " << c.units << " " << c.threshold;
}

TEST(ByteSizeToText, NeverGroupsDigits)
{
    GroupingLocale grouping;
    // 1234567 takes two steps to reach MB, which is not above the threshold of 5, so this line
    // covers the plain digits and the next one the scaled form.
    EXPECT_EQ(ByteSizeToText(1234567, kBothUnits, 5, false), "1234567 bytes");
    EXPECT_EQ(ByteSizeToText(1234567, kBothUnits, 0, false), "1.23 MB (1.18 MiB)");
}

TEST(FlagLookups, TestFlagNeedsTheIdAndASharedBit)
{
    CaptureStreams capture;
    EXPECT_TRUE(TestFlag(&descriptorFlagBits, 0x2, 2));
    EXPECT_TRUE(TestFlag(&descriptorFlagBits, 0x100003, 5));
    EXPECT_FALSE(TestFlag(&descriptorFlagBits, 0x1, 2));
    EXPECT_FALSE(TestFlag(&descriptorFlagBits, 0xFFFFFFFF, 9));
    EXPECT_EQ(capture.out(), "");
    // A null map is false too, but unlike an unknown id it prints a message, and on standard
    // output, not on the error stream.
    EXPECT_FALSE(TestFlag(nullptr, 0xFFFFFFFF, 1));
    EXPECT_EQ(capture.out(), "TestFlag() received null pointer for map.\n");
    EXPECT_EQ(capture.err(), "");
}

TEST(FlagLookups, NamesAndTheirFailureTexts)
{
    CaptureStreams capture;
    EXPECT_EQ(GetFlagName(&descriptorFlagNames, 2), "placeholder");
    EXPECT_EQ(GetFlagName(&descriptorFlagNames, 9), "(lookup of bit value 9 failed!)");
    EXPECT_EQ(GetFlagName(nullptr, 1), "GetFlagName() received null pointer for map.\n");
    EXPECT_EQ(GetTypeName(&descriptorFlagNames, 7), "to be deleted");
    EXPECT_EQ(GetTypeName(&descriptorFlagNames, -3), "(lookup of type value -3 failed!)");
    EXPECT_EQ(GetTypeName(nullptr, 1), "GetTypeName() received null pointer for map.\n");
    // The failure texts above are return values only: even those for a null map, which end in a
    // newline, are not printed.
    EXPECT_EQ(capture.out() + capture.err(), "");
}

TEST(FlagLookups, FindFlagByBitTakesTheLastIdWithTheValue)
{
    const IdValueMap codes{{0, 5}, {1, 7}, {3, 9}, {4, 7}};
    EXPECT_EQ(FindFlagByBit(&codes, 7), 4);
    EXPECT_EQ(FindFlagByBit(&codes, 9), 3);
    EXPECT_EQ(FindFlagByBit(&codes, 5), 0);
    // A value that no row has gives 0, the same result as the real id 0 in the line above.
    EXPECT_EQ(FindFlagByBit(&codes, 6), 0);
    EXPECT_EQ(FindFlagByBit(nullptr, 7), 0);
}

TEST(FlagSetToText, NamesTheSetFlagsInIdOrderThenTheUnknownBits)
{
    struct Case { uint32_t value; std::string text; };
    // 0x300003 is bits 0, 1, 20 and 21, all named. 17 is bit 0 plus bit 4, which no flag owns, and
    // such leftovers are written in binary without leading zeros.
    const Case cases[] = {
        {0, ""},
        {0x300003, "unnamed, placeholder, unsaved, in batch file"},
        {16, "unknown bits 10000"},
        {17, "unnamed, unknown bits 10000"},
        {0x80000000, "unknown bits 10000000000000000000000000000000"},
        {0x400008, "duplicate source, to be deleted"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlagSetToText(&descriptorFlagBits, &descriptorFlagNames, c.value), c.text) << c.value;
}

TEST(FlagSetToText, MasksTestTheValueAndUnnamedIdsShowTheirLookupText)
{
    // Id 2's mask overlaps id 1's: both name themselves, although id 1 already cleared bit 0.
    const IdValueMap values{{1, 0x3}, {2, 0x1}, {3, 0x4}};
    const IdNameMap names{{1, "low"}, {2, "bit zero"}};
    EXPECT_EQ(FlagSetToText(&values, &names, 0x1), "low, bit zero");
    EXPECT_EQ(FlagSetToText(&values, &names, 0x4), "(lookup of bit value 3 failed!)");
    // 0xC is id 3's 0x4, which has no name, plus 0x8, which no mask covers and which is therefore
    // left over as binary 1000.
    EXPECT_EQ(FlagSetToText(&values, &names, 0xC), "(lookup of bit value 3 failed!), unknown bits 1000");
    // When either map is null the value is shown in binary, 5 as 101, and even 0 gives a text
    // where two real maps would give an empty one.
    EXPECT_EQ(FlagSetToText(nullptr, &names, 5), "unnamed flag set (101)");
    EXPECT_EQ(FlagSetToText(&values, nullptr, 0), "unnamed flag set (0)");
}

TEST(Dates, ParseDate24PacksYearMonthDayAndRefusesOtherForms)
{
    // Only the last two digits of the year are kept, so 2024/07/12 packs to 0x18070C. A refused
    // text gives 0, and so does 2000/00/00.
    struct Case { std::string text; uint32_t value; };
    const Case cases[] = {
        {"2024/07/12", (24u << 16) | (7u << 8) | 12u},
        {"1999/12/31", (99u << 16) | (12u << 8) | 31u},
        {"2000/00/00", 0},
        {"2024-07-12", 0},
        {"24/07/12", 0},
        {"2024/07/123", 0},
        {"", 0},
        {"2024/7/012", (24u << 16) | (7u << 8) | 12u}, // a one-digit month ends at the "/"
        {"2024//7/12", 0},                              // a field that begins with "/"
        {"20240712ab", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDate24(c.text), c.value) << c.text;
}

TEST(Dates, Date24ToTextIsTheInverseOfParsing)
{
    // The round trip holds for the years 2000 to 2099: 1999/12/31 packs its year as 99 and would
    // come back as 2099/12/31.
    for (const char* text : {"2024/07/12", "2000/01/01", "2099/12/31"})
        EXPECT_EQ(Date24ToText(ParseDate24(text)), text);
    EXPECT_EQ(Date24ToText(0), "2000/00/00");
    EXPECT_EQ(Date24ToText(0xFF050607), "2005/06/07"); // bits 24-31 are not part of the date
}

namespace {
// Sets the process time zone for one test and puts the previous one back.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        variable_.emplace("TZ", zone);
        ReloadTimeZone();
    }
    ~TimeZone()
    {
        // The variable is put back here and not left to the member's own destruction, which comes
        // after this body: the reload below would then still see the test's zone.
        variable_.reset();
        ReloadTimeZone();
    }
private:
    std::optional<EnvironmentVariable> variable_;
};
}

TEST(Dates, Date32ToTextShowsLocalTimeOnATwelveHourClock)
{
    // XYZ-2 is a POSIX zone two hours east of UTC, so 16:00 UTC shows as 06:00 PM. 0xFFFFFFFF
    // landing in 2106 shows that the seconds are unsigned.
    struct Case { const char* zone; uint32_t seconds; std::string text; };
    const Case cases[] = {
        {"UTC0", 0, "1970-01-01 12:00:00 AM"},
        {"UTC0", 1720800000, "2024-07-12 04:00:00 PM"},
        {"UTC0", 0xFFFFFFFF, "2106-02-07 06:28:15 AM"},
        {"XYZ-2", 1720800000, "2024-07-12 06:00:00 PM"},
    };
    for (const auto& c : cases) {
        TimeZone zone(c.zone);
        EXPECT_EQ(Date32ToText(c.seconds), c.text) << c.zone << " " << c.seconds;
    }
}
