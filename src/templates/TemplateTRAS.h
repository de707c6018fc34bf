// An aiming screen: an animation and the yaw and pitch ranges that its frames cover.
#pragma once

#include "model/Template.h"
#include "templates/Record.h"

#include <memory>
#include <string>

class TemplateTRAS : public Template {
public:
    TemplateTRAS(std::string instanceName, int formatVersion);
    ~TemplateTRAS() override;

private:
    FieldStore store_;
};
