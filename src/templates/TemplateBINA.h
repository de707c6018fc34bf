// A BINA instance: a container whose packet holds only the size and the position of its aux
// data, which lies in the raw file (Windows alpha 6, PC 1.0, Mac beta 4), in the separate file
// (PC 1.1, PlayStation 2) or in the aux block of an instance file. The base of every BINA
// sub-template; a plain BINA reads no aux data.
#pragma once

#include "model/Template.h"
#include "templates/Record.h"

class TemplateBINA : public Template {
public:
    TemplateBINA(std::string tagPath, std::string instanceName, int formatVersion);
    ~TemplateBINA() override;

    // Reads the aux data of a sub-template, which is one raw part placed by "aux data offset".
    void readRawData(ByteView pool) override;
    // The aux data starts at "aux data offset" of the pool that the loader hands over.
    uint64_t getAuxDataOffset() override;
    // PC 1.1 and PlayStation 2 keep the aux data in the separate file.
    bool isRawDataInSep() override;

protected:
    // The fields of the packet and of every sub-template's aux data.
    FieldStore store_;

public:
    FieldSize32& auxDataSize;
    FieldOffset& auxDataOffset;
};
