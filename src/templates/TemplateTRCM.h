// A body: its part count, the name of the file it was built from, runtime pointers, and the
// links to its geometry, translation and hierarchy arrays.
#pragma once

#include "model/Template.h"
#include "templates/Record.h"

#include <memory>
#include <string>

class TemplateTRCM : public Template {
public:
    TemplateTRCM(std::string instanceName, int formatVersion);
    ~TemplateTRCM() override;

private:
    FieldStore store_;
};
