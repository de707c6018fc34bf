// A character's materials: for each of the nineteen body parts, a link to its material.
#pragma once

#include "model/Template.h"
#include "templates/Record.h"

#include <memory>
#include <string>

class TemplateCBPM : public Template {
public:
    TemplateCBPM(std::string instanceName, int formatVersion);
    ~TemplateCBPM() override;

private:
    FieldStore store_;
};
