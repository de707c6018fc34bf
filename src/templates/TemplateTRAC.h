// An animation collection: a weighted list of animation links, and a link to another
// collection.
#pragma once

#include "templates/FixedWidthArrayTemplate.h"

#include <memory>
#include <string>

class TemplateTRAC : public FixedWidthArrayTemplate<FieldU16, FieldU16, FieldU32, FieldLink> {
public:
    TemplateTRAC(std::string instanceName, int formatVersion);
    ~TemplateTRAC() override;

    static constexpr uint32_t paddingSize = 16;

    FieldPadding padding;
    FieldLink parentCollection;
    FieldU16 runtimeField;
    FieldU16 animationCount;
};

std::unique_ptr<Template> createTemplateTRAC(const std::string& instanceName, int formatVersion);
