#include "templates/TemplateTRTA.h"

namespace {

// The fields of one element, in record order.
constexpr ElementFieldRow elementFields[] = {
    {"x offset [", true},
    {"y offset [", true},
    {"z offset [", true},
};

} // namespace

// The same record in every variant: 22 bytes of padding and the count, then 12-byte
// elements from byte 32 on.
TemplateTRTA::TemplateTRTA(std::string instanceName_, int formatVersion_)
    : FixedWidthArrayTemplate("TRTA", std::move(instanceName_), formatVersion_, elementFields,
                              ElementOrders::AfterCountHeader),
      header(*this, 22, "part offset count")
{
}

TemplateTRTA::~TemplateTRTA() = default;

std::unique_ptr<Template> createTemplateTRTA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRTA>(instanceName, formatVersion);
}
