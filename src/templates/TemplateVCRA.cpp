#include "templates/TemplateVCRA.h"

namespace {

// The fields of one element, in record order.
constexpr ElementFieldRow elementFields[] = {
    {"x coordinate [", true},
    {"y coordinate [", true},
    {"z coordinate [", true},
};

} // namespace

// The same record in every variant: 20 bytes of padding and the count, then 12-byte
// elements from byte 32 on.
TemplateVCRA::TemplateVCRA(std::string instanceName_, int formatVersion_)
    : FixedWidthArrayTemplate("VCRA", std::move(instanceName_), formatVersion_, elementFields,
                              ElementOrders::AfterHeaderFields),
      header(*this, 20, "vector count")
{
}

TemplateVCRA::~TemplateVCRA() = default;

std::unique_ptr<Template> createTemplateVCRA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateVCRA>(instanceName, formatVersion);
}
