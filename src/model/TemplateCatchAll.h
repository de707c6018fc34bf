// The template of every instance whose tag has no usable class: it keeps the instance's data
// after its 8-byte header as one blob.
#pragma once

#include "model/Template.h"

class TemplateCatchAll : public Template {
public:
    TemplateCatchAll(std::string tagPath, std::string instanceName, int formatVersion);
    ~TemplateCatchAll() override;
    void readInstanceData(ByteView packet) override;

    FieldDataBlob dataBlob;
};
