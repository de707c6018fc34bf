// A body set: links to one body for each of the five levels of detail.
#pragma once

#include "model/Template.h"

#include <memory>
#include <string>

class TemplateTRBS : public Template {
public:
    TemplateTRBS(std::string instanceName, int formatVersion);
    ~TemplateTRBS() override;

    FieldLink superLowLODBody;
    FieldLink lowLODBody;
    FieldLink mediumLODBody;
    FieldLink highLODBody;
    FieldLink superHighLODBody;
};

std::unique_ptr<Template> createTemplateTRBS(const std::string& instanceName, int formatVersion);
