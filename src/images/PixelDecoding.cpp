/*
 * Checks the format code, the byte count and, for palette formats, the palette before any pixel is
 * read, then picks a decoder by format. Formats whose pixels stand alone go one at a time through
 * From16, From8 or FromBytes, while I1, the palette formats and DXT1 have decoders that walk the
 * whole level. Most decoders append pixels in row order; DXT1 sizes the output first and stores
 * texels by position. The decoders do no bounds checks of their own, so they must run after the
 * checks in decodePixels.
 */
#include "images/PixelDecoding.h"

#include "images/TemplateTXMP.h"
#include "images/TextureFormat.h"
#include "support/Format.h"
#include "support/Messages.h"

#include <array>

namespace {

using Rgba = std::array<uint8_t, 4>;

// Repeating the top bits in the low ones stretches the range to exactly 0 to 255: 31 gives 248 | 7
// = 255 and 16 gives 128 | 4 = 132. A plain shift would stop at 248, so white would come out grey.
constexpr uint8_t Widen5(uint32_t x) { return static_cast<uint8_t>((x << 3) | (x >> 2)); }
constexpr uint8_t Widen6(uint32_t x) { return static_cast<uint8_t>((x << 2) | (x >> 4)); }
// 17 is 0x11, so the multiplication repeats the digit: 0xA becomes 0xAA.
constexpr uint8_t Widen4(uint32_t x) { return static_cast<uint8_t>(x * 17); }
constexpr uint8_t Widen1(uint32_t x) { return x != 0 ? 255 : 0; }

// Bits first to first - count + 1 of the value, first the most significant.
constexpr uint32_t Bits(uint32_t v, uint32_t first, uint32_t count) { return (v >> (first - count + 1)) & ((1u << count) - 1); }

// The pixels of a format of 16-bit little-endian values.
Rgba From16(TextureFormat format, uint32_t v)
{
    // Each case returns red, green, blue, alpha, whatever the stored order. For RGB565 the value
    // 0x07E0 has green (v >> 5) & 63 = 63, which widens to 255, and red and blue 0.
    switch (format) {
    case TextureFormat::ARGB4444:
        return {Widen4(Bits(v, 11, 4)), Widen4(Bits(v, 7, 4)), Widen4(Bits(v, 3, 4)), Widen4(Bits(v, 15, 4))};
    case TextureFormat::RGB555:
        return {Widen5(Bits(v, 14, 5)), Widen5(Bits(v, 9, 5)), Widen5(Bits(v, 4, 5)), 255};
    case TextureFormat::ARGB1555:
        return {Widen5(Bits(v, 14, 5)), Widen5(Bits(v, 9, 5)), Widen5(Bits(v, 4, 5)), Widen1(Bits(v, 15, 1))};
    case TextureFormat::RGB5551:
        return {Widen5(Bits(v, 15, 5)), Widen5(Bits(v, 10, 5)), Widen5(Bits(v, 5, 5)), Widen1(Bits(v, 0, 1))};
    case TextureFormat::RGBA4444:
        return {Widen4(Bits(v, 15, 4)), Widen4(Bits(v, 11, 4)), Widen4(Bits(v, 7, 4)), Widen4(Bits(v, 3, 4))};
    case TextureFormat::RGB565:
        return {Widen5(Bits(v, 15, 5)), Widen6(Bits(v, 10, 6)), Widen5(Bits(v, 4, 5)), 255};
    // Red sits in the low five bits here and blue in the high ones, the reverse of ARGB1555.
    case TextureFormat::ABGR1555:
        return {Widen5(Bits(v, 4, 5)), Widen5(Bits(v, 9, 5)), Widen5(Bits(v, 14, 5)), Widen1(Bits(v, 15, 1))};
    default:
        return {};
    }
}

// The pixels of a format of single bytes (the palette formats aside).
Rgba From8(TextureFormat format, uint8_t b)
{
    switch (format) {
    case TextureFormat::I8:
        return {b, b, b, 255};
    case TextureFormat::A8:
        return {255, 255, 255, b};
    // The high nibble is alpha and the low one the grey level: 0xF8 gives grey 136 at alpha 255.
    case TextureFormat::A4I4: {
        const uint8_t intensity = Widen4(b & 0xF);
        return {intensity, intensity, intensity, Widen4(b >> 4)};
    }
    default:
        return {};
    }
}

// Pixels of 3 or 4 bytes, stored blue, green, red and, with 4, alpha or an ignored byte.
Rgba FromBytes(TextureFormat format, const uint8_t* p)
{
    // The fourth byte is read only for the formats that keep it; an unconditional read would run
    // past the last pixel of a 3-byte format.
    const bool keepsAlpha = format == TextureFormat::ARGB8888 || format == TextureFormat::RGBABytes;
    return {p[2], p[1], p[0], keepsAlpha ? p[3] : uint8_t{255}};
}

void Append(ByteArray& out, const Rgba& pixel)
{
    out.insert(out.end(), pixel.begin(), pixel.end());
}

// Within every group of 32 palette entries, 8-15 and 16-23 trade places.
constexpr uint32_t SwizzledPaletteIndex(uint32_t index)
{
    // 8 to 23 are the values whose bits 3 and 4 differ, so flipping both bits swaps the two
    // groups: 8 becomes 16 and 23 becomes 15.
    const uint32_t low = index & 0x1F;
    return low >= 8 && low <= 23 ? index ^ 0x18 : index;
}

void DecodePalette(ByteArray& out, ByteView indexes, uint64_t n, ByteView palette, bool withAlpha)
{
    for (uint64_t i = 0; i < n; ++i) {
        const uint8_t* entry = palette.data() + 4 * SwizzledPaletteIndex(indexes[static_cast<size_t>(i)]);
        // Stored alpha counts 128 as opaque: 64 becomes 128 and 127 becomes 254. From 128 on the
        // result is held at 255, because doubling would no longer fit a byte.
        const uint8_t alpha = !withAlpha ? 255 : entry[3] >= 128 ? 255 : static_cast<uint8_t>(entry[3] * 2);
        Append(out, {entry[0], entry[1], entry[2], alpha});
    }
}

// One continuous bit stream, the most significant bit of each byte first.
void DecodeI1(ByteArray& out, ByteView bits, uint64_t n)
{
    // Rows are not padded to whole bytes: at width 10 the second row starts with pixel 10, which
    // is bit 5 of byte 1.
    for (uint64_t j = 0; j < n; ++j) {
        const uint8_t value = (bits[static_cast<size_t>(j / 8)] >> (7 - j % 8)) & 1 ? 255 : 0;
        Append(out, {value, value, value, 255});
    }
}

Rgba From565(uint32_t c)
{
    return From16(TextureFormat::RGB565, c);
}

// BC1 blocks of 4 x 4 texels, row of blocks by row of blocks; texels past the image's edges are
// dropped.
void DecodeDXT1(ByteArray& out, ByteView blocks, uint32_t width, uint32_t height)
{
    // A block covers four rows at once, so its texels cannot be appended in order; the output gets
    // its full size first.
    out.assign(uint64_t{width} * height * 4, 0);
    // Rounding up keeps the partly filled blocks at the right and bottom edges: a width of 5 takes
    // 2 block columns.
    const uint32_t blockColumns = (width + 3) / 4;
    const uint32_t blockRows = (height + 3) / 4;
    const uint8_t* block = blocks.data();
    for (uint32_t by = 0; by < blockRows; ++by)
        for (uint32_t bx = 0; bx < blockColumns; ++bx, block += 8) {
            const uint32_t c0 = block[0] | (block[1] << 8);
            const uint32_t c1 = block[2] | (block[3] << 8);
            const uint32_t indexWord = block[4] | (block[5] << 8) | (block[6] << 16) | (uint32_t{block[7]} << 24);
            std::array<Rgba, 4> colours{From565(c0), From565(c1), Rgba{}, Rgba{}};
            for (size_t k = 0; k < 3; ++k) {
                const uint32_t a = colours[0][k], b = colours[1][k];
                // The order of the raw 16-bit end colours selects the mode. With c0 > c1 the block
                // has two blends between them; otherwise it has one midpoint, and entry 3 keeps
                // its zeros and becomes transparent black.
                if (c0 > c1) {
                    // Adding 1 before the division rounds to the nearest value: a = 0 and b = 2
                    // give 1 rather than 0.
                    colours[2][k] = static_cast<uint8_t>((2 * a + b + 1) / 3);
                    colours[3][k] = static_cast<uint8_t>((a + 2 * b + 1) / 3);
                } else {
                    colours[2][k] = static_cast<uint8_t>((a + b) / 2);
                }
            }
            colours[2][3] = 255;
            colours[3][3] = c0 > c1 ? 255 : 0;
            for (uint32_t y = 0; y < 4; ++y)
                for (uint32_t x = 0; x < 4; ++x) {
                    const uint32_t px = 4 * bx + x, py = 4 * by + y;
                    if (px >= width || py >= height)
                        continue;
                    // Each texel has a 2-bit index, the first texel in the lowest bits: x = 1, y =
                    // 2 uses bits 18 and 19.
                    const Rgba& colour = colours[(indexWord >> (2 * (4 * y + x))) & 3];
                    std::copy(colour.begin(), colour.end(), out.begin() + static_cast<ptrdiff_t>((uint64_t{py} * width + px) * 4));
                }
        }
}

} // namespace

ByteArray decodePixels(const TemplateTXMP& texture, ByteView pixels, uint16_t width, uint16_t height, uint32_t code)
{
    // The range check comes first because the size lookup and the cast to TextureFormat both take
    // the code as it is.
    if (code >= textureFormatCount) {
        ReportError(txt::format("Unknown texture format {} found for instance {}.", code, Quote(texture.instanceName)));
        return {};
    }
    const uint64_t required = TextureLevelByteCount(code, width, height);
    if (pixels.size() < required) {
        ReportError(txt::format("Pixel data too small for instance {}: expected {} bytes, got {}.",
                                Quote(texture.instanceName), required, pixels.size()));
        return {};
    }
    const ByteView palette = texture.paletteData.value();
    if (IsPaletteFormat(code) && palette.size() < TemplateTXMP::paletteSize) {
        ReportError("Palette data missing or too small for instance " + Quote(texture.instanceName) + ".");
        return {};
    }

    // The size check above leaves every read below inside the level's bytes.
    const uint64_t n = uint64_t{width} * height;
    const auto format = static_cast<TextureFormat>(code);
    ByteArray out;
    out.reserve(static_cast<size_t>(n * 4));
    switch (format) {
    case TextureFormat::ARGB4444:
    case TextureFormat::RGB555:
    case TextureFormat::ARGB1555:
    case TextureFormat::RGB5551:
    case TextureFormat::RGBA4444:
    case TextureFormat::RGB565:
    case TextureFormat::ABGR1555:
        for (uint64_t i = 0; i < n; ++i) {
            const uint8_t* p = pixels.data() + 2 * i;
            Append(out, From16(format, p[0] | (p[1] << 8)));
        }
        break;
    case TextureFormat::I8:
    case TextureFormat::A8:
    case TextureFormat::A4I4:
        for (uint64_t i = 0; i < n; ++i)
            Append(out, From8(format, pixels[static_cast<size_t>(i)]));
        break;
    case TextureFormat::I1:
        DecodeI1(out, pixels, n);
        break;
    case TextureFormat::ARGB8888:
    case TextureFormat::RGB888:
    case TextureFormat::RGBABytes:
        // RGB888 steps by 4 bytes like the others here, although its fourth byte is ignored;
        // RGBBytes below is packed at 3.
        for (uint64_t i = 0; i < n; ++i)
            Append(out, FromBytes(format, pixels.data() + 4 * i));
        break;
    case TextureFormat::RGBBytes:
        for (uint64_t i = 0; i < n; ++i)
            Append(out, FromBytes(format, pixels.data() + 3 * i));
        break;
    case TextureFormat::DXT1:
        DecodeDXT1(out, pixels, width, height);
        break;
    // Both formats look up the same palette layout, but RGB888PS2 gets alpha 255 whatever the
    // palette entry holds.
    case TextureFormat::RGB888PS2:
    case TextureFormat::ARGB8888PS2:
        DecodePalette(out, pixels, n, palette, format == TextureFormat::ARGB8888PS2);
        break;
    }
    return out;
}
