/*
 * Describes a list of links to aiming screens, counted by a 16-bit header field, and leaves the
 * array handling to the FixedWidthArray base.
 */
#include "templates/TemplateTRSC.h"

#include "model/CreateFunctions.h"
#include "templates/FixedWidthArrayRows.h"

#include <memory>

namespace {

using enum FieldClass;

constexpr auto kTRSCHeader = CountHeader(22, U16, "aiming screen count");
constexpr FieldRow kTRSCElement[] = {{Link, "aiming screen [", InAll(0)}};

using enum ArrayLinks;

constexpr FixedWidthArrayRow kRow{"TRSC", kTRSCHeader, kTRSCElement, 4, Resolved};

} // namespace

TemplateTRSC::TemplateTRSC(std::string name, int format) : FixedWidthArray(kRow, std::move(name), format) {}

std::unique_ptr<Template> createTemplateTRSC(const std::string& name, int format)
{
    // The name is copied into the constructor's parameter and moved on from there, so the caller's
    // string stays intact.
    return std::make_unique<TemplateTRSC>(name, format);
}
