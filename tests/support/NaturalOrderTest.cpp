#include "support/NaturalOrder.h"

#include <gtest/gtest.h>

#include <string>

TEST(NaturalOrder, OrdersDigitRunsAsNumbersAndOtherBytesAsSignedBytes)
{
    const std::string longRun(25, '1');
    const std::string shorterRunOfNines(24, '9');
    // Each pair is in ascending order: the first is less, the second is not.
    struct Case { std::string smaller; std::string larger; };
    const Case cases[] = {
        {"level2_Final.dat", "level10_Final.dat"},
        {"a", "a1"},
        {"a1", "ab"},
        {"x9", "x10"},
        {"x10", "x010"},
        {"7", "007"},            // leading zeros make a longer run
        {"a1b", "a1c"},          // equal runs are passed and the walk goes on
        {"a01", "a10"},          // runs of equal length compare digit by digit
        {"", "a"},
        {"\x80", "A"},           // bytes from 0x80 sort before ASCII
        {"a-", "a1"},            // a digit against another byte compares as a byte
        {"a1", "a1x"},           // the string used up first is smaller
        {"x" + shorterRunOfNines, "x" + longRun}, // run length first, no numeric conversion
        {"x" + longRun, "x" + std::string(24, '1') + "2"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(NaturalLess(c.smaller, c.larger)) << c.smaller << " < " << c.larger;
        EXPECT_FALSE(NaturalLess(c.larger, c.smaller)) << c.larger << " !< " << c.smaller;
    }
    for (const std::string same : {"", "abc", "x010"})
        EXPECT_FALSE(NaturalLess(same, same)) << same;
}
