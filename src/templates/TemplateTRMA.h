// The texture of each part of a body, one link per part.
#pragma once

#include "model/Template.h"
#include "templates/FixedWidthElements.h"

#include <memory>
#include <string>

class TemplateTRMA : public Template {
public:
    TemplateTRMA(std::string instanceName, int formatVersion);
    ~TemplateTRMA() override;
    void buildFixedWidthArray(uint32_t count) override;

    ArrayCountHeader<FieldU16> header;
    FixedWidthElements<FieldLink> textures;
};

std::unique_ptr<Template> createTemplateTRMA(const std::string& instanceName, int formatVersion);
