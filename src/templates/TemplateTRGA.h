// The geometry of each part of a body, one link per part.
#pragma once

#include "templates/FixedWidthArrayTemplate.h"

#include <memory>
#include <string>

class TemplateTRGA : public FixedWidthArrayTemplate<FieldLink> {
public:
    TemplateTRGA(std::string instanceName, int formatVersion);
    ~TemplateTRGA() override;

    ArrayCountHeader<FieldU16> header;
};

std::unique_ptr<Template> createTemplateTRGA(const std::string& instanceName, int formatVersion);
