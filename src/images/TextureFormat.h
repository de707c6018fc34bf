// The eighteen pixel formats of textures: their codes and names, the byte count of one level of
// pixels, and the levels (level 0 and its mipmaps) that a texture's pixel data holds.
#pragma once

#include "support/IdMaps.h"

#include <cstdint>
#include <vector>

enum class TextureFormat : uint32_t {
    ARGB4444 = 0,
    RGB555 = 1,
    ARGB1555 = 2,
    I8 = 3,
    I1 = 4,
    A8 = 5,
    A4I4 = 6,
    ARGB8888 = 7,
    RGB888 = 8,
    DXT1 = 9,
    RGBBytes = 10,
    RGBABytes = 11,
    RGB5551 = 12,
    RGBA4444 = 13,
    RGB565 = 14,
    ABGR1555 = 15,
    RGB888PS2 = 16,
    ARGB8888PS2 = 17,
};

// Codes from 0 to textureFormatCount - 1 name a format.
inline constexpr uint32_t textureFormatCount = 18;

// The maps of a "compression format" field: id k has the code k.
const ValueMaps& TextureFormatMaps();

// The codes whose pixels are indexes into a 256-colour palette.
constexpr bool IsPaletteFormat(uint32_t code)
{
    return code == static_cast<uint32_t>(TextureFormat::RGB888PS2) ||
           code == static_cast<uint32_t>(TextureFormat::ARGB8888PS2);
}

// Bytes of one level of width x height pixels in the format; 0 for a code that names none.
uint64_t TextureLevelByteCount(uint32_t code, uint64_t width, uint64_t height);

struct TextureLevel {
    uint32_t width;
    uint32_t height;
    uint64_t byteCount;
};

// The levels one after the other: level 0, then, with mipmaps, each level halving every side
// above 1 until a level of 1 x 1. A DXT1 level takes its own block count; any other level takes
// the previous level's count halved once per halved side. No levels when level 0 has no bytes.
std::vector<TextureLevel> TextureLevels(uint32_t code, uint32_t width, uint32_t height, bool hasMipmaps);
// The bytes of all those levels together.
uint64_t TexturePixelBytes(uint32_t code, uint32_t width, uint32_t height, bool hasMipmaps);
