#include "templates/TemplateCBPM.h"

#include "templates/FieldArray.h"

namespace {

constexpr BodyPartFieldNames materialNames = MakeBodyPartFieldNames("material - ");

// The links follow "index" and "level", so body part i has order 2 + i in every variant.
constexpr int32_t firstLinkOrder = 2;

} // namespace

TemplateCBPM::TemplateCBPM(std::string instanceName_, int formatVersion_)
    : Template("CBPM", std::move(instanceName_), formatVersion_),
      materials(MakeFieldArray<FieldLink, bodyPartCount>([](size_t part) {
          return FieldLink(materialNames.text[part], firstLinkOrder + static_cast<int32_t>(part), true, true,
                           0u, 0u, 0u);
      }))
{
    hasLinks = true;
    certified = true;
    mainFields.reserve(mainFields.size() + materials.size());
    for (FieldLink& link : materials)
        mainFields.push_back(&link);
}

TemplateCBPM::~TemplateCBPM() = default;

std::unique_ptr<Template> createTemplateCBPM(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateCBPM>(instanceName, formatVersion);
}
