#include "templates/TemplateCBPI.h"

#include "templates/FieldArray.h"

namespace {

constexpr BodyPartFieldNames impactNames[TemplateCBPI::groupCount] = {
    MakeBodyPartFieldNames("impact - hit - "),
    MakeBodyPartFieldNames("impact - blocked - "),
    MakeBodyPartFieldNames("impact - killed - "),
};

// The links follow "index" and "level" in group order, so link i has order 2 + i in every
// variant.
constexpr int32_t firstLinkOrder = 2;

} // namespace

TemplateCBPI::TemplateCBPI(std::string instanceName_, int formatVersion_)
    : Template("CBPI", std::move(instanceName_), formatVersion_),
      impacts(MakeFieldArray<FieldLink, linkCount>([](size_t i) {
          return FieldLink(impactNames[i / bodyPartCount].text[i % bodyPartCount],
                           firstLinkOrder + static_cast<int32_t>(i), true, true, 0u, 0u, 0u);
      }))
{
    hasLinks = true;
    certified = true;
    mainFields.reserve(mainFields.size() + impacts.size());
    for (FieldLink& link : impacts)
        mainFields.push_back(&link);
}

TemplateCBPI::~TemplateCBPI() = default;

std::unique_ptr<Template> createTemplateCBPI(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateCBPI>(instanceName, formatVersion);
}
