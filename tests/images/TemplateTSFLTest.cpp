// Font languages: five character sets of 64 bytes each.
#include "images/TemplateTSFL.h"

#include "images/FontRecords.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

TEST(TemplateTSFL, FiveTextsOfSixtyFourBytes)
{
    // The first set fills its 64 bytes without a terminating zero: it must stop there and not
    // run on into the next set.
    const std::string full(64, 'x');
    Bytes body;
    body.chars(full).cstr(" -").zeros(61).cstr(".,").zeros(61).zeros(64).cstr("(");
    body.zeros(328 - 8 - body.size());

    for (int format : {0, 1, 2, 3, 4}) {
        TemplateTSFL language("language", format);
        CaptureStreams capture;
        language.readInstanceData(fonts::Packet(body.data));
        EXPECT_EQ(capture.err(), "") << format;
        EXPECT_EQ(language.getMainSize(), 328u) << format;
        struct Expected { const FieldString& field; const char* name; int32_t offset; std::string value; };
        const Expected expected[] = {
            {language.truncateChars, "truncate chars (unused)", 8, full},
            {language.breakingChars, "breaking chars", 72, " -"},
            {language.wordEndingChars, "word ending chars (unused)", 136, ".,"},
            {language.wordNonEndingChars, "word non-ending chars (unused)", 200, ""},
            {language.wordNonStartingChars, "word non-starting chars (unused)", 264, "("},
        };
        for (const Expected& e : expected) {
            EXPECT_EQ(e.field.name(), e.name);
            EXPECT_EQ(e.field.offsetFor(format), e.offset) << e.name;
            EXPECT_EQ(e.field.value(), e.value) << e.name;
            EXPECT_TRUE(e.field.visibleFlag() && e.field.exportedFlag()) << e.name;
        }
        EXPECT_TRUE(language.certified);
        EXPECT_FALSE(language.hasLinks);
    }
}
