#include "templates/TemplateTRAC.h"

namespace {

// The fields of one element, in record order.
constexpr ElementFieldRow elementFields[] = {
    {"animation weight [", true},
    {"animation runtime 1 [", false},
    {"animation runtime 2 [", false},
    {"TRAM link [", true},
};

// The count follows the 8-byte instance header, the padding, the link and the runtime field.
constexpr uint64_t animationCountOffset = 8 + TemplateTRAC::paddingSize + 4 + 2;

} // namespace

// The same record in every variant: the header ends at byte 32, then 12-byte elements. The
// runtime values mean nothing outside the game, so the export writes zero bytes in their place.
TemplateTRAC::TemplateTRAC(std::string instanceName_, int formatVersion_)
    : FixedWidthArrayTemplate("TRAC", std::move(instanceName_), formatVersion_, elementFields,
                              ElementOrders::AfterHeaderFields),
      padding("padding", 2, true, false, ByteArray{}, ByteArray(paddingSize, 0), paddingSize),
      parentCollection("TRAC link", 3, true, true, 0u, 0u, 0u),
      runtimeField("runtime field", 4, true, false, uint16_t{0}, uint16_t{0}),
      animationCount("animation count", 5, true, true, uint16_t{0}, uint16_t{0})
{
    mainFields.insert(mainFields.end(), {&padding, &parentCollection, &runtimeField, &animationCount});
    fixedArrayCountOffset = animationCountOffset;
    fixedArrayCountBits = 16;
    hasLinks = true;
}

TemplateTRAC::~TemplateTRAC() = default;

std::unique_ptr<Template> createTemplateTRAC(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRAC>(instanceName, formatVersion);
}
