// A font language: the character sets that line breaking and word ending look at, each a text
// of 64 bytes.
#pragma once

#include "model/Template.h"
#include "templates/Record.h"

#include <memory>
#include <string>

class TemplateTSFL : public Template {
public:
    TemplateTSFL(std::string instanceName, int formatVersion);
    ~TemplateTSFL() override;

private:
    FieldStore store_;
};
