#include "templates/TemplateTRGA.h"

namespace {

// The fields of one element, in record order.
constexpr ElementFieldRow elementFields[] = {{"part geometry [", true}};

} // namespace

// The same record in every variant: 22 bytes of padding and the count, then 4-byte
// elements from byte 32 on.
TemplateTRGA::TemplateTRGA(std::string instanceName_, int formatVersion_)
    : FixedWidthArrayTemplate("TRGA", std::move(instanceName_), formatVersion_, elementFields,
                              ElementOrders::AfterCountHeader),
      header(*this, 22, "body part count")
{
    hasLinks = true;
}

TemplateTRGA::~TemplateTRGA() = default;

std::unique_ptr<Template> createTemplateTRGA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRGA>(instanceName, formatVersion);
}
