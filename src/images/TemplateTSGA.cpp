#include "images/TemplateTSGA.h"

#include <array>

namespace {

// The glyph record, field by field: the name around the glyph number, and the vector of the
// template that holds the field.
struct GlyphColumn {
    const char* prefix;
    const char* suffix;
    std::vector<FieldU16> TemplateTSGA::*narrow;
    std::vector<FieldU32> TemplateTSGA::*wide;
};

constexpr std::array<GlyphColumn, 8> glyphRecord = {{
    {"char code [", "]", &TemplateTSGA::charCode, nullptr},
    {"kerning [", "]", &TemplateTSGA::kerning, nullptr},
    {"bitmap width [", "]", &TemplateTSGA::bitmapWidth, nullptr},
    {"bitmap height [", "]", &TemplateTSGA::bitmapHeight, nullptr},
    {"x origin [", "]", &TemplateTSGA::xOrigin, nullptr},
    {"y origin [", "]", &TemplateTSGA::yOrigin, nullptr},
    {"TSFT position [", "]", nullptr, &TemplateTSGA::tsftPosition},
    {"runtime data [", "] (unused)", nullptr, &TemplateTSGA::runtimeData},
}};

} // namespace

TemplateTSGA::TemplateTSGA(std::string instanceName_, int formatVersion_)
    : Template("TSGA", std::move(instanceName_), formatVersion_)
{
    certified = true;
    for (const GlyphColumn& column : glyphRecord) {
        if (column.narrow)
            (this->*column.narrow).reserve(glyphCount);
        else
            (this->*column.wide).reserve(glyphCount);
    }
    mainFields.reserve(mainFields.size() + glyphCount * glyphRecord.size());

    // Glyph by glyph, each record's fields in record order: glyph i's fields rank 8i + 2 on.
    for (uint32_t i = 0; i < glyphCount; ++i) {
        for (size_t k = 0; k < glyphRecord.size(); ++k) {
            const GlyphColumn& column = glyphRecord[k];
            const auto order = static_cast<int32_t>(glyphRecord.size() * i + 2 + k);
            std::string name = column.prefix + std::to_string(i) + column.suffix;
            if (column.narrow) {
                auto& fields = this->*column.narrow;
                fields.emplace_back(std::move(name), order, true, true, uint16_t{0}, uint16_t{0});
                mainFields.push_back(&fields.back());
            } else {
                auto& fields = this->*column.wide;
                fields.emplace_back(std::move(name), order, true, true, 0u, 0u);
                mainFields.push_back(&fields.back());
            }
        }
    }
}

TemplateTSGA::~TemplateTSGA() = default;

GlyphInfo TemplateTSGA::getGlyph(uint32_t i) const
{
    if (i >= glyphCount)
        return {};
    return {charCode[i].value(), bitmapWidth[i].value(), bitmapHeight[i].value(),
            xOrigin[i].value(),  yOrigin[i].value(),     tsftPosition[i].value()};
}

std::unique_ptr<Template> createTemplateTSGA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTSGA>(instanceName, formatVersion);
}
