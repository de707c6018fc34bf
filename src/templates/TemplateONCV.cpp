#include "templates/TemplateONCV.h"

#include "model/CreateFunctions.h"

namespace {

using enum FieldClass;

// 76 bytes in the retail record; Windows alpha 6 has no hard pool name and ends at byte 44.
// Mac beta 4 files carry the checksum of Windows alpha 6 for this tag, yet their records are the
// retail ones.
constexpr FieldRow kRows[] = {
    {Link, "parent", InAll(2)},
    {String, "standard pool name", InAll(3), 32},
    {String, "hard pool name", InRetail(4), 32},
};

} // namespace

TemplateONCV::TemplateONCV(std::string instanceName_, int formatVersion_)
    : Template("ONCV", std::move(instanceName_), formatVersion_)
{
    store_.build(kRows, &mainFields);
    hasLinks = true;
    certified = true;
}

TemplateONCV::~TemplateONCV() = default;

std::unique_ptr<Template> createTemplateONCV(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateONCV>(instanceName, formatVersion);
}
