#include "templates/TemplateTRSC.h"

namespace {

// The fields of one element, in record order.
constexpr ElementFieldRow elementFields[] = {{"aiming screen [", true}};

} // namespace

// The same record in every variant: 22 bytes of padding and the count, then 4-byte
// elements from byte 32 on.
TemplateTRSC::TemplateTRSC(std::string instanceName_, int formatVersion_)
    : FixedWidthArrayTemplate("TRSC", std::move(instanceName_), formatVersion_, elementFields,
                              ElementOrders::AfterCountHeader),
      header(*this, 22, "aiming screen count")
{
    hasLinks = true;
}

TemplateTRSC::~TemplateTRSC() = default;

std::unique_ptr<Template> createTemplateTRSC(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRSC>(instanceName, formatVersion);
}
