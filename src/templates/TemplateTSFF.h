// A font family: its font language and its fonts, three fixed links in Windows alpha 6 and a
// counted array of links in every later variant.
#pragma once

#include "model/Template.h"

#include <memory>
#include <string>
#include <vector>

class TemplateTSFF : public Template {
public:
    TemplateTSFF(std::string instanceName, int formatVersion);
    ~TemplateTSFF() override;
    void buildFixedWidthArray(uint32_t count) override;
    bool hasFixedWidthArray() override;

    FieldPadding padding;
    FieldLink fontLanguage;
    FieldU32 fontTypeCount;
    FieldLink font1;
    FieldLink font2;
    FieldLink font3;
    std::vector<FieldLink> fonts;
};

std::unique_ptr<Template> createTemplateTSFF(const std::string& instanceName, int formatVersion);
