// A sound: a header describing the sample data and where its bytes lie, in the level's raw data
// or, on a PlayStation 2 disc, in the level's shared sound files.
#pragma once

#include "model/Template.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>

class TemplateSNDD : public Template {
public:
    static constexpr size_t kCoefficientCount = 14;

    TemplateSNDD(std::string instanceName, int formatVersion);
    ~TemplateSNDD() override;
    void readRawData(ByteView pool) override;
    void readSoundData(ByteView soundRaw, ByteView soundSep, const PS2SoundTable& soundTable) override;
    void sizeAuxFields() override;
    uint64_t getAuxDataOffset() override;
    uint64_t getRawDataOffset() override;

    FieldFlagSet32 soundFlags;
    // The wave format header with its MS ADPCM extension, PC 1.0 only.
    FieldTypeCode16 soundFormat;
    FieldU16 numberOfChannels;
    FieldU32 sampleRate;
    FieldU32 avgByteRate;
    FieldU16 blockSize;
    FieldU16 bitsPerSample;
    FieldU16 coefficientBlockSize;
    FieldU16 samplesPerBlock;
    FieldU16 coefficientPairCount;
    std::array<FieldS16, kCoefficientCount> coefficients; // 1a, 1b, 2a, ... 7b
    FieldU16 durationTicks;
    FieldPadding padding;  // Mac beta 4 and PC 1.1
    FieldU16 soundIndex;   // PlayStation 2: the id in the level's sound table
    FieldSize32 rawPartSize;
    FieldOffset rawOffset;

    FieldDataBlob soundDataBlob;
};

std::unique_ptr<Template> createTemplateSNDD(const std::string& instanceName, int formatVersion);
