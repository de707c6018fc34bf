#include "images/TemplateTSFT.h"

#include "model/CreateFunctions.h"
#include "images/TemplateTSGA.h"
#include "support/Messages.h"

#include <algorithm>

namespace {

using enum FieldClass;

constexpr IdRow kFontStyleRows[] = {
    {0, 0, "plain"},
    {1, 1, "bold"},
    {2, 2, "italic"},
};

// The record: these rows, the 256 glyph array links, then the word that counts the pixel words
// on the PC and gives the raw offset of the pixels on the PlayStation 2.
constexpr FieldRow kHeaderRows[] = {
    {Padding, "padding", InAll(2), 6, Export::Zeros},
    {U16, "font size", InAll(3)},
    {TypeCode32, "font style", InAll(4), 0, Export::Value, SharedValueMaps<kFontStyleRows>},
    {S16, "ascending height", InAll(5)},
    {S16, "descending height", InAll(6)},
    {S16, "leading height", InAll(7)},
    {S16, "leading width (unused)", InAll(8)},
};
// Link i takes the order 9 + i.
constexpr FieldRow kGlyphArrayLinkRows[] = {
    {Link, "TSGA link [", InAll(0)},
};
constexpr int32_t kFirstLinkOrder = 9;
constexpr FieldRow kPixelRows[] = {
    {U32, "pixel array size", kExceptPS2.at(265)},
    {Offset, "pixel data offset", kPS2Only.at(265)},
};
// The array's element i takes the order after every field before the array, plus i.
constexpr FieldRow kPixelWordRows[] = {
    {U32, "pixel data [", kExceptPS2.at(0)},
};
constexpr FieldRow kAuxRows[] = {
    {DataBlob, "pixel data (PS2)", InAll(1)},
};

constexpr size_t kLinksStart = std::size(kHeaderRows);
constexpr size_t kPixelRowsStart = kLinksStart + TemplateTSFT::glyphArrayLinkCount;

constexpr auto kFontSize = FieldNamed<FieldU16>(kHeaderRows, "font size");
constexpr auto kFontStyle = FieldNamed<FieldTypeCode32>(kHeaderRows, "font style");
constexpr auto kGlyphArrayLink = FieldNamed<FieldLink>(kGlyphArrayLinkRows, "TSGA link [");
constexpr auto kPixelDataOffset = FieldNamed<FieldOffset>(kPixelRows, "pixel data offset");
constexpr auto kPixelWord = FieldNamed<FieldU32>(kPixelWordRows, "pixel data [");
constexpr auto kPixelDataPS2 = FieldNamed<FieldDataBlob>(kAuxRows, "pixel data (PS2)");

// The count of pixel words sits just before the words themselves.
constexpr uint64_t kPixelCountOffset = 1052;

// Pixels (2 bits each) that the glyphs of one array reach, as bytes. The sums are taken in 64
// bits: a glyph whose position lies near the top of the 32-bit range reaches far beyond any
// font, and must not wrap round to a small size.
uint64_t PS2BytesUsed(const TemplateTSGA& glyphs)
{
    uint64_t end = 0;
    for (uint32_t i = 0; i < TemplateTSGA::glyphCount; ++i) {
        const GlyphInfo glyph = glyphs.getGlyph(i);
        end = std::max(end, uint64_t{glyph.bitmapWidth} * glyph.bitmapHeight + glyph.tsftPosition);
    }
    return (end + 3) / 4;
}

} // namespace

// 1056 bytes on the PlayStation 2; on the PC 1056 bytes and 4 per pixel word.
TemplateTSFT::TemplateTSFT(std::string instanceName_, int formatVersion_)
    : Template("TSFT", std::move(instanceName_), formatVersion_),
      fields_(store_.build({kHeaderRows, RepeatedRows{kGlyphArrayLinkRows, glyphArrayLinkCount, kFirstLinkOrder, 1},
                            kPixelRows},
                           &mainFields)),
      fontSize(fields_.get(kFontSize)),
      fontStyle(fields_.get(kFontStyle)),
      pixelDataOffset(fields_.get(kPixelDataOffset, 0, 0, kPixelRowsStart)),
      // Only the PlayStation 2 font reads its pixels from the raw data.
      pixelDataPS2(store_.build(kAuxRows, formatVersion == kPS2 ? &auxFields : nullptr).get(kPixelDataPS2))
{
    hasLinks = true;
    passesOverInstances = true;
    hasRawData = formatVersion == kPS2;
    certified = true;
    fixedArrayCountOffset = kPixelCountOffset;
}

TemplateTSFT::~TemplateTSFT() = default;

const FieldLink& TemplateTSFT::glyphArrayLink(uint32_t i) const
{
    return fields_.get(kGlyphArrayLink, i, std::size(kGlyphArrayLinkRows), kLinksStart);
}

uint32_t TemplateTSFT::pixelWord(size_t i) const
{
    return pixelWords_->get(kPixelWord, i, std::size(kPixelWordRows)).value();
}

void TemplateTSFT::readRawData(ByteView pool)
{
    if (formatVersion != kPS2) {
        Template::readRawData(pool);
        return;
    }
    const uint32_t offset = pixelDataOffset.value();
    if (offset >= pool.size()) {
        ReportError("Raw pixel data offset for instance " + Quote(instanceName) + " is out of bounds.");
        return;
    }
    const auto size = static_cast<uint32_t>(std::min<uint64_t>(pool.size() - offset, ps2PixelDataLimit));
    reserveBlob(pixelDataPS2, size);
    readBlob(pixelDataPS2, pool, offset);
    layoutAuxFields(formatVersion);
}

void TemplateTSFT::buildFixedWidthArray(uint32_t count)
{
    pixelWordStore_.clearFrom(mainFields);
    const auto first = static_cast<int32_t>(mainFields.size()) + 1;
    pixelWords_ = &pixelWordStore_.build({RepeatedRows{kPixelWordRows, count, first, 1}}, &mainFields);
}

void TemplateTSFT::resolveAgainstInstances(const std::vector<std::unique_ptr<Template>>& instances)
{
    // A placeholder was never read: it has no pixel data to size.
    if (formatVersion != kPS2 || isPlaceholder)
        return;
    uint64_t needed = 0;
    for (uint32_t i = 0; i < glyphArrayLinkCount; ++i) {
        const FieldLink& link = glyphArrayLink(i);
        if (!link.isLinkSet() || link.value() >= instances.size())
            continue;
        const auto* glyphs = dynamic_cast<const TemplateTSGA*>(instances[link.value()].get());
        if (glyphs)
            needed = std::max(needed, PS2BytesUsed(*glyphs));
    }
    if (needed == 0) {
        ReportError("Could not determine pixel data size for instance " + Quote(instanceName) + " from TSGA links.");
        return;
    }
    if (needed > pixelDataPS2.byteSize()) {
        ReportError("Computed pixel data size for instance " + Quote(instanceName) + " exceeds blob allocation.");
        return;
    }
    pixelDataPS2.shrinkReservedSize(static_cast<uint32_t>(needed));
    layoutAuxFields(formatVersion);
}

bool TemplateTSFT::hasFixedWidthArray()
{
    return formatVersion != kPS2;
}

std::string TemplateTSFT::getSizeStyleName() const
{
    const uint32_t style = fontStyle.value();
    std::string styleName = std::to_string(style);
    if (const IdValueMap* values = fontStyle.valueMap(); values && fontStyle.nameMap())
        for (const auto& [id, code] : *values)
            if (code == style) {
                if (auto name = fontStyle.nameMap()->find(id); name != fontStyle.nameMap()->end())
                    styleName = name->second;
                break;
            }
    return std::to_string(fontSize.value()) + "-" + styleName;
}

std::unique_ptr<Template> createTemplateTSFT(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTSFT>(instanceName, formatVersion);
}
