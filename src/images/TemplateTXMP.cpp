/*
 * Sizes, places and converts a texture's pixel bytes, and enlarges its first mip level.
 * sizeAuxFields reserves the blob from the sides, format and mipmap flag; readRawData ties the
 * blob to the offset field in use, and a conversion to PC 1.0 ties it to the raw offset instead. A
 * raw offset of 0 means that the separate offset counts, a rule shared by reading and conversion.
 * Converting PlayStation 2 pixels also needs readPaletteData to have run, since the palette view
 * starts out empty.
 */
#include "images/TemplateTXMP.h"

#include "model/CreateFunctions.h"
#include "images/PixelDecoding.h"
#include "images/TextureFormat.h"
#include "support/Format.h"
#include "support/Messages.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

using enum FieldClass;

// The id in the first column of the table below, not the bit mask beside it.
constexpr int32_t hasMipmapsFlag = 0;

constexpr IdRow kFormatFlagRows[] = {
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

// 172 bytes in Windows alpha 6 and PC 1.0; the Mac and PC 1.1 records add the material type
// (176 bytes), the PlayStation 2 record also the palette index (180 bytes).
constexpr FieldRow kMainRows[] = {
    {String, "name (unused)", InAll(2), 128, Export::Zeros},
    {FlagSet32, "texture format flags", InAll(3), 0, Export::Value, SharedValueMaps<kFormatFlagRows>},
    {U16, "width", InAll(4)},
    {U16, "height", InAll(5)},
    {U32, "palette index (PS2)", PerVariant(-1, -1, -1, -1, 6)},
    {TypeCode32, "compression format", InAll(7), 0, Export::Value, TextureFormatMaps},
    {Link, "TXAN link", InAll(8)},
    {Link, "envmap", InAll(9)},
    {Offset, "pixel data offset (raw)", InAll(10)},
    {Offset, "pixel data offset (sep)", InAll(11)},
    {Padding, "material type (runtime)", PerVariant(-1, -1, 12, 12, 12), 4, Export::Zeros},
    {U32, "OpenGL name (runtime)", InAll(13), 0, Export::Zeros, nullptr, Visibility::Hidden},
    {U32, "padding/OpenGL flags (runtime)", InAll(14), 0, Export::Zeros, nullptr, Visibility::Hidden},
};
constexpr FieldRow kAuxRows[] = {
    {DataBlob, "pixel data", InAll(1)},
};

constexpr auto kFormatFlags = FieldNamed<FieldFlagSet32>(kMainRows, "texture format flags");
constexpr auto kWidth = FieldNamed<FieldU16>(kMainRows, "width");
constexpr auto kHeight = FieldNamed<FieldU16>(kMainRows, "height");
constexpr auto kPaletteIndex = FieldNamed<FieldU32>(kMainRows, "palette index (PS2)");
constexpr auto kCompressionFormat = FieldNamed<FieldTypeCode32>(kMainRows, "compression format");
constexpr auto kAnimation = FieldNamed<FieldLink>(kMainRows, "TXAN link");
constexpr auto kRawOffset = FieldNamed<FieldOffset>(kMainRows, "pixel data offset (raw)");
constexpr auto kSepOffset = FieldNamed<FieldOffset>(kMainRows, "pixel data offset (sep)");
constexpr auto kPixelData = FieldNamed<FieldDataBlob>(kAuxRows, "pixel data");

} // namespace

// Members are initialised in the order the class declares them, not the order written here. The
// header must therefore keep store_ first, then formatFlags, whose initialiser builds the main
// fields, then the references taken from latest(), and pixelData after those, because its build
// replaces the latest one.
TemplateTXMP::TemplateTXMP(std::string instanceName_, int formatVersion_)
    : Template("TXMP", std::move(instanceName_), formatVersion_, 2 + std::size(kMainRows)),
      // The main fields are the store's latest build until the aux fields are made.
      formatFlags(store_.build(kMainRows, &mainFields).get(kFormatFlags)),
      width(store_.latest().get(kWidth)),
      height(store_.latest().get(kHeight)),
      paletteIndex(store_.latest().get(kPaletteIndex)),
      compressionFormat(store_.latest().get(kCompressionFormat)),
      animation(store_.latest().get(kAnimation)),
      rawOffset(store_.latest().get(kRawOffset)),
      sepOffset(store_.latest().get(kSepOffset)),
      pixelData(store_.build(kAuxRows, &auxFields).get(kPixelData)),
      paletteData("palette data (PS2)", -1, Visibility::Shown, Export::Value, ByteView{}, ByteView{})
{
    hasLinks = true;
    hasRawData = true;
    certified = true;
    hasPaletteData = formatVersion == kPS2;
}

TemplateTXMP::~TemplateTXMP() = default;

bool TemplateTXMP::hasMipmaps() const
{
    return formatFlags.testFlag(hasMipmapsFlag);
}

// Each early return leaves the blob unreserved and auxSize as it was, so a texture with refused
// sides or an unknown format carries no pixel bytes. The format code is checked before it is used
// to work out the byte total.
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
    const uint64_t total = TexturePixelBytes(code, w, h, hasMipmaps());
    if (total == 0)
        return;
    // The blob caps what it holds, with its warning.
    reserveBlob(pixelData, static_cast<uint32_t>(std::min<uint64_t>(total, std::numeric_limits<uint32_t>::max())));
    // Taken from the blob and not from the total, because the blob may have reserved less than was
    // asked for.
    auxSize = pixelData.reservedSize();
}

// A raw offset of 0 stands for "not in the raw file", and the separate offset is used then.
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

void TemplateTXMP::readRawData(ByteView pool)
{
    Template::readRawData(pool);
    // The part remembers which offset field placed the pixels, as chosen at this moment. A later
    // change of the offsets does not switch it, which is why conversion calls
    // placePixelsAtRawOffset.
    if (getRawDataSize() > 0)
        rawParts.assign({{isRawDataInSep() ? &sepOffset : &rawOffset, &pixelData}});
}

void TemplateTXMP::placePixelsAtRawOffset()
{
    for (auto& part : rawParts)
        part.first = &rawOffset;
}

void TemplateTXMP::readPaletteData(ByteView palette)
{
    // Palettes lie one after the other, so index 3 covers bytes 3072 to 4095. The product is made
    // in 64 bits because a large index times 1024 would wrap in 32 and could pass the bounds test.
    const uint64_t start = uint64_t{paletteIndex.value()} * paletteSize;
    if (start + paletteSize > palette.size()) {
        ReportError("Palette data offset for instance " + Quote(instanceName) + " is out of bounds.");
        return;
    }
    paletteData.value() = palette.subspan(static_cast<size_t>(start), paletteSize);
}

// Returns true when the texture is already in the target format or has been brought to it.
// Whatever can fail is done before a field is changed, so after false the texture is as it was.
bool TemplateTXMP::convertToFormat(int targetFormat)
{
    if (targetFormat == targetFormatVersion || targetFormat == kWinA6)
        return true;
    if (targetFormat == kPS2) {
        ReportAdvisory("Texture conversion to PS2 format not supported at this time.");
        return false;
    }
    if (targetFormat == kMacB4 || targetFormat == kPC11) {
        ReportAdvisory("Texture conversion to Mac format not supported at this time.");
        return false;
    }
    if (targetFormat == kPC10) {
        if (formatVersion == kMacB4 || formatVersion == kPC11) {
            // Pixels that already lie in the raw file keep their offset; only those in the
            // separate file move over to it.
            if (rawOffset.value() == 0)
                rawOffset.value() = sepOffset.value();
            // Cleared only after its value has been copied: offsets raw 0 and separate 64 become
            // raw 64 and separate 0.
            sepOffset.value() = 0;
            placePixelsAtRawOffset();
        } else if (formatVersion == kPS2) {
            // Both palette formats map to the direct colour format of the same name; other formats
            // are refused.
            uint32_t newCode = 0;
            if (compressionFormat.value() == static_cast<uint32_t>(TextureFormat::RGB888PS2)) {
                newCode = static_cast<uint32_t>(TextureFormat::RGB888);
            } else if (compressionFormat.value() == static_cast<uint32_t>(TextureFormat::ARGB8888PS2)) {
                newCode = static_cast<uint32_t>(TextureFormat::ARGB8888);
            } else {
                ReportError("Unsupported PS2 texture format for conversion on instance " + Quote(instanceName) + ".");
                return false;
            }
            // Must run before the fields below change, as it still reads the old format code and
            // the palette.
            ByteArray converted = convertPS2Pixels(newCode);
            if (converted.empty())
                return false;
            if (rawOffset.value() == 0)
                rawOffset.value() = sepOffset.value();
            // The size is read before the bytes are moved into the blob, since the moved-from
            // array no longer tells it.
            auxSize = static_cast<uint32_t>(std::min<size_t>(converted.size(), std::numeric_limits<uint32_t>::max()));
            pixelData.assign(std::move(converted));
            sepOffset.value() = 0;
            paletteIndex.value() = 0;
            paletteData.value() = ByteView{};
            hasPaletteData = false;
            compressionFormat.value() = newCode;
            placePixelsAtRawOffset();
        }
    }
    targetFormatVersion = targetFormat;
    return true;
}

// Goes through the mip levels in stored order, decodes each one to RGBA through the palette and
// appends it with its bytes reordered. A failure at one level discards the levels already
// converted, so the result is complete or empty.
ByteArray TemplateTXMP::convertPS2Pixels(uint32_t newCode)
{
    if (pixelData.byteSize() == 0) {
        ReportError("No pixel data found for PS2 texture instance " + Quote(instanceName) + ".");
        return {};
    }
    // An index byte can be as high as 255, so all 256 entries of 4 bytes have to be there.
    if (paletteData.value().size() < paletteSize) {
        ReportError("Palette data missing or too small for PS2 texture instance " + Quote(instanceName) + ".");
        return {};
    }
    const std::optional<BlobBytes> pixels = pixelData.bytes();
    if (!pixels)
        return {};
    const ByteView indexes = *pixels;
    const bool withAlpha = newCode == static_cast<uint32_t>(TextureFormat::ARGB8888);
    const uint32_t code = compressionFormat.value();
    const std::vector<TextureLevel> levels = TextureLevels(code, width.value(), height.value(), hasMipmaps());
    // Serves only to bound the reservation below. A texture that claims 4096 x 4096 pixels but has
    // 100 index bytes reserves 400 bytes, not 64 MiB.
    uint64_t pixelCount = 0;
    for (const TextureLevel& level : levels)
        pixelCount += uint64_t{level.width} * level.height;

    ByteArray converted;
    // Every converted pixel comes from at least one index byte.
    converted.reserve(static_cast<size_t>(std::min<uint64_t>(pixelCount, indexes.size()) * 4));
    uint64_t position = 0;
    for (const TextureLevel& level : levels) {
        // position never passes indexes.size(), because it only advances after this test, so the
        // subtraction cannot wrap.
        if (indexes.size() - position < level.byteCount) {
            ReportError("Pixel data too small while converting PS2 texture instance " + Quote(instanceName) + ".");
            return {};
        }
        const ByteView levelBytes = indexes.subspan(static_cast<size_t>(position), static_cast<size_t>(level.byteCount));
        position += level.byteCount;
        const ByteArray rgba = decodePixels(*this, levelBytes, static_cast<uint16_t>(level.width),
                                            static_cast<uint16_t>(level.height), code);
        if (rgba.empty())
            return {};
        // Turns red, green, blue, alpha into blue, green, red, alpha, which reads as ARGB in a
        // little-endian word. Bytes 10, 20, 30, 40 become 30, 20, 10, 40, or 30, 20, 10, 0 when
        // the new format has no alpha.
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            converted.insert(converted.end(), {rgba[i + 2], rgba[i + 1], rgba[i], withAlpha ? rgba[i + 3] : uint8_t{0}});
    }
    return converted;
}

ByteArray TemplateTXMP::getScaledRGBA(int32_t factor) const
{
    if (pixelData.byteSize() == 0) {
        ReportError("No pixel data found for instance " + Quote(instanceName) + ".");
        return {};
    }
    const std::optional<BlobBytes> pixels = pixelData.bytes();
    if (!pixels)
        return {};
    // The blob starts with level 0, so passing the texture's own width and height picks that level
    // although the bytes of smaller ones may follow.
    ByteArray rgba = decodePixels(*this, *pixels, width.value(), height.value(), compressionFormat.value());
    if (rgba.empty())
        return {};
    // Zero and negative factors become 1 before the cast, which would otherwise turn a negative
    // one into a huge number.
    const uint64_t s = static_cast<uint64_t>(std::max(factor, 1));
    if (s == 1)
        return rgba;

    const uint64_t w = width.value();
    const uint64_t h = height.value();
    // Sides of 16 bits and a factor of 31 bits keep each enlarged side below 2^47; only the
    // product can overflow or outgrow what memory may hold.
    const uint64_t rowBytes = w * s * 4;
    const uint64_t rows = h * s;
    // Dividing the limit avoids the overflow that multiplying first could cause, and the test for
    // 0 rows guards the division. The limit is that of ptrdiff_t because iterator offsets are
    // counted in it.
    if (rows != 0 && rowBytes > static_cast<uint64_t>(std::numeric_limits<ptrdiff_t>::max()) / rows) {
        ReportError(txt::format("Image of instance {} enlarged {} times would be too large to hold.",
                                Quote(instanceName), s));
        return {};
    }
    // Sized once; each source row is enlarged into its first output row, which is then copied
    // to the s - 1 rows below it.
    ByteArray scaled(static_cast<size_t>(rowBytes * rows));
    // Runs through the output once without gaps. A 2 x 1 image at factor 3 has 24 bytes to a row
    // and 3 rows, so out ends 72 bytes on, at the end of the array.
    auto out = scaled.begin();
    for (uint64_t y = 0; y < h; ++y) {
        // Kept because out moves on while the row is filled, and the copies below need its
        // beginning.
        const auto rowStart = out;
        for (uint64_t x = 0; x < w; ++x) {
            const auto pixel = rgba.begin() + static_cast<ptrdiff_t>((y * w + x) * 4);
            for (uint64_t k = 0; k < s; ++k)
                out = std::copy(pixel, pixel + 4, out);
        }
        // Starts at 1 because the first output row is already written; at factor 3 two copies
        // follow.
        for (uint64_t k = 1; k < s; ++k)
            out = std::copy(rowStart, rowStart + static_cast<ptrdiff_t>(rowBytes), out);
    }
    return scaled;
}

std::unique_ptr<Template> createTemplateTXMP(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTXMP>(instanceName, formatVersion);
}
