// A collection of aiming screens, one link per screen.
#pragma once

#include "model/Template.h"
#include "templates/FixedWidthElements.h"

#include <memory>
#include <string>

class TemplateTRSC : public Template {
public:
    TemplateTRSC(std::string instanceName, int formatVersion);
    ~TemplateTRSC() override;
    void buildFixedWidthArray(uint32_t count) override;

    ArrayCountHeader<FieldU16> header;
    FixedWidthElements<FieldLink> aimingScreens;
};

std::unique_ptr<Template> createTemplateTRSC(const std::string& instanceName, int formatVersion);
