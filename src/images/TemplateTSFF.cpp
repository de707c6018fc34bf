#include "images/TemplateTSFF.h"

#include "templates/ArrayElements.h"

namespace {

// The count of font links sits just before the links themselves.
constexpr uint64_t fontCountOffset = 28;

} // namespace

TemplateTSFF::TemplateTSFF(std::string instanceName_, int formatVersion_)
    : Template("TSFF", std::move(instanceName_), formatVersion_),
      padding("padding", ordersExceptAlpha6(2), true, false, ByteArray{}, ByteArray{}, 16),
      fontLanguage("font language", 3, true, true, 0u, 0u, 0u),
      fontTypeCount("font type count", ordersExceptAlpha6(4), true, true, 0u, 0u),
      font1("font 1", ordersAlpha6Only(5), true, true, 0u, 0u, 0u),
      font2("font 2", ordersAlpha6Only(6), true, true, 0u, 0u, 0u),
      font3("font 3", ordersAlpha6Only(7), true, true, 0u, 0u, 0u)
{
    hasLinks = true;
    certified = true;
    fixedArrayCountOffset = fontCountOffset;
    mainFields.reserve(mainFields.size() + 6);
    for (Field* field : std::initializer_list<Field*>{&padding, &fontLanguage, &fontTypeCount, &font1, &font2, &font3})
        mainFields.push_back(field);
}

TemplateTSFF::~TemplateTSFF() = default;

void TemplateTSFF::buildFixedWidthArray(uint32_t count)
{
    BuildArrayElements(fonts, mainFields, count, "font [", ordersExceptAlpha6(0), 0u, 0u, 0u);
}

bool TemplateTSFF::hasFixedWidthArray()
{
    return formatVersion != 0;
}

std::unique_ptr<Template> createTemplateTSFF(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTSFF>(instanceName, formatVersion);
}
