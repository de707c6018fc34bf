#include "templates/TemplateTRSC.h"

namespace {

// The fields of one element, in record order.
constexpr ElementFieldRow elementFields[] = {{"aiming screen [", true}};

} // namespace

// The same record in every variant: 22 bytes of padding and the count, then 4-byte elements from
// byte 32 on.
TemplateTRSC::TemplateTRSC(std::string instanceName_, int formatVersion_)
    : Template("TRSC", std::move(instanceName_), formatVersion_),
      header(*this, 22, "aiming screen count"),
      aimingScreens(elementFields)
{
    hasLinks = true;
    certified = true;
}

TemplateTRSC::~TemplateTRSC() = default;

void TemplateTRSC::buildFixedWidthArray(uint32_t count)
{
    aimingScreens.build(mainFields, count, elementOrdersAfterCountHeader);
}

std::unique_ptr<Template> createTemplateTRSC(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRSC>(instanceName, formatVersion);
}
