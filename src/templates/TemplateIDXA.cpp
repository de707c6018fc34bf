#include "templates/TemplateIDXA.h"

namespace {

// The fields of one element, in record order.
constexpr ElementFieldRow elementFields[] = {{"index [", true}};

} // namespace

// The same record in every variant: 20 bytes of padding and the count, then 4-byte
// elements from byte 32 on.
TemplateIDXA::TemplateIDXA(std::string instanceName_, int formatVersion_)
    : FixedWidthArrayTemplate("IDXA", std::move(instanceName_), formatVersion_, elementFields,
                              ElementOrders::AfterCountHeader),
      header(*this, 20, "index count")
{
}

TemplateIDXA::~TemplateIDXA() = default;

std::unique_ptr<Template> createTemplateIDXA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateIDXA>(instanceName, formatVersion);
}
