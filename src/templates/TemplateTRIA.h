// The hierarchy of the parts of a body: for each part, its parent, first child and next sibling
// as body-part codes.
#pragma once

#include "templates/FixedWidthArrayTemplate.h"

#include <memory>
#include <string>

class TemplateTRIA
    : public FixedWidthArrayTemplate<FieldTypeCode8, FieldTypeCode8, FieldTypeCode8, FieldTypeCode8> {
public:
    TemplateTRIA(std::string instanceName, int formatVersion);
    ~TemplateTRIA() override;

    // The codes of the nineteen body parts, shared by the four fields of every element.
    IdValueMap boneCodes;
    IdNameMap boneNames;
    ArrayCountHeader<FieldU16> header;
};

std::unique_ptr<Template> createTemplateTRIA(const std::string& instanceName, int formatVersion);
