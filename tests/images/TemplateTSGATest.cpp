// Glyph arrays: 256 glyph records of 20 bytes.
#include "images/TemplateTSGA.h"

#include "fixtures/TemplateFields.h"
#include "images/FontRecords.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

TEST(TemplateTSGA, GlyphRecordsFollowEachOther)
{
    // Only the first and the last glyph are set, so a wrong record size would shift the last one
    // and show up there.
    std::vector<fonts::Glyph> glyphs(256);
    glyphs[0] = {0x41, 10, 12, 1, 11, 0};
    glyphs[255] = {0x2030, 7, 9, 2, 8, 0x12345678};
    for (int format : {1, 4}) {
        TemplateTSGA array("glyphs", format);
        CaptureStreams capture;
        array.readInstanceData(fonts::Packet(fonts::GlyphArrayBody(glyphs)));
        EXPECT_EQ(capture.err(), "");
        // 8 + 256 * 20 gives 5128.
        EXPECT_EQ(array.getMainSize(), 5128u);
        ASSERT_EQ(array.mainFields.size(), 2u + 256 * 8);

        // Glyph 255 is the last record: its fields from 8 + 20 * 255 on, in record order.
        struct Expected { const char* name; int32_t offset; };
        const Expected expected[] = {
            {"char code [255]", 5108},     {"kerning [255]", 5110},        {"bitmap width [255]", 5112},
            {"bitmap height [255]", 5114}, {"x origin [255]", 5116},       {"y origin [255]", 5118},
            {"TSFT position [255]", 5120}, {"runtime data [255] (unused)", 5124},
        };
        for (size_t k = 0; k < 8; ++k) {
            // Two fields come before the glyphs and each glyph has eight, so field k of glyph 255
            // is at 2 + 255 * 8 + k. Its order number has the same value.
            Field* field = array.mainFields[2 + 255 * 8 + k];
            EXPECT_EQ(field->name(), expected[k].name);
            EXPECT_EQ(field->currentOffset(), expected[k].offset) << expected[k].name;
            EXPECT_EQ(field->orderFor(format), static_cast<int32_t>(8 * 255 + 2 + k)) << expected[k].name;
        }
        EXPECT_EQ(FindField(array, "char code [0]")->offsetFor(format), 8);
        // Kerning and runtime data are not among the six values given for a glyph; GlyphArrayBody
        // fills them in itself.
        EXPECT_EQ(FieldAs<FieldU16>(array, "kerning [0]").value(), 0x4B);
        EXPECT_EQ(FieldAs<FieldU32>(array, "runtime data [255] (unused)").value(), 0xD0D0u);

        const GlyphInfo first = array.getGlyph(0);
        EXPECT_EQ(std::tie(first.charCode, first.bitmapWidth, first.bitmapHeight, first.xOrigin, first.yOrigin),
                  std::make_tuple(0x41, 10, 12, 1, 11));
        EXPECT_EQ(first.tsftPosition, 0u);
        const GlyphInfo last = array.getGlyph(255);
        EXPECT_EQ(std::tie(last.charCode, last.bitmapWidth, last.bitmapHeight, last.xOrigin, last.yOrigin),
                  std::make_tuple(0x2030, 7, 9, 2, 8));
        // The position takes all 32 bits, unlike the 16-bit sizes and origins before it.
        EXPECT_EQ(last.tsftPosition, 0x12345678u);
    }
}

TEST(TemplateTSGA, AGlyphNumberPastTheLastGivesAnEmptyGlyph)
{
    std::vector<fonts::Glyph> glyphs(256);
    // The last glyph has values other than zero, so an accessor that fell back to glyph 255 for a
    // number that is too high would be noticed.
    glyphs[255] = {7, 1, 1, 0, 0, 9};
    TemplateTSGA array("glyphs", 1);
    array.readInstanceData(fonts::Packet(fonts::GlyphArrayBody(glyphs)));
    // 255 is the highest valid number. Reading it first shows that the zeros found for 256 do not
    // come from an array that failed to load.
    ASSERT_EQ(array.getGlyph(255).charCode, 7);
    const GlyphInfo glyph = array.getGlyph(256);
    EXPECT_EQ(glyph.charCode, 0);
    EXPECT_EQ(glyph.tsftPosition, 0u);
}
