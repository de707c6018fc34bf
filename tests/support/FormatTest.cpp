/*
 * Checks that txt::format takes standard specs: 7 under {:02} gives "07".
 */
#include "support/Format.h"

#include <gtest/gtest.h>

TEST(Format, FormatsThroughTheAlias)
{
    EXPECT_EQ(txt::format("{:02}/{:b}", 7, 5), "07/101");
}
