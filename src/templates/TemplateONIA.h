// A character's impacts: for each, a name, the impact type it stands for and a modifier.
#pragma once

#include "templates/FixedWidthArrayTemplate.h"
#include "templates/LookupArrayHeader.h"

#include <memory>
#include <string>

class TemplateONIA
    : public FixedWidthArrayTemplate<FieldString, FieldString, FieldString, FieldU16, FieldU16> {
public:
    TemplateONIA(std::string instanceName, int formatVersion);
    ~TemplateONIA() override;

    LookupArrayHeader header;
};

std::unique_ptr<Template> createTemplateONIA(const std::string& instanceName, int formatVersion);
