// A texture: its size, pixel format, flags, links to its animation and environment map, and
// its pixel bytes (every mip level) from the level's raw or separate data. On the PlayStation 2
// the pixels index a 256-colour palette from the level's palette file.
#pragma once

#include "images/ImageSource.h"
#include "model/Template.h"
#include "templates/Record.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TemplateTXMP : public Template, public ImageSource {
public:
    // Sides above this are refused, and such a texture holds no pixel bytes.
    static constexpr uint32_t maxSide = 4096;
    // Bytes of one palette: 256 entries of red, green, blue and alpha.
    static constexpr uint32_t paletteSize = 1024;

    TemplateTXMP(std::string instanceName, int formatVersion);
    ~TemplateTXMP() override;

    // The pixels are one raw part, placed by the offset they were read at.
    void readRawData(ByteView pool) override;
    void readPaletteData(ByteView palette) override;
    bool convertToFormat(int targetFormat) override;
    void sizeAuxFields() override;
    uint64_t getAuxDataOffset() override;
    uint64_t getRawDataOffset() override;
    bool isRawDataInSep() override;

    // The palette-indexed pixels of every level as "ARGB8888" (new code 7) or "RGB888" (new
    // code 8) pixels; empty on failure, after its message.
    ByteArray convertPS2Pixels(uint32_t newCode);
    // Level 0 as RGBA, every pixel repeated max(factor, 1) times across and down; empty on
    // failure, after its message.
    ByteArray getScaledRGBA(int32_t factor) const;

    bool hasMipmaps() const;

    // The texture is shown, and written, animated when it has an animation among the instances;
    // it is written at its own size.
    std::string defaultExportName() const override;
    bool exportToPNG(const std::string& destination, const std::string& outputName,
                     const std::vector<std::unique_ptr<Template>>& instances) const override;
    void displayViaTerminal(int32_t kind, int32_t scale,
                            const std::vector<std::unique_ptr<Template>>& instances) const override;

private:
    FieldStore store_;

public:
    FieldFlagSet32& formatFlags;
    FieldU16& width;
    FieldU16& height;
    FieldU32& paletteIndex;
    FieldTypeCode32& compressionFormat;
    FieldLink& animation;
    FieldOffset& rawOffset;
    FieldOffset& sepOffset;
    // All mip levels one after the other, level 0 first.
    FieldDataBlob& pixelData;
    // A view into the palette bytes of the file, which live as long as the file's templates;
    // in no field list, so never laid out or read.
    FieldDataSpan paletteData;

private:
    // The conversion moved the pixels over to the raw offset: that field now places them.
    void placePixelsAtRawOffset();
};
