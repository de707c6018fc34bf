#include "templates/TemplateONCV.h"

// 76 bytes in the retail record; Windows alpha 6 has no hard pool name and ends at byte 44.
// Mac beta 4 files carry the checksum of Windows alpha 6 for this tag, yet their records are the
// retail ones.
TemplateONCV::TemplateONCV(std::string instanceName_, int formatVersion_)
    : Template("ONCV", std::move(instanceName_), formatVersion_),
      parent("parent", 2, true, true, 0u, 0u, 0u),
      standardPoolName("standard pool name", 3, true, true, std::string{}, std::string{}, poolNameLength),
      hardPoolName("hard pool name", ordersExceptAlpha6(4), true, true, std::string{}, std::string{},
                   poolNameLength)
{
    mainFields.insert(mainFields.end(), {&parent, &standardPoolName, &hardPoolName});
    hasLinks = true;
    certified = true;
}

TemplateONCV::~TemplateONCV() = default;

std::unique_ptr<Template> createTemplateONCV(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateONCV>(instanceName, formatVersion);
}
