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
        struct Expected { const char* name; int32_t offset; std::string value; };
        const Expected expected[] = {
            {"truncate chars (unused)", 8, full},
            {"breaking chars", 72, " -"},
            {"word ending chars (unused)", 136, ".,"},
            {"word non-ending chars (unused)", 200, ""},
            {"word non-starting chars (unused)", 264, "("},
        };
        // The sets follow "index" and "level" in record order.
        ASSERT_EQ(language.mainFields.size(), 2 + std::size(expected)) << format;
        for (size_t i = 0; i < std::size(expected); ++i) {
            const Expected& e = expected[i];
            const auto* field = dynamic_cast<const FieldString*>(language.mainFields[2 + i]);
            ASSERT_NE(field, nullptr) << e.name;
            EXPECT_EQ(field->name(), e.name);
            EXPECT_EQ(field->fixedLength(), 64u) << e.name;
            EXPECT_EQ(field->offsetFor(format), e.offset) << e.name;
            EXPECT_EQ(field->value(), e.value) << e.name;
            EXPECT_TRUE(field->visibleFlag() && field->exportedFlag()) << e.name;
        }
        EXPECT_TRUE(language.certified);
        EXPECT_FALSE(language.hasLinks);
    }
}
