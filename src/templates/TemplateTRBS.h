// A body set: links to one body for each of the five levels of detail.
#pragma once

#include "model/Template.h"
#include "templates/Record.h"

#include <memory>
#include <string>

class TemplateTRBS : public Template {
public:
    TemplateTRBS(std::string instanceName, int formatVersion);
    ~TemplateTRBS() override;

private:
    FieldStore store_;
};
