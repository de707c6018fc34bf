#include "templates/TemplateTRMA.h"

namespace {

// The fields of one element, in record order.
constexpr ElementFieldRow elementFields[] = {{"texture [", true}};

} // namespace

// The same record in every variant: 22 bytes of padding and the count, then 4-byte
// elements from byte 32 on.
TemplateTRMA::TemplateTRMA(std::string instanceName_, int formatVersion_)
    : FixedWidthArrayTemplate("TRMA", std::move(instanceName_), formatVersion_, elementFields,
                              ElementOrders::AfterCountHeader),
      header(*this, 22, "texture count")
{
    hasLinks = true;
}

TemplateTRMA::~TemplateTRMA() = default;

std::unique_ptr<Template> createTemplateTRMA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRMA>(instanceName, formatVersion);
}
