// An array of vectors: the vertex and face normals of a geometry.
#pragma once

#include "templates/FixedWidthArrayTemplate.h"

#include <memory>
#include <string>

class TemplateVCRA : public FixedWidthArrayTemplate<FieldF32, FieldF32, FieldF32> {
public:
    TemplateVCRA(std::string instanceName, int formatVersion);
    ~TemplateVCRA() override;

    ArrayCountHeader<FieldU32> header;
};

std::unique_ptr<Template> createTemplateVCRA(const std::string& instanceName, int formatVersion);
