// The geometry of each part of a body, one link per part.
#pragma once

#include "model/Template.h"
#include "templates/FixedWidthElements.h"

#include <memory>
#include <string>

class TemplateTRGA : public Template {
public:
    TemplateTRGA(std::string instanceName, int formatVersion);
    ~TemplateTRGA() override;
    void buildFixedWidthArray(uint32_t count) override;

    ArrayCountHeader<FieldU16> header;
    FixedWidthElements<FieldLink> geometries;
};

std::unique_ptr<Template> createTemplateTRGA(const std::string& instanceName, int formatVersion);
