/*
 * Describes an array of texture links for FixedWidthArray: kTRMAHeader gives the count and
 * kTRMAElement the single link that repeats.
 */
#include "templates/TemplateTRMA.h"

#include "model/CreateFunctions.h"
#include "templates/FixedWidthArrayRows.h"

#include <memory>

namespace {

using enum FieldClass;

// Being U16, the count cannot exceed 65535 textures.
constexpr auto kTRMAHeader = CountHeader(22, U16, "texture count");
constexpr FieldRow kTRMAElement[] = {{Link, "texture [", InAll(0)}};

using enum ArrayLinks;

constexpr FixedWidthArrayRow kRow{"TRMA", kTRMAHeader, kTRMAElement, 4, Resolved};

} // namespace

TemplateTRMA::TemplateTRMA(std::string name, int format) : FixedWidthArray(kRow, std::move(name), format) {}

std::unique_ptr<Template> createTemplateTRMA(const std::string& name, int format)
{
    return std::make_unique<TemplateTRMA>(name, format);
}
