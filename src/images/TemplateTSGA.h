// A glyph array: 256 glyph records, each with its character code, bitmap size and origin and
// where its pixels lie in the font.
#pragma once

#include "model/Template.h"
#include "templates/Record.h"

#include <cstdint>
#include <memory>
#include <string>

// What drawing a glyph needs. The TSFT position counts pixel words of the font on the PC and
// 2-bit pixels on the PlayStation 2.
struct GlyphInfo {
    uint16_t charCode = 0;
    uint16_t bitmapWidth = 0;
    uint16_t bitmapHeight = 0;
    uint16_t xOrigin = 0;
    uint16_t yOrigin = 0;
    uint32_t tsftPosition = 0;
};

class TemplateTSGA : public Template {
public:
    static constexpr uint32_t glyphCount = 256;

    TemplateTSGA(std::string instanceName, int formatVersion);
    ~TemplateTSGA() override;

    // Glyph i, 0 to 255; any other number gives an empty glyph.
    GlyphInfo getGlyph(uint32_t i) const;

private:
    FieldStore store_;
    const FieldBlock& glyphs_;
};
