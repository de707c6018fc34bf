// An animation collection: a weighted list of animation links, and a link to another
// collection.
#pragma once

#include "model/Template.h"
#include "templates/FixedWidthElements.h"

#include <memory>
#include <string>

class TemplateTRAC : public Template {
public:
    TemplateTRAC(std::string instanceName, int formatVersion);
    ~TemplateTRAC() override;
    void buildFixedWidthArray(uint32_t count) override;

    static constexpr uint32_t paddingSize = 16;

    FieldPadding padding;
    FieldLink parentCollection;
    FieldU16 runtimeField;
    FieldU16 animationCount;
    FixedWidthElements<FieldU16, FieldU16, FieldU32, FieldLink> animations;
};

std::unique_ptr<Template> createTemplateTRAC(const std::string& instanceName, int formatVersion);
