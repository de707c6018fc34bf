#include "images/TemplateTSFT.h"

#include "images/TemplateTSGA.h"
#include "support/Messages.h"
#include "templates/ArrayElements.h"

#include <algorithm>
#include <array>

namespace {

constexpr int ps2 = 4;

// The count of pixel words sits just before the words themselves.
constexpr uint64_t pixelCountOffset = 1052;

constexpr std::array<IdRow, 3> fontStyleRows = {{
    {0, 0, "plain"},
    {1, 1, "bold"},
    {2, 2, "italic"},
}};

const IdValueMap& FontStyleValues()
{
    static const IdValueMap values = MakeIdValueMap(fontStyleRows);
    return values;
}

const IdNameMap& FontStyleNames()
{
    static const IdNameMap names = MakeIdNameMap(fontStyleRows);
    return names;
}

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

TemplateTSFT::TemplateTSFT(std::string instanceName_, int formatVersion_)
    : Template("TSFT", std::move(instanceName_), formatVersion_),
      padding("padding", 2, true, false, ByteArray{}, ByteArray{}, 6),
      fontSize("font size", 3, true, true, uint16_t{0}, uint16_t{0}),
      fontStyle("font style", 4, true, true, 0u, 0u, &FontStyleValues(), &FontStyleNames()),
      ascendingHeight("ascending height", 5, true, true, int16_t{0}, int16_t{0}),
      descendingHeight("descending height", 6, true, true, int16_t{0}, int16_t{0}),
      leadingHeight("leading height", 7, true, true, int16_t{0}, int16_t{0}),
      leadingWidth("leading width (unused)", 8, true, true, int16_t{0}, int16_t{0}),
      pixelArraySize("pixel array size", FieldOrders{265, 265, 265, 265, -1}, true, true, 0u, 0u),
      pixelDataOffset("pixel data offset", FieldOrders{-1, -1, -1, -1, 265}, true, true, 0u, 0u),
      pixelDataPS2("pixel data (PS2)", 1, true, true, ByteArray{}, ByteArray{}, 0)
{
    hasLinks = true;
    hasRawData = formatVersion == ps2;
    certified = true;
    fixedArrayCountOffset = pixelCountOffset;

    mainFields.reserve(mainFields.size() + 9 + glyphArrayLinkCount);
    for (Field* field : std::initializer_list<Field*>{&padding, &fontSize, &fontStyle, &ascendingHeight,
                                                      &descendingHeight, &leadingHeight, &leadingWidth})
        mainFields.push_back(field);
    tsgaLinks.reserve(glyphArrayLinkCount);
    for (uint32_t i = 0; i < glyphArrayLinkCount; ++i) {
        tsgaLinks.emplace_back("TSGA link [" + std::to_string(i) + "]", static_cast<int32_t>(9 + i), true, true, 0u,
                               0u, 0u);
        mainFields.push_back(&tsgaLinks.back());
    }
    mainFields.push_back(&pixelArraySize);
    mainFields.push_back(&pixelDataOffset);
    if (formatVersion == ps2)
        auxFields.push_back(&pixelDataPS2);
}

TemplateTSFT::~TemplateTSFT() = default;

void TemplateTSFT::readRawData(ByteView pool)
{
    if (formatVersion != ps2) {
        Template::readRawData(pool);
        return;
    }
    const uint32_t offset = pixelDataOffset.value();
    if (offset >= pool.size()) {
        ReportError("Raw pixel data offset for instance " + Quote(instanceName) + " is out of bounds.");
        return;
    }
    const auto size = static_cast<uint32_t>(std::min<uint64_t>(pool.size() - offset, ps2PixelDataLimit));
    pixelDataPS2.setReservedSize(size);
    const ByteView source = pool.subspan(offset, pixelDataPS2.reservedSize());
    std::copy(source.begin(), source.end(), pixelDataPS2.value().begin());
    layoutAuxFields(formatVersion);
}

void TemplateTSFT::buildFixedWidthArray(uint32_t count)
{
    BuildArrayElements(pixelData, mainFields, count, "pixel data [", FieldOrders{0, 0, 0, 0, -1}, 0u, 0u);
}

void TemplateTSFT::resolveAgainstInstances(const std::vector<std::unique_ptr<Template>>& instances)
{
    // A placeholder was never read: it has no pixel data to size.
    if (formatVersion != ps2 || isPlaceholder)
        return;
    uint64_t needed = 0;
    for (const FieldLink& link : tsgaLinks) {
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
    return formatVersion != ps2;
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
