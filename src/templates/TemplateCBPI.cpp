#include "templates/TemplateCBPI.h"

#include "model/CreateFunctions.h"
#include "templates/BodyParts.h"

namespace {

// 236 bytes in every variant: after "index" and "level", three groups of one link per body
// part, orders 2 to 58.
constexpr std::string_view kGroups[] = {"impact - hit - ", "impact - blocked - ", "impact - killed - "};
constexpr auto kNames = MakeBodyPartFieldNames(kGroups);
constexpr auto kRows = BodyPartRows<kNames>(FieldClass::Link, 2);

} // namespace

TemplateCBPI::TemplateCBPI(std::string instanceName_, int formatVersion_)
    : Template("CBPI", std::move(instanceName_), formatVersion_)
{
    store_.build(kRows, &mainFields);
    hasLinks = true;
    certified = true;
}

TemplateCBPI::~TemplateCBPI() = default;

std::unique_ptr<Template> createTemplateCBPI(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateCBPI>(instanceName, formatVersion);
}
