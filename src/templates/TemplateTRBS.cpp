/*
 * Builds a body set from a constant table of five links, ordered from super-low to super-high
 * detail; the factory returns the finished object as a Template.
 */
#include "templates/TemplateTRBS.h"

#include "model/CreateFunctions.h"

namespace {

using enum FieldClass;

// 28 bytes in every variant.
constexpr FieldRow kRows[] = {
    {Link, "super-low LOD body", InAll(2)},
    {Link, "low LOD body", InAll(3)},
    {Link, "medium LOD body", InAll(4)},
    {Link, "high LOD body", InAll(5)},
    {Link, "super-high LOD body", InAll(6)},
};

} // namespace

// instanceName_ is moved into the base, so the body must not read it.
TemplateTRBS::TemplateTRBS(std::string instanceName_, int formatVersion_)
    : Template("TRBS", std::move(instanceName_), formatVersion_)
{
    store_.build(kRows, &mainFields);
    hasLinks = true;
    certified = true;
}

TemplateTRBS::~TemplateTRBS() = default;

std::unique_ptr<Template> createTemplateTRBS(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRBS>(instanceName, formatVersion);
}
