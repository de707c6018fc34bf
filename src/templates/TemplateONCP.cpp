#include "templates/TemplateONCP.h"

namespace {

// The fields of one element, in record order. The runtime offset of the particle class is
// only in the retail record, which makes an element 88 bytes there and 84 in Windows alpha 6.
constexpr ElementFieldRow elementFields[] = {
    {"particle name [", true, 16},
    {"particle class name [", true, 64},
    {"body part [", true},
    {"particle padding [", true, 2},
    {"particle class offset (runtime) [", true, 0, ElementVariants::ExceptAlpha6},
};

} // namespace

// The 32-byte header, then the elements from byte 32 on. Mac beta 4 files carry the checksum of
// Windows alpha 6 for this tag, yet their records are the retail ones.
TemplateONCP::TemplateONCP(std::string instanceName_, int formatVersion_)
    : FixedWidthArrayTemplate("ONCP", std::move(instanceName_), formatVersion_, elementFields,
                              ElementOrders::AfterHeaderFields),
      header(*this, "particle classes found (runtime)", "particle count")
{
}

TemplateONCP::~TemplateONCP() = default;

std::unique_ptr<Template> createTemplateONCP(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateONCP>(instanceName, formatVersion);
}
