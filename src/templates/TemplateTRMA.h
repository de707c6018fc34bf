// The texture of each part of a body, one link per part.
#pragma once

#include "templates/FixedWidthArrayTemplate.h"

#include <memory>
#include <string>

class TemplateTRMA : public FixedWidthArrayTemplate<FieldLink> {
public:
    TemplateTRMA(std::string instanceName, int formatVersion);
    ~TemplateTRMA() override;

    ArrayCountHeader<FieldU16> header;
};

std::unique_ptr<Template> createTemplateTRMA(const std::string& instanceName, int formatVersion);
