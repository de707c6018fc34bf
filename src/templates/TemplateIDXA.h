// An array of 32-bit indexes: the triangle strips and normal indexes of a geometry.
#pragma once

#include "model/Template.h"
#include "templates/FixedWidthElements.h"

#include <memory>
#include <string>

class TemplateIDXA : public Template {
public:
    TemplateIDXA(std::string instanceName, int formatVersion);
    ~TemplateIDXA() override;
    void buildFixedWidthArray(uint32_t count) override;

    ArrayCountHeader<FieldU32> header;
    FixedWidthElements<FieldU32> indexes;
};

std::unique_ptr<Template> createTemplateIDXA(const std::string& instanceName, int formatVersion);
