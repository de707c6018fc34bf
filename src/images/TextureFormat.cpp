#include "images/TextureFormat.h"

#include "templates/Record.h"

#include <array>

namespace {

constexpr IdRow textureFormatRows[] = {
    {0, 0, "ARGB4444"},  {1, 1, "RGB555"},     {2, 2, "ARGB1555"},      {3, 3, "I8"},
    {4, 4, "I1"},        {5, 5, "A8"},         {6, 6, "A4I4"},          {7, 7, "ARGB8888"},
    {8, 8, "RGB888"},    {9, 9, "S3C/DXT1"},   {10, 10, "RGB Bytes"},   {11, 11, "RGBA Bytes"},
    {12, 12, "RGB5551"}, {13, 13, "RGBA4444"}, {14, 14, "RGB565"},      {15, 15, "ABGR1555"},
    {16, 16, "RGB888 (PS2)"}, {17, 17, "ARGB8888 (PS2)"},
};
static_assert(std::size(textureFormatRows) == textureFormatCount);

// Bytes per pixel of each code, in eighths of a byte; DXT1 is counted by blocks instead.
constexpr std::array<uint64_t, textureFormatCount> eighthsPerPixel = {
    16, 16, 16, 8, 1, 8, 8, 32, 32, 0, 24, 32, 16, 16, 16, 16, 8, 8,
};

} // namespace

const ValueMaps& TextureFormatMaps()
{
    return SharedValueMaps<textureFormatRows>();
}

uint64_t TextureLevelByteCount(uint32_t code, uint64_t width, uint64_t height)
{
    if (code >= textureFormatCount)
        return 0;
    if (code == static_cast<uint32_t>(TextureFormat::DXT1))
        return (width + 3) / 4 * ((height + 3) / 4) * 8;
    // Whole bytes per pixel multiply exactly; the one-bit format rounds its last byte up.
    return (width * height * eighthsPerPixel[code] + 7) / 8;
}

namespace {

// Calls visit(level) for every level of the texture, level 0 first.
template <typename Visit>
void ForEachTextureLevel(uint32_t code, uint32_t width, uint32_t height, bool hasMipmaps, Visit visit)
{
    uint64_t byteCount = TextureLevelByteCount(code, width, height);
    if (byteCount == 0)
        return;
    visit(TextureLevel{width, height, byteCount});
    if (!hasMipmaps)
        return;
    const bool blocks = code == static_cast<uint32_t>(TextureFormat::DXT1);
    // A level 0 of 1 x 1 still gets one further level of 1 x 1.
    do {
        if (width > 1) {
            width /= 2;
            byteCount /= 2;
        }
        if (height > 1) {
            height /= 2;
            byteCount /= 2;
        }
        if (blocks)
            byteCount = TextureLevelByteCount(code, width, height);
        visit(TextureLevel{width, height, byteCount});
    } while (width > 1 || height > 1);
}

} // namespace

std::vector<TextureLevel> TextureLevels(uint32_t code, uint32_t width, uint32_t height, bool hasMipmaps)
{
    std::vector<TextureLevel> levels;
    ForEachTextureLevel(code, width, height, hasMipmaps, [&levels](const TextureLevel& level) { levels.push_back(level); });
    return levels;
}

uint64_t TexturePixelBytes(uint32_t code, uint32_t width, uint32_t height, bool hasMipmaps)
{
    uint64_t total = 0;
    ForEachTextureLevel(code, width, height, hasMipmaps, [&total](const TextureLevel& level) { total += level.byteCount; });
    return total;
}
