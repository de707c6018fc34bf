// A character's materials: for each of the nineteen body parts, a link to its material.
#pragma once

#include "model/Template.h"
#include "templates/BodyParts.h"

#include <array>
#include <memory>
#include <string>

class TemplateCBPM : public Template {
public:
    TemplateCBPM(std::string instanceName, int formatVersion);
    ~TemplateCBPM() override;

    // One link per body part, in body-part order.
    std::array<FieldLink, bodyPartCount> materials;
};

std::unique_ptr<Template> createTemplateCBPM(const std::string& instanceName, int formatVersion);
