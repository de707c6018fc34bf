/*
 * Checks that comma_numpunct puts commas between groups of three integer digits, first on a single
 * stream and then through txt::format while a GroupingLocale lives.
 */
#include "support/CommaNumpunct.h"

#include "support/Format.h"
#include "support/GroupingLocale.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(CommaNumpunct, GroupsIntegersByThreeOnAStream)
{
    std::ostringstream out;
    // The locale owns the facet and deletes it with its last copy, so the bare new needs no
    // delete.
    out.imbue(std::locale(std::locale::classic(), new comma_numpunct));
    out << 1234567 << ' ' << -1000 << ' ' << 999 << ' ' << 0 << ' ' << 1.5 << ' ' << std::boolalpha << true;
    EXPECT_EQ(out.str(), "1,234,567 -1,000 999 0 1.5 true");
}

TEST(CommaNumpunct, GroupsLocaleFormattedNumbersOnlyWhileGlobal)
{
    EXPECT_EQ(txt::format("{:L}", 10000000), "10000000");
    {
        GroupingLocale grouping;
        EXPECT_EQ(txt::format("{:L} {:L} {}", 10000000, -1000, 10000000), "10,000,000 -1,000 10000000");
        EXPECT_EQ(txt::format("{:.5f} {:X}", 1234.5f, 0x123456u), "1234.50000 123456");
    }
    EXPECT_EQ(txt::format("{:L}", 10000000), "10000000");
}
