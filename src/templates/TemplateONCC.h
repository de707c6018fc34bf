// The template of a character class (ONCC): jump and fall physics, shadow, pain and AI sounds,
// AI and aiming parameters for thirteen weapon slots, vision and hearing, the links to the
// character's parts, damage resistances and a few character flags. A record read from Windows
// alpha 6 converts to the retail record by giving the retail-only fields their defaults.
#pragma once

#include "model/Template.h"
#include "templates/Record.h"

#include <memory>
#include <string>

class TemplateONCC : public Template {
public:
    TemplateONCC(std::string instanceName, int formatVersion);
    ~TemplateONCC() override;
    bool convertToFormat(int targetFormat) override;

private:
    FieldStore store_;
    FieldLink& shadowTexture_;
};
