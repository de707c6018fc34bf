// An array of vectors: the vertex and face normals of a geometry.
#pragma once

#include "model/Template.h"
#include "templates/FixedWidthElements.h"

#include <memory>
#include <string>

class TemplateVCRA : public Template {
public:
    TemplateVCRA(std::string instanceName, int formatVersion);
    ~TemplateVCRA() override;
    void buildFixedWidthArray(uint32_t count) override;

    ArrayCountHeader<FieldU32> header;
    FixedWidthElements<FieldF32, FieldF32, FieldF32> vectors;
};

std::unique_ptr<Template> createTemplateVCRA(const std::string& instanceName, int formatVersion);
