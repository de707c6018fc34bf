// Where each part of a body sits relative to its parent: one offset per part.
#pragma once

#include "model/Template.h"
#include "templates/FixedWidthElements.h"

#include <memory>
#include <string>

class TemplateTRTA : public Template {
public:
    TemplateTRTA(std::string instanceName, int formatVersion);
    ~TemplateTRTA() override;
    void buildFixedWidthArray(uint32_t count) override;

    ArrayCountHeader<FieldU16> header;
    FixedWidthElements<FieldF32, FieldF32, FieldF32> offsets;
};

std::unique_ptr<Template> createTemplateTRTA(const std::string& instanceName, int formatVersion);
