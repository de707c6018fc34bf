#include "templates/TemplateVCRA.h"

namespace {

// The fields of one element, in record order.
constexpr ElementFieldRow elementFields[] = {
    {"x coordinate [", true},
    {"y coordinate [", true},
    {"z coordinate [", true},
};

} // namespace

// The same record in every variant: 20 bytes of padding and the count, then 12-byte elements from
// byte 32 on.
TemplateVCRA::TemplateVCRA(std::string instanceName_, int formatVersion_)
    : Template("VCRA", std::move(instanceName_), formatVersion_),
      header(*this, 20, "vector count"),
      vectors(elementFields)
{
    certified = true;
}

TemplateVCRA::~TemplateVCRA() = default;

void TemplateVCRA::buildFixedWidthArray(uint32_t count)
{
    vectors.build(mainFields, count, ElementOrdersAfterHeader(mainFields));
}

std::unique_ptr<Template> createTemplateVCRA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateVCRA>(instanceName, formatVersion);
}
