// A character's impacts per body part: for each of the nineteen parts, links to the impact of a
// hit on it, of a blow on it that is blocked and of a blow that kills.
#pragma once

#include "model/Template.h"
#include "templates/Record.h"

#include <memory>
#include <string>

class TemplateCBPI : public Template {
public:
    TemplateCBPI(std::string instanceName, int formatVersion);
    ~TemplateCBPI() override;

private:
    FieldStore store_;
};
