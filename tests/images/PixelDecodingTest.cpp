// Decoding one level of each pixel format to RGBA, and the enlarged RGBA of a texture.
#include "images/PixelDecoding.h"

#include "images/TemplateTXMP.h"
#include "images/TextureFormat.h"
#include "support/CaptureStreams.h"
#include "fixtures/TemplateFields.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Rgba = std::array<uint8_t, 4>;

// The decoder takes the format as a plain number, so that a code outside the enumeration, such as
// 18 below, can be passed as well.
constexpr uint32_t Code(TextureFormat format) { return static_cast<uint32_t>(format); }

// Palette entry e holds red e, green 255 - e and blue 7, so a decoded pixel tells which entry it
// came from; entries 0, 1 and 2 carry the alphas 128, 64 and 127, every other entry 200.
ByteArray TellingPalette()
{
    ByteArray palette(TemplateTXMP::paletteSize);
    for (size_t e = 0; e < 256; ++e) {
        palette[4 * e] = static_cast<uint8_t>(e);
        palette[4 * e + 1] = static_cast<uint8_t>(255 - e);
        palette[4 * e + 2] = 7;
        palette[4 * e + 3] = 200;
    }
    // These alphas sit around the point where doubling stops: 64 becomes 128, 127 becomes 254, and
    // 128 as well as the common 200 become 255. Entry 0 is 128 so that the first value past the
    // limit is covered.
    palette[3] = 128;
    palette[7] = 64;
    palette[11] = 127;
    return palette;
}

Rgba Pixel(const ByteArray& rgba, size_t i)
{
    // The checked access throws when a probe lies past the end of the result instead of reading
    // foreign memory.
    return {rgba.at(4 * i), rgba.at(4 * i + 1), rgba.at(4 * i + 2), rgba.at(4 * i + 3)};
}

} // namespace

TEST(PixelDecoding, EveryFormatAndEdgeCase)
{
    // One row describes one call of the decoder. A refused level is written as pixelCount 0 with
    // its message, and an empty level as 0 with no message, so the two can be told apart only by
    // err.
    struct Case {
        const char* label;
        uint32_t code;
        uint16_t width, height;
        ByteArray bytes;
        size_t paletteSize; // bytes of the texture's palette view
        size_t pixelCount;  // of the result; 0 = refused or empty
        std::vector<std::pair<size_t, Rgba>> probes;
        std::string err;
    };
    const std::string q = "\"TXMPtest\"";
    // Two-byte pixels are read low byte first: {0x34, 0x12} is 0x1234, which as ARGB4444 gives
    // alpha 1, red 2, green 3 and blue 4, each nibble times 17, hence 0x11 to 0x44. Five-bit
    // channels widen 1 to 8 and 31 to 255, while the six-bit green of RGB565 widens 1 to 4.
    // One-bit pixels run on across rows without padding, so 3 x 3 needs 9 bits, or 2 bytes. For
    // DXT1, 5 x 5 rounds up to 2 x 2 blocks of 8 bytes, which makes 32.
    const Case cases[] = {
        {"ARGB4444 alpha and blue nibbles full", Code(TextureFormat::ARGB4444), 1, 1, {0x0F, 0xF0}, 0, 1,
         {{0, {0, 0, 255, 255}}}, ""},
        {"ARGB4444 red nibble alone", Code(TextureFormat::ARGB4444), 1, 1, {0x00, 0x0F}, 0, 1, {{0, {255, 0, 0, 0}}},
         ""},
        {"ARGB4444 channel order", Code(TextureFormat::ARGB4444), 1, 1, {0x34, 0x12}, 0, 1,
         {{0, {0x22, 0x33, 0x44, 0x11}}}, ""},
        {"RGB555 white", Code(TextureFormat::RGB555), 1, 1, {0xFF, 0x7F}, 0, 1, {{0, {255, 255, 255, 255}}}, ""},
        {"RGB555 ones widen to 8", Code(TextureFormat::RGB555), 1, 1, {0x21, 0x04}, 0, 1, {{0, {8, 8, 8, 255}}}, ""},
        {"ARGB1555 opaque blue, then clear alpha", Code(TextureFormat::ARGB1555), 2, 1, {0x1F, 0x80, 0x1F, 0x00}, 0,
         2, {{0, {0, 0, 255, 255}}, {1, {0, 0, 255, 0}}}, ""},
        {"I8", Code(TextureFormat::I8), 1, 1, {0x5A}, 0, 1, {{0, {0x5A, 0x5A, 0x5A, 255}}}, ""},
        {"I1 of 3 x 3 takes 2 bytes; the ninth pixel is the top bit of the second",
         Code(TextureFormat::I1), 3, 3, {0x81, 0x80}, 0, 9,
         {{0, {255, 255, 255, 255}}, {1, {0, 0, 0, 255}}, {7, {255, 255, 255, 255}}, {8, {255, 255, 255, 255}}}, ""},
        {"I1 of 3 x 3 with 1 byte", Code(TextureFormat::I1), 3, 3, {0xFF}, 0, 0, {},
         "Error: Pixel data too small for instance " + q + ": expected 2 bytes, got 1.\n"},
        {"A8", Code(TextureFormat::A8), 1, 1, {0x5A}, 0, 1, {{0, {255, 255, 255, 0x5A}}}, ""},
        {"A4I4", Code(TextureFormat::A4I4), 1, 1, {0x2C}, 0, 1, {{0, {204, 204, 204, 34}}}, ""},
        {"ARGB8888", Code(TextureFormat::ARGB8888), 1, 1, {1, 2, 3, 4}, 0, 1, {{0, {3, 2, 1, 4}}}, ""},
        {"RGB888 ignores its fourth byte", Code(TextureFormat::RGB888), 1, 1, {1, 2, 3, 4}, 0, 1,
         {{0, {3, 2, 1, 255}}}, ""},
        {"RGB Bytes", Code(TextureFormat::RGBBytes), 1, 1, {10, 20, 30}, 0, 1, {{0, {30, 20, 10, 255}}}, ""},
        {"RGB Bytes with bytes past the level", Code(TextureFormat::RGBBytes), 1, 1, {10, 20, 30, 40, 50}, 0, 1,
         {{0, {30, 20, 10, 255}}}, ""},
        {"RGBA Bytes", Code(TextureFormat::RGBABytes), 1, 1, {1, 2, 3, 4}, 0, 1, {{0, {3, 2, 1, 4}}}, ""},
        {"RGB5551", Code(TextureFormat::RGB5551), 2, 1, {0x01, 0xF8, 0x3E, 0x00}, 0, 2,
         {{0, {255, 0, 0, 255}}, {1, {0, 0, 255, 0}}}, ""},
        {"RGBA4444", Code(TextureFormat::RGBA4444), 1, 1, {0x34, 0x12}, 0, 1, {{0, {0x11, 0x22, 0x33, 0x44}}}, ""},
        {"RGB565 green takes six bits", Code(TextureFormat::RGB565), 2, 1, {0xE0, 0x07, 0x20, 0x00}, 0, 2,
         {{0, {0, 255, 0, 255}}, {1, {0, 4, 0, 255}}}, ""},
        {"ABGR1555 keeps red in its low bits", Code(TextureFormat::ABGR1555), 1, 1, {0x1F, 0x80}, 0, 1,
         {{0, {255, 0, 0, 255}}}, ""},
        // Block 0: c0 red above c1 blue, four colours on its top row. Block 1: c0 = c1 green, so
        // index 3 is transparent black; its texels past column 4 are dropped. Blocks 2 and 3 are
        // black.
        {"S3C/DXT1 of 5 x 5 in 4 blocks", Code(TextureFormat::DXT1), 5, 5,
         {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00, 0xE0, 0x07, 0xE0, 0x07, 0x03, 0x02, 0x00, 0x00,
          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0, 25,
         {{0, {255, 0, 0, 255}},
          {1, {0, 0, 255, 255}},
          {2, {170, 0, 85, 255}},
          {3, {85, 0, 170, 255}},
          {4, {0, 0, 0, 0}},
          {5, {255, 0, 0, 255}},
          {9, {0, 255, 0, 255}},
          {20, {0, 0, 0, 255}},
          {24, {0, 0, 0, 255}}},
         ""},
        {"S3C/DXT1 of 5 x 5 one byte short", Code(TextureFormat::DXT1), 5, 5, ByteArray(31, 0), 0, 0, {},
         "Error: Pixel data too small for instance " + q + ": expected 32 bytes, got 31.\n"},
        {"palette indexes trade places within groups of 32", Code(TextureFormat::RGB888PS2), 5, 1,
         {8, 20, 40, 7, 31}, 1024, 5,
         {{0, {16, 239, 7, 255}}, {1, {12, 243, 7, 255}}, {2, {48, 207, 7, 255}}, {3, {7, 248, 7, 255}},
          {4, {31, 224, 7, 255}}},
         ""},
        {"ARGB8888 (PS2) doubles alphas below 128", Code(TextureFormat::ARGB8888PS2), 4, 1, {0, 1, 2, 3}, 1024, 4,
         {{0, {0, 255, 7, 255}}, {1, {1, 254, 7, 128}}, {2, {2, 253, 7, 254}}, {3, {3, 252, 7, 255}}}, ""},
        {"RGB888 (PS2) with a palette of 1023 bytes", Code(TextureFormat::RGB888PS2), 1, 1, {0}, 1023, 0, {},
         "Error: Palette data missing or too small for instance " + q + ".\n"},
        {"ARGB8888 (PS2) with a palette of 1023 bytes", Code(TextureFormat::ARGB8888PS2), 1, 1, {0}, 1023, 0, {},
         "Error: Palette data missing or too small for instance " + q + ".\n"},
        {"the size is checked before the palette", Code(TextureFormat::RGB888PS2), 2, 1, {0}, 0, 0, {},
         "Error: Pixel data too small for instance " + q + ": expected 2 bytes, got 1.\n"},
        {"code 18", 18, 1, 1, {0, 0, 0, 0}, 0, 0, {}, "Error: Unknown texture format 18 found for instance " + q + ".\n"},
        {"a side of 0", Code(TextureFormat::ARGB8888), 0, 7, {}, 0, 0, {}, ""},
        {"a side of 0 still needs a palette", Code(TextureFormat::RGB888PS2), 3, 0, {}, 0, 0, {},
         "Error: Palette data missing or too small for instance " + q + ".\n"},
    };
    // Each texture below holds only a view into this array, so it has to outlive the loop. In the
    // index case, positions 8 to 15 and 16 to 23 of every 32 entries change places: 8 reads entry
    // 16, 20 reads 12 and 40 reads 48, while 7 and 31 stay. Red repeats the entry number, so the
    // expected colours show this directly.
    const ByteArray palette = TellingPalette();
    for (const Case& c : cases) {
        TemplateTXMP texture("TXMPtest", 4);
        // Cutting the view rather than the palette gives the short cases their 1023 bytes, and an
        // empty view for formats that need no palette.
        texture.paletteData.value() = ByteView(palette).first(c.paletteSize);
        CaptureStreams capture;
        // Size and format are passed as arguments and the texture's own fields are left alone; the
        // texture supplies its name for messages and its palette.
        const ByteArray rgba = decodePixels(texture, c.bytes, c.width, c.height, c.code);
        EXPECT_EQ(capture.err(), c.err) << c.label;
        // The size is asserted before the probes are read. A mismatch ends the whole test, which
        // is why the message is compared first: it then appears in the same failure.
        ASSERT_EQ(rgba.size(), c.pixelCount * 4) << c.label;
        for (const auto& [i, expected] : c.probes)
            EXPECT_EQ(Pixel(rgba, i), expected) << c.label << ", pixel " << i;
    }
}

TEST(PixelDecoding, ScaledRGBARepeatsEveryPixelAcrossAndDown)
{
    TemplateTXMP texture("TXMPpair", 1);
    texture.width.value() = 2;
    texture.height.value() = 1;
    texture.compressionFormat.value() = Code(TextureFormat::RGBBytes);
    // The bytes are stored blue, green, red, so {1, 2, 3} decodes to red 3, green 2, blue 1, as in
    // a below.
    texture.pixelData.assign({1, 2, 3, 4, 5, 6});
    const ByteArray a = {3, 2, 1, 255}, b = {6, 5, 4, 255};

    // Across, each pixel is repeated before the next one begins, giving a a a b b b. Repeating the
    // whole row a b would have the same size but the wrong picture.
    ByteArray row;
    for (const ByteArray* pixel : {&a, &a, &a, &b, &b, &b})
        row.insert(row.end(), pixel->begin(), pixel->end());
    // Down, the finished row of 6 pixels, or 24 bytes, is repeated three times, for 72 bytes in
    // all.
    ByteArray threeTimes;
    for (int y = 0; y < 3; ++y)
        threeTimes.insert(threeTimes.end(), row.begin(), row.end());
    ByteArray unchanged = a;
    unchanged.insert(unchanged.end(), b.begin(), b.end());

    CaptureStreams capture;
    EXPECT_EQ(texture.getScaledRGBA(3), threeTimes); // 6 x 3 pixels
    EXPECT_EQ(texture.getScaledRGBA(1), unchanged);
    // A factor of 0 behaves like 1 and gives the picture at its own size, not an empty result.
    EXPECT_EQ(texture.getScaledRGBA(0), unchanged);
    EXPECT_EQ(capture.err(), "");
}

TEST(PixelDecoding, AnEnlargementBeyondWhatMemoryCanAddressIsRefused)
{
    // One pixel enlarged 2^31 - 1 times would take about 2^64 bytes; the size is checked before
    // anything is reserved.
    TemplateTXMP texture("TXMPdot", 1);
    texture.width.value() = 1;
    texture.height.value() = 1;
    texture.compressionFormat.value() = Code(TextureFormat::I8);
    texture.pixelData.assign({9});
    CaptureStreams capture;
    // The exact size is 4 x (2^31 - 1)^2 = 2^64 - 2^34 + 4 bytes. That still fits an unsigned
    // 64-bit number, so looking for wrap-around alone would not catch it; the limit has to be a
    // lower one.
    EXPECT_TRUE(texture.getScaledRGBA(std::numeric_limits<int32_t>::max()).empty());
    EXPECT_EQ(capture.err(), "Error: Image of instance \"TXMPdot\" enlarged 2147483647 times would be too large to "
                             "hold.\n");
}

TEST(PixelDecoding, ScaledRGBAOfATextureWithoutPixelsOrWithTooFew)
{
    TemplateTXMP texture("TXMPnone", 3);
    texture.width.value() = 2;
    texture.height.value() = 2;
    texture.compressionFormat.value() = Code(TextureFormat::ARGB8888);
    {
        // The inner scope ends this capture before the second one starts, so each message is
        // compared on its own.
        CaptureStreams capture;
        EXPECT_TRUE(texture.getScaledRGBA(2).empty());
        // Having no bytes at all is reported differently from having too few: this message comes
        // instead of "expected 16 bytes, got 0".
        EXPECT_EQ(capture.err(), "Error: No pixel data found for instance \"TXMPnone\".\n");
    }
    // The decoder's own message is the only one.
    texture.pixelData.assign(ByteArray(15, 0));
    // One byte short of 2 x 2 x 4 = 16 makes the decoder refuse. The enlargement passes the
    // failure on as an empty result without adding a line.
    CaptureStreams capture;
    EXPECT_TRUE(texture.getScaledRGBA(2).empty());
    EXPECT_EQ(capture.err(), "Error: Pixel data too small for instance \"TXMPnone\": expected 16 bytes, got 15.\n");
}
