/*
 * Checks how text is quoted for messages and how the three reports label what they write to
 * standard error.
 */
#include "support/Messages.h"

#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

TEST(Messages, QuoteEscapesQuotesAndBackslashes)
{
    struct Case { std::string_view text; std::string quoted; };
    const Case cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {R"(C:\out\a "b")", R"("C:\\out\\a \"b\"")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Quote(c.text), c.quoted) << c.text;
}

TEST(Messages, ReportsGoToStandardErrorWithTheirPrefix)
{
    CaptureStreams capture;
    ReportError("one");
    ReportWarning("two");
    ReportAdvisory("three");
    // One exact string pins the order and the newline after each report as well as the prefixes.
    EXPECT_EQ(capture.err(), "Error: one\nWarning: two\nAdvisory: three\n");
    EXPECT_EQ(capture.out(), "");
}
