/*
 * Describes an aiming screen as a constant table of rows and turns that table into fields when the
 * template is constructed. The factory at the end hands the object back through the Template base
 * pointer.
 */
#include "templates/TemplateTRAS.h"

#include "model/CreateFunctions.h"

namespace {

using enum FieldClass;

// 36 bytes in every variant.
constexpr FieldRow kRows[] = {
    {Link, "frames link", InAll(2)},
    {F32, "negative yaw delta", InAll(3)},
    {F32, "positive yaw delta", InAll(4)},
    {S16, "negative yaw frame count", InAll(5)},
    {S16, "positive yaw frame count", InAll(6)},
    {F32, "negative pitch delta", InAll(7)},
    {F32, "positive pitch delta", InAll(8)},
    {S16, "negative pitch frame count", InAll(9)},
    {S16, "positive pitch frame count", InAll(10)},
};

} // namespace

TemplateTRAS::TemplateTRAS(std::string instanceName_, int formatVersion_)
    : Template("TRAS", std::move(instanceName_), formatVersion_)
{
    // Runs in the body because both sides must exist by now: mainFields belongs to the base,
    // store_ to this class.
    store_.build(kRows, &mainFields);
    hasLinks = true;
    certified = true;
}

TemplateTRAS::~TemplateTRAS() = default;

std::unique_ptr<Template> createTemplateTRAS(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRAS>(instanceName, formatVersion);
}
