#include "templates/TemplateTRMA.h"

namespace {

// The fields of one element, in record order.
constexpr ElementFieldRow elementFields[] = {{"texture [", true}};

} // namespace

// The same record in every variant: 22 bytes of padding and the count, then 4-byte elements from
// byte 32 on.
TemplateTRMA::TemplateTRMA(std::string instanceName_, int formatVersion_)
    : Template("TRMA", std::move(instanceName_), formatVersion_),
      header(*this, 22, "texture count"),
      textures(elementFields)
{
    hasLinks = true;
    certified = true;
}

TemplateTRMA::~TemplateTRMA() = default;

void TemplateTRMA::buildFixedWidthArray(uint32_t count)
{
    textures.build(mainFields, count, elementOrdersAfterCountHeader);
}

std::unique_ptr<Template> createTemplateTRMA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRMA>(instanceName, formatVersion);
}
