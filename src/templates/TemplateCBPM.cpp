#include "templates/TemplateCBPM.h"

#include "model/CreateFunctions.h"
#include "templates/BodyParts.h"

namespace {

// 84 bytes in every variant: after "index" and "level", one link per body part, orders 2 to 20.
constexpr std::string_view kGroups[] = {"material - "};
constexpr auto kNames = MakeBodyPartFieldNames(kGroups);
constexpr auto kRows = BodyPartRows<kNames>(FieldClass::Link, 2);

} // namespace

TemplateCBPM::TemplateCBPM(std::string instanceName_, int formatVersion_)
    : Template("CBPM", std::move(instanceName_), formatVersion_)
{
    store_.build(kRows, &mainFields);
    hasLinks = true;
    certified = true;
}

TemplateCBPM::~TemplateCBPM() = default;

std::unique_ptr<Template> createTemplateCBPM(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateCBPM>(instanceName, formatVersion);
}
