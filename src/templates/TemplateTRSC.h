// A collection of aiming screens, one link per screen.
#pragma once

#include "templates/FixedWidthArrayTemplate.h"

#include <memory>
#include <string>

class TemplateTRSC : public FixedWidthArrayTemplate<FieldLink> {
public:
    TemplateTRSC(std::string instanceName, int formatVersion);
    ~TemplateTRSC() override;

    ArrayCountHeader<FieldU16> header;
};

std::unique_ptr<Template> createTemplateTRSC(const std::string& instanceName, int formatVersion);
