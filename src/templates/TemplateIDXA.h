// An array of 32-bit indexes: the triangle strips and normal indexes of a geometry.
#pragma once

#include "templates/FixedWidthArrayTemplate.h"

#include <memory>
#include <string>

class TemplateIDXA : public FixedWidthArrayTemplate<FieldU32> {
public:
    TemplateIDXA(std::string instanceName, int formatVersion);
    ~TemplateIDXA() override;

    ArrayCountHeader<FieldU32> header;
};

std::unique_ptr<Template> createTemplateIDXA(const std::string& instanceName, int formatVersion);
