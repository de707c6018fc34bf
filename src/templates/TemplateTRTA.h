// Where each part of a body sits relative to its parent: one offset per part.
#pragma once

#include "templates/FixedWidthArrayTemplate.h"

#include <memory>
#include <string>

class TemplateTRTA : public FixedWidthArrayTemplate<FieldF32, FieldF32, FieldF32> {
public:
    TemplateTRTA(std::string instanceName, int formatVersion);
    ~TemplateTRTA() override;

    ArrayCountHeader<FieldU16> header;
};

std::unique_ptr<Template> createTemplateTRTA(const std::string& instanceName, int formatVersion);
