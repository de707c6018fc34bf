#include "images/TemplateTXMP.h"

#include "images/PixelDecoding.h"
#include "images/TextureFormat.h"
#include "support/Format.h"
#include "support/Messages.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kPC10 = 1;
constexpr int kPlayStation2 = 4;

constexpr int32_t hasMipmapsFlag = 0;

constexpr IdRow formatFlagRows[] = {
    {0, 0x1, "has mipmaps"},
    {1, 0x2, "trilinear candidate"},
    {2, 0x4, "horiz. clamp"},
    {3, 0x8, "vert. clamp"},
    {4, 0x10, "pixel type (unused)"},
    {5, 0x20, "offscreen only"},
    {6, 0x40, "animation type: pingpong"},
    {7, 0x80, "animation type: random order"},
    {8, 0x100, "animation type: random start"},
    {9, 0x200, "has envmap"},
    {10, 0x400, "additive blending"},
    {11, 0x800, "self-illuminant"},
    {12, 0x1000, "little-endian"},
    {13, 0x2000, "prepared (runtime)"},
    {14, 0x4000, "animation type: none"},
    {15, 0x8000, "special effect: phase shield"},
    {16, 0x10000, "special effect: phase cloak"},
    {17, 0x20000, "special effect: boss shield"},
};

const IdValueMap& FormatFlagValues()
{
    static const IdValueMap values = MakeIdValueMap(formatFlagRows);
    return values;
}

const IdNameMap& FormatFlagNames()
{
    static const IdNameMap names = MakeIdNameMap(formatFlagRows);
    return names;
}

// Orders in formatVersion order: WinA6, PC1.0, MacB4, PC1.1, PS2.
constexpr FieldOrders PS2Only(int32_t n) { return {-1, -1, -1, -1, n}; }
constexpr FieldOrders ExceptPC(int32_t n) { return {-1, -1, n, n, n}; }

} // namespace

// 172 bytes in Windows alpha 6 and PC 1.0; the Mac and PC 1.1 records add the material type
// (176 bytes), the PlayStation 2 record also the palette index (180 bytes).
TemplateTXMP::TemplateTXMP(std::string instanceName_, int formatVersion_)
    : Template("TXMP", std::move(instanceName_), formatVersion_),
      nameUnused("name (unused)", 2, true, false, std::string(), std::string(), 128),
      formatFlags("texture format flags", 3, true, true, 0u, 0u, &FormatFlagValues(), &FormatFlagNames()),
      width("width", 4, true, true, 0, 0),
      height("height", 5, true, true, 0, 0),
      paletteIndex("palette index (PS2)", PS2Only(6), true, true, 0u, 0u),
      compressionFormat("compression format", 7, true, true, 0u, 0u, &TextureFormatValues(), &TextureFormatNames()),
      animation("TXAN link", 8, true, true, 0u, 0u, 0u),
      envmap("envmap", 9, true, true, 0u, 0u, 0u),
      rawOffset("pixel data offset (raw)", 10, true, true, 0u, 0u),
      sepOffset("pixel data offset (sep)", 11, true, true, 0u, 0u),
      materialType("material type (runtime)", ExceptPC(12), true, false, ByteArray{}, ByteArray{}, 4),
      openGLName("OpenGL name (runtime)", 13, false, false, 0u, 0u),
      openGLFlags("padding/OpenGL flags (runtime)", 14, false, false, 0u, 0u),
      pixelData("pixel data", 1, true, true, ByteArray{}, ByteArray{}, 0),
      paletteData("palette data (PS2)", -1, true, true, ByteView{}, ByteView{})
{
    mainFields.reserve(mainFields.size() + 13);
    mainFields.insert(mainFields.end(), {&nameUnused, &formatFlags, &width, &height, &paletteIndex,
                                         &compressionFormat, &animation, &envmap, &rawOffset, &sepOffset,
                                         &materialType, &openGLName, &openGLFlags});
    auxFields.push_back(&pixelData);
    hasLinks = true;
    hasRawData = true;
    certified = true;
    hasPaletteData = formatVersion == kPlayStation2;
}

TemplateTXMP::~TemplateTXMP() = default;

bool TemplateTXMP::hasMipmaps() const
{
    return formatFlags.testFlag(hasMipmapsFlag);
}

void TemplateTXMP::sizeAuxFields()
{
    const uint32_t w = width.value();
    const uint32_t h = height.value();
    if (w > maxSide || h > maxSide) {
        ReportError(txt::format("Texture dimensions for instance {} ({}x{}) exceed the maximum supported size of "
                                "{}x{}.",
                                Quote(instanceName), w, h, maxSide, maxSide));
        return;
    }
    const uint32_t code = compressionFormat.value();
    if (code >= textureFormatCount) {
        ReportError("Unrecognized texture format!");
        return;
    }
    uint64_t total = 0;
    for (const TextureLevel& level : TextureLevels(code, w, h, hasMipmaps()))
        total += level.byteCount;
    if (total == 0)
        return;
    // The blob caps what it holds, with its warning.
    pixelData.setReservedSize(static_cast<uint32_t>(std::min<uint64_t>(total, std::numeric_limits<uint32_t>::max())));
    auxSize = pixelData.reservedSize();
}

uint64_t TemplateTXMP::getRawDataOffset()
{
    return rawOffset.value() != 0 ? rawOffset.value() : sepOffset.value();
}

uint64_t TemplateTXMP::getAuxDataOffset()
{
    return getRawDataOffset();
}

bool TemplateTXMP::isRawDataInSep()
{
    return rawOffset.value() == 0;
}

void TemplateTXMP::readPaletteData(ByteView palette)
{
    const uint64_t start = uint64_t{paletteIndex.value()} * paletteSize;
    if (start + paletteSize > palette.size()) {
        ReportError("Palette data offset for instance " + Quote(instanceName) + " is out of bounds.");
        return;
    }
    paletteData.value() = palette.subspan(static_cast<size_t>(start), paletteSize);
}

bool TemplateTXMP::convertToFormat(int targetFormat)
{
    if (targetFormat == targetFormatVersion || targetFormat == 0)
        return true;
    if (targetFormat == kPlayStation2) {
        ReportAdvisory("Texture conversion to PS2 format not supported at this time.");
        return false;
    }
    if (targetFormat == 2 || targetFormat == 3) {
        ReportAdvisory("Texture conversion to Mac format not supported at this time.");
        return false;
    }
    if (targetFormat == kPC10) {
        if (formatVersion == 2 || formatVersion == 3) {
            // Pixels that already lie in the raw file keep their offset; only those in the
            // separate file move over to it.
            if (rawOffset.value() == 0)
                rawOffset.value() = sepOffset.value();
            sepOffset.value() = 0;
        } else if (formatVersion == kPlayStation2) {
            uint32_t newCode = 0;
            if (compressionFormat.value() == static_cast<uint32_t>(TextureFormat::RGB888PS2)) {
                newCode = static_cast<uint32_t>(TextureFormat::RGB888);
            } else if (compressionFormat.value() == static_cast<uint32_t>(TextureFormat::ARGB8888PS2)) {
                newCode = static_cast<uint32_t>(TextureFormat::ARGB8888);
            } else {
                ReportError("Unsupported PS2 texture format for conversion on instance " + Quote(instanceName) + ".");
                return false;
            }
            ByteArray converted = convertPS2Pixels(newCode);
            if (converted.empty())
                return false;
            if (rawOffset.value() == 0)
                rawOffset.value() = sepOffset.value();
            auxSize = static_cast<uint32_t>(std::min<size_t>(converted.size(), std::numeric_limits<uint32_t>::max()));
            pixelData.value() = std::move(converted);
            sepOffset.value() = 0;
            paletteIndex.value() = 0;
            paletteData.value() = ByteView{};
            hasPaletteData = false;
            compressionFormat.value() = newCode;
        }
    }
    targetFormatVersion = targetFormat;
    return true;
}

ByteArray TemplateTXMP::convertPS2Pixels(uint32_t newCode)
{
    const ByteArray& indexes = pixelData.value();
    if (indexes.empty()) {
        ReportError("No pixel data found for PS2 texture instance " + Quote(instanceName) + ".");
        return {};
    }
    if (paletteData.value().size() < paletteSize) {
        ReportError("Palette data missing or too small for PS2 texture instance " + Quote(instanceName) + ".");
        return {};
    }
    const bool withAlpha = newCode == static_cast<uint32_t>(TextureFormat::ARGB8888);
    const uint32_t code = compressionFormat.value();
    const std::vector<TextureLevel> levels = TextureLevels(code, width.value(), height.value(), hasMipmaps());
    uint64_t pixelCount = 0;
    for (const TextureLevel& level : levels)
        pixelCount += uint64_t{level.width} * level.height;

    ByteArray converted;
    // Every converted pixel comes from at least one index byte.
    converted.reserve(static_cast<size_t>(std::min<uint64_t>(pixelCount, indexes.size()) * 4));
    uint64_t position = 0;
    for (const TextureLevel& level : levels) {
        if (indexes.size() - position < level.byteCount) {
            ReportError("Pixel data too small while converting PS2 texture instance " + Quote(instanceName) + ".");
            return {};
        }
        const ByteView levelBytes = ByteView(indexes).subspan(static_cast<size_t>(position),
                                                             static_cast<size_t>(level.byteCount));
        position += level.byteCount;
        const ByteArray rgba = decodePixels(*this, levelBytes, static_cast<uint16_t>(level.width),
                                            static_cast<uint16_t>(level.height), code);
        if (rgba.empty())
            return {};
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            converted.insert(converted.end(), {rgba[i + 2], rgba[i + 1], rgba[i], withAlpha ? rgba[i + 3] : uint8_t{0}});
    }
    return converted;
}

ByteArray TemplateTXMP::getScaledRGBA(int32_t factor) const
{
    const ByteArray& pixels = pixelData.value();
    if (pixels.empty()) {
        ReportError("No pixel data found for instance " + Quote(instanceName) + ".");
        return {};
    }
    ByteArray rgba = decodePixels(*this, pixels, width.value(), height.value(), compressionFormat.value());
    if (rgba.empty())
        return {};
    const uint64_t s = static_cast<uint64_t>(std::max(factor, 1));
    if (s == 1)
        return rgba;

    const uint64_t w = width.value();
    const uint64_t h = height.value();
    // Sides of 16 bits and a factor of 31 bits keep each enlarged side below 2^47; only the
    // product can overflow or outgrow what memory may hold.
    const uint64_t rowBytes = w * s * 4;
    const uint64_t rows = h * s;
    if (rows != 0 && rowBytes > static_cast<uint64_t>(std::numeric_limits<ptrdiff_t>::max()) / rows) {
        ReportError(txt::format("Image of instance {} enlarged {} times would be too large to hold.",
                                Quote(instanceName), s));
        return {};
    }
    // Sized once; each source row is enlarged into its first output row, which is then copied
    // to the s - 1 rows below it.
    ByteArray scaled(static_cast<size_t>(rowBytes * rows));
    auto out = scaled.begin();
    for (uint64_t y = 0; y < h; ++y) {
        const auto rowStart = out;
        for (uint64_t x = 0; x < w; ++x) {
            const auto pixel = rgba.begin() + static_cast<ptrdiff_t>((y * w + x) * 4);
            for (uint64_t k = 0; k < s; ++k)
                out = std::copy(pixel, pixel + 4, out);
        }
        for (uint64_t k = 1; k < s; ++k)
            out = std::copy(rowStart, rowStart + static_cast<ptrdiff_t>(rowBytes), out);
    }
    return scaled;
}

std::unique_ptr<Template> createTemplateTXMP(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTXMP>(instanceName, formatVersion);
}
