#include "templates/TemplateONIA.h"

namespace {

// The fields of one element, in record order: 164 bytes in every variant.
constexpr ElementFieldRow elementFields[] = {
    {"impact name [", true, 16},
    {"impact type name [", true, 128},
    {"impact modifier [", true, 16},
    {"impact type (runtime) [", true},
    {"modifier type (runtime) [", true},
};

} // namespace

// The same record in every variant: the 32-byte header, then the elements from byte 32 on.
TemplateONIA::TemplateONIA(std::string instanceName_, int formatVersion_)
    : FixedWidthArrayTemplate("ONIA", std::move(instanceName_), formatVersion_, elementFields,
                              ElementOrders::AfterHeaderFields),
      header(*this, "indices found (runtime)", "impact count")
{
}

TemplateONIA::~TemplateONIA() = default;

std::unique_ptr<Template> createTemplateONIA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateONIA>(instanceName, formatVersion);
}
