// Fonts: pixel words in the record on the PC, 2-bit pixels in the raw data on the PlayStation 2,
// cut to what the linked glyph arrays use once every instance is loaded.
#include "images/TemplateTSFT.h"

#include "fixtures/TemplateFields.h"
#include "images/FontRecords.h"
#include "images/TemplateTSFL.h"
#include "images/TemplateTSGA.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The instance index sits above the low byte, and the 1 below it marks the link as set:
// LinkWord(5) is 0x0501. Thanks to that mark a link to instance 0 differs from an empty word.
uint32_t LinkWord(uint32_t index)
{
    return index << 8 | 1;
}

// A PlayStation 2 font read from its packet, its links resolved and its pixels taken from the
// pool, as the loader does it.
std::unique_ptr<TemplateTSFT> LoadedPS2Font(const std::vector<uint32_t>& linkWords, uint32_t offset,
                                            const ByteArray& pool, std::string* err)
{
    // The quote in the name makes the error messages show whether names are escaped. Format 4 is
    // the PlayStation 2 one.
    auto font = std::make_unique<TemplateTSFT>("font\"1", 4);
    CaptureStreams capture;
    font->readInstanceData(fonts::Packet(fonts::FontBody(12, 0, linkWords, offset)));
    font->resolveLinks([](uint32_t) { return std::string("target"); });
    // This has to follow readInstanceData, because the place of the pixels in the pool is a field
    // of the record.
    font->readRawData(pool);
    *err = capture.err();
    return font;
}

// A glyph array whose glyphs have the given sizes and positions.
std::unique_ptr<Template> GlyphArray(const std::vector<fonts::Glyph>& glyphs)
{
    auto array = std::make_unique<TemplateTSGA>("glyphs", 4);
    array->readInstanceData(fonts::Packet(fonts::GlyphArrayBody(glyphs)));
    return array;
}

ByteArray CountingPool(size_t size)
{
    // The values repeat only after 256 bytes, so pixels copied from a slightly wrong offset do not
    // match.
    ByteArray pool(size);
    for (size_t i = 0; i < size; ++i)
        pool[i] = static_cast<uint8_t>(i * 7);
    return pool;
}

} // namespace

TEST(TemplateTSFT, PCFontsHoldTheirPixelWords)
{
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < 100; ++i)
        words.push_back(i * 0x01010101u);
    for (int format : {0, 1, 2, 3}) {
        TemplateTSFT font("font", format);
        CaptureStreams capture;
        font.readInstanceData(fonts::Packet(fonts::FontBody(12, 1, {LinkWord(5)}, 100, words)));
        EXPECT_EQ(capture.err(), "") << format;
        // The pixel words start at 1056, and 100 of them take 400 bytes, which makes 1456. The
        // last one is therefore at 1452.
        EXPECT_EQ(font.getMainSize(), 1456u) << format;
        ASSERT_EQ(font.pixelWordCount(), 100u);
        EXPECT_EQ(font.pixelWord(99), 99 * 0x01010101u);
        const auto& lastWord = FieldAs<FieldU32>(font, "pixel data [99]");
        EXPECT_EQ(lastWord.offsetFor(format), 1452);
        EXPECT_EQ(lastWord.orderFor(format), 267 + 100);
        EXPECT_EQ(lastWord.value(), 99 * 0x01010101u);
        EXPECT_EQ(FieldAs<FieldU32>(font, "pixel array size").value(), 100u);
        // The word at 1052 holds the array size in these formats and the raw data offset on the
        // PlayStation 2, so just one of the two fields has a place in the record.
        EXPECT_EQ(font.pixelDataOffset.currentOffset(), -1);
        EXPECT_TRUE(font.auxFields.empty());
        EXPECT_FALSE(font.hasRawData);

        struct Expected { const char* name; int32_t offset; };
        for (const Expected& e : {Expected{"padding", 8}, Expected{"font size", 14}, Expected{"font style", 16},
                                  Expected{"ascending height", 20}, Expected{"descending height", 22},
                                  Expected{"leading height", 24}, Expected{"leading width (unused)", 26},
                                  Expected{"TSGA link [0]", 28}, Expected{"TSGA link [255]", 1048},
                                  Expected{"pixel array size", 1052}, Expected{"pixel data [0]", 1056}}) {
            const Field* field = FindField(font, e.name);
            ASSERT_NE(field, nullptr) << e.name;
            EXPECT_EQ(field->offsetFor(format), e.offset) << e.name;
        }
        EXPECT_EQ(font.fontSize.value(), 12);
        EXPECT_EQ(FieldAs<FieldS16>(font, "leading width (unused)").value(), 4);
        EXPECT_EQ(font.glyphArrayLink(0).value(), LinkWord(5));
        // Comparing addresses shows that the accessor hands out the field of the record itself and
        // not a copy.
        EXPECT_EQ(&font.glyphArrayLink(255), FindField(font, "TSGA link [255]"));
        EXPECT_EQ(font.fontStyle.toString(), "bold");
    }
}

TEST(TemplateTSFT, PlayStation2FontsHaveARawOffsetAndNoArray)
{
    TemplateTSFT font("font", 4);
    EXPECT_FALSE(font.hasFixedWidthArray());
    EXPECT_TRUE(font.hasRawData);
    CaptureStreams capture;
    // The word at 1052 is an offset here; words after it are not pixels of the record.
    font.readInstanceData(fonts::Packet(fonts::FontBody(10, 2, {}, 100, {7, 7})));
    EXPECT_EQ(capture.err(), "");
    // The record ends right after the offset word at 1052. Had the 100 been taken for a count, the
    // size would be larger.
    EXPECT_EQ(font.getMainSize(), 1056u);
    EXPECT_EQ(font.pixelWordCount(), 0u);
    EXPECT_EQ(font.pixelDataOffset.value(), 100u);
    EXPECT_EQ(font.pixelDataOffset.currentOffset(), 1052);
    EXPECT_EQ(FieldAs<FieldU32>(font, "pixel array size").offsetFor(4), -1);
    ASSERT_EQ(font.auxFields.size(), 1u);
    EXPECT_EQ(font.auxFields[0]->name(), "pixel data (PS2)");
}

TEST(TemplateTSFT, SizeStyleName)
{
    struct Case { uint16_t size; uint32_t style; const char* expected; };
    // Styles 0, 1 and 2 have names; other values are printed as unsigned decimal numbers, up to
    // the largest.
    for (const Case& c : {Case{12, 0, "12-plain"}, Case{12, 1, "12-bold"}, Case{10, 2, "10-italic"},
                          Case{10, 7, "10-7"}, Case{0, 0xFFFFFFFF, "0-4294967295"}}) {
        TemplateTSFT font("font", 1);
        font.fontSize.value() = c.size;
        font.fontStyle.value() = c.style;
        EXPECT_EQ(font.getSizeStyleName(), c.expected);
    }
}

TEST(TemplateTSFT, PlayStation2PixelsRunFromTheirOffsetToTheEndOfTheRawData)
{
    // An offset of 900 in 1000 bytes leaves 100. From offset 10 of 30000 there are 29990 left,
    // which are cut to 20000. An offset equal to the pool size is already out of bounds, since no
    // pixel is left there.
    struct Case { const char* what; size_t poolSize; uint32_t offset; size_t kept; const char* err; };
    const Case cases[] = {
        {"100 bytes before the end", 1000, 900, 100, ""},
        {"at most 20000 bytes", 30000, 10, 20000, ""},
        {"at the end", 1000, 1000, 0, "Error: Raw pixel data offset for instance \"font\\\"1\" is out of bounds.\n"},
        {"past the end", 1000, 0xFFFFFFFF, 0,
         "Error: Raw pixel data offset for instance \"font\\\"1\" is out of bounds.\n"},
    };
    for (const Case& c : cases) {
        const ByteArray pool = CountingPool(c.poolSize);
        std::string err;
        auto font = LoadedPS2Font({}, c.offset, pool, &err);
        EXPECT_EQ(err, c.err) << c.what;
        const ByteArray pixels = BlobBytesOf(font->pixelDataPS2);
        ASSERT_EQ(pixels.size(), c.kept) << c.what;
        if (c.kept != 0) {
            EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), pool.begin() + c.offset)) << c.what;
            // The kept pixels are placed from 0 in the font's own raw data, wherever in the pool
            // they came from.
            EXPECT_EQ(font->pixelDataPS2.currentOffset(), 0) << c.what;
            EXPECT_EQ(font->getRawDataSize(), c.kept) << c.what;
        }
    }
}

TEST(TemplateTSFT, PlayStation2PixelsAreCutToWhatTheGlyphArraysUse)
{
    // Instances: 0 the font, 1 and 2 glyph arrays, 3 a font language. The font has 100 bytes of
    // pixels (from 900 of a 1000-byte pool).
    struct Case {
        const char* what;
        // A link counts if its low bit is set and it names a glyph array among the four instances.
        // 0x0100 names instance 1 without that bit; followed, it would need 656 pixels and exceed
        // the 100 bytes.
        std::vector<uint32_t> links;
        // Width and height are the second and third values of a glyph and its pixel position the
        // last. A glyph ends at position + width * height, and four pixels share a byte: 44 + 16 *
        // 16 = 300 pixels take 75 bytes. A part of a byte counts as a whole one, so 397 pixels
        // need 100 bytes and 401 need 101, one too many.
        std::vector<fonts::Glyph> glyphs1, glyphs2;
        // Whenever an error is reported the pixels stay at their full 100 bytes; only a size that
        // was found and fits cuts them.
        size_t kept;
        const char* err;
    };
    const std::string notDetermined =
        "Error: Could not determine pixel data size for instance \"font\\\"1\" from TSGA links.\n";
    const std::string exceeds = "Error: Computed pixel data size for instance \"font\\\"1\" exceeds blob allocation.\n";
    const Case cases[] = {
        {"glyphs end at pixel 300", {LinkWord(1)}, {{0, 16, 16, 0, 0, 44}, {0, 2, 2, 0, 0, 0}}, {}, 75, ""},
        {"the largest end of any glyph wins, zero-sized ones by their position",
         {LinkWord(1), LinkWord(2)}, {{0, 4, 4, 0, 0, 100}}, {{0, 0, 0, 0, 0, 397}, {0, 1, 1, 0, 0, 8}}, 100, ""},
        {"glyphs end at pixel 401", {LinkWord(1)}, {{0, 1, 1, 0, 0, 400}}, {}, 100, exceeds.c_str()},
        {"unused, out-of-range and non-glyph links are passed over",
         {0, LinkWord(3), LinkWord(4), 0x0100, LinkWord(2)}, {{0, 16, 16, 0, 0, 400}}, {{0, 2, 2, 0, 0, 0}}, 1, ""},
        {"no usable link", {0, LinkWord(3), LinkWord(9)}, {{0, 16, 16, 0, 0, 0}}, {}, 100, notDetermined.c_str()},
        {"linked glyphs that use no pixels", {LinkWord(2)}, {}, {}, 100, notDetermined.c_str()},
        // 0xFFFFFF80 + 256 wraps to 128 in 32 bits; the glyph really ends far past the pixels.
        {"a glyph near the top of the 32-bit range", {LinkWord(1)}, {{0, 16, 16, 0, 0, 0xFFFFFF80}}, {}, 100,
         exceeds.c_str()},
    };
    const ByteArray pool = CountingPool(1000);
    for (const Case& c : cases) {
        std::string err;
        auto font = LoadedPS2Font(c.links, 900, pool, &err);
        // Loading must be silent, so that a message captured further down can only come from the
        // sizing.
        ASSERT_EQ(err, "") << c.what;
        // The font moves into the vector below, which then owns it. This plain pointer stays valid
        // as long as the vector holds it.
        TemplateTSFT* fontView = font.get();
        std::vector<std::unique_ptr<Template>> instances;
        // The position in the vector is the index that links refer to, so the order of these four
        // calls matters.
        instances.push_back(std::move(font));
        instances.push_back(GlyphArray(c.glyphs1));
        instances.push_back(GlyphArray(c.glyphs2));
        instances.push_back(std::make_unique<TemplateTSFL>("language", 4));

        CaptureStreams capture;
        // Sizing needs the linked instances, so it can run only once the glyph arrays have been
        // read.
        fontView->resolveAgainstInstances(instances);
        EXPECT_EQ(capture.err(), c.err) << c.what;
        const ByteArray pixels = BlobBytesOf(fontView->pixelDataPS2);
        ASSERT_EQ(pixels.size(), c.kept) << c.what;
        // The reserved size has to shrink with the bytes, or it would no longer agree with the raw
        // data size.
        EXPECT_EQ(fontView->pixelDataPS2.reservedSize(), c.kept) << c.what;
        EXPECT_EQ(fontView->getRawDataSize(), c.kept) << c.what;
        // Bytes are dropped from the end only; the first one still comes from offset 900 of the
        // pool.
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), pool.begin() + 900)) << c.what;
    }
}

TEST(TemplateTSFT, OnlyReadPlayStation2FontsAreSizedAgainstTheirGlyphArrays)
{
    std::vector<std::unique_ptr<Template>> instances;
    instances.push_back(GlyphArray({{0, 16, 16, 0, 0, 0}}));

    // A PC font keeps its words; a placeholder was never read and has no pixels to size.
    TemplateTSFT pcFont("pc", 1);
    // The link leads to a real glyph array with 256 pixels in use, so only the format keeps this
    // font from being sized.
    pcFont.readInstanceData(fonts::Packet(fonts::FontBody(12, 0, {LinkWord(0)}, 1, {9})));
    pcFont.resolveLinks([](uint32_t) { return std::string("glyphs"); });
    TemplateTSFT placeholder("placeholder", 4);
    // A font that was read but has no usable link reports an error, as tested above. A placeholder
    // must stay silent instead.
    placeholder.isPlaceholder = true;

    CaptureStreams capture;
    pcFont.resolveAgainstInstances(instances);
    placeholder.resolveAgainstInstances(instances);
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(pcFont.pixelWordCount(), 1u);
    EXPECT_TRUE(pcFont.auxFields.empty());
}
