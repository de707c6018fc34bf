// A font: its size, style and heights, 256 links to glyph arrays and the glyph pixels, which
// are words of the font's own data on the PC and 2-bit pixels of the raw data file on the
// PlayStation 2.
#pragma once

#include "images/ImageSource.h"
#include "model/Template.h"
#include "templates/Record.h"

#include <memory>
#include <string>
#include <vector>

class TemplateTSFT : public Template, public ImageSource {
public:
    static constexpr uint32_t glyphArrayLinkCount = 256;
    // The most raw bytes a PlayStation 2 font takes before its glyph arrays say how many it uses.
    static constexpr uint32_t ps2PixelDataLimit = 20000;

    TemplateTSFT(std::string instanceName, int formatVersion);
    ~TemplateTSFT() override;
    void readRawData(ByteView pool) override;
    void buildFixedWidthArray(uint32_t count) override;
    void resolveAgainstInstances(const std::vector<std::unique_ptr<Template>>& instances) override;
    bool hasFixedWidthArray() override;

    // The font size and the style's name, or its number when it has none: "12-plain", "10-7".
    std::string getSizeStyleName() const;

    // The glyph chart of the font as an RGBA image, drawn from the glyph arrays its links
    // reach in the instances (images/GlyphChart.cpp). False after one message when there is
    // nothing to draw; the outputs are then left as they were.
    bool renderGlyphChart(const std::vector<std::unique_ptr<Template>>& instances, ByteArray& pixels,
                          uint32_t& width, uint32_t& height) const;

    // The font is shown, and written, as its glyph chart.
    std::string defaultExportName() const override;
    bool exportToPNG(const std::string& destination, const std::string& outputName,
                     const std::vector<std::unique_ptr<Template>>& instances) const override;
    void displayViaTerminal(int32_t kind, int32_t scale,
                            const std::vector<std::unique_ptr<Template>>& instances) const override;

    // Link i of the 256 links to glyph arrays.
    const FieldLink& glyphArrayLink(uint32_t i) const;
    // The pixel words of a PC font, four one-byte pixels each; none on the PlayStation 2.
    size_t pixelWordCount() const { return pixelWords_ ? pixelWords_->size() : 0; }
    uint32_t pixelWord(size_t i) const;

private:
    FieldStore store_;
    FieldStore pixelWordStore_;
    const FieldBlock& fields_;
    const FieldBlock* pixelWords_ = nullptr;

public:
    FieldU16& fontSize;
    FieldTypeCode32& fontStyle;
    FieldOffset& pixelDataOffset;
    FieldDataBlob& pixelDataPS2;
};
