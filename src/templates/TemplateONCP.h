// A character's particles: for each, a name, the particle class it is made from and the body
// part it comes from.
#pragma once

#include "templates/FixedWidthArrayTemplate.h"
#include "templates/LookupArrayHeader.h"

#include <memory>
#include <string>

class TemplateONCP
    : public FixedWidthArrayTemplate<FieldString, FieldString, FieldU16, FieldPadding, FieldOffset> {
public:
    TemplateONCP(std::string instanceName, int formatVersion);
    ~TemplateONCP() override;

    LookupArrayHeader header;
};

std::unique_ptr<Template> createTemplateONCP(const std::string& instanceName, int formatVersion);
