// The template of a character class (ONCC): jump and fall physics, shadow, pain and AI sounds,
// AI and aiming parameters for thirteen weapon slots, vision and hearing, the links to the
// character's parts, damage resistances and a few character flags. A record read from Windows
// alpha 6 converts to the retail record by giving the retail-only fields their defaults.
#pragma once

#include "model/Template.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TemplateONCC : public Template {
public:
    TemplateONCC(std::string instanceName, int formatVersion);
    ~TemplateONCC() override;
    bool convertToFormat(int targetFormat) override;

private:
    // One store per field class, each reserved to its final count before the first field is
    // added, since mainFields points into them.
    std::vector<FieldF32> floats_;
    std::vector<FieldU32> u32s_;
    std::vector<FieldU16> u16s_;
    std::vector<FieldU8> u8s_;
    std::vector<FieldBool> bools_;
    std::vector<FieldPadding> paddings_;
    std::vector<FieldString> strings_;
    std::vector<FieldLink> links_;
    std::vector<FieldOffset> offsets_;
    std::vector<FieldFlagSet32> flagSets_;

    Field* findField(std::string_view name);
};

std::unique_ptr<Template> createTemplateONCC(const std::string& instanceName, int formatVersion);
