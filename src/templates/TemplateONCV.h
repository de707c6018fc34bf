// A character variant: the variant it derives from and the names of the character pools it
// draws from at the standard and, in the retail record, the hard difficulty.
#pragma once

#include "model/Template.h"
#include "templates/Record.h"

#include <memory>
#include <string>

class TemplateONCV : public Template {
public:
    TemplateONCV(std::string instanceName, int formatVersion);
    ~TemplateONCV() override;

private:
    FieldStore store_;
};
