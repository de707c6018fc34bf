// A sound: a header describing the sample data and where its bytes lie, in the level's raw data
// or, on a PlayStation 2 disc, in the level's shared sound files.
#pragma once

#include "model/Template.h"
#include "templates/Record.h"

#include <memory>
#include <string>

class TemplateSNDD : public Template {
public:
    TemplateSNDD(std::string instanceName, int formatVersion);
    ~TemplateSNDD() override;
    void readRawData(ByteView pool) override;
    void readSoundData(ByteView soundRaw, ByteView soundSep, const PS2SoundTable& soundTable) override;
    void sizeAuxFields() override;
    uint64_t getAuxDataOffset() override;
    uint64_t getRawDataOffset() override;

private:
    FieldStore store_;
    FieldBlock& main_;

public:
    FieldU16& soundIndex; // PlayStation 2: the id in the level's sound table
    FieldSize32& rawPartSize;
    FieldOffset& rawOffset;
    FieldDataBlob& soundDataBlob;
};
