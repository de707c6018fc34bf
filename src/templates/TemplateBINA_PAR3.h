// A particle class (BINA sub-tag "PAR3"), kept whole as one block of aux data so that it can
// be listed, shown and exported intact; its contents are not modelled.
#pragma once

#include "templates/TemplateBINA.h"

class TemplateBINA_PAR3 : public TemplateBINA {
public:
    TemplateBINA_PAR3(std::string instanceName, int formatVersion);
    ~TemplateBINA_PAR3() override;

    // The blob covers "aux data size" bytes from the sub-tag on.
    void sizeAuxFields() override;

    FieldDataBlob& particleData;
};
