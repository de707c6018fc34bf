/*
 * Describes the impact list as a lookup header and a five-field element and passes both to
 * FixedWidthArray through one constant row.
 */
#include "templates/TemplateONIA.h"

#include "model/CreateFunctions.h"
#include "templates/FixedWidthArrayRows.h"

#include <memory>

namespace {

using enum FieldClass;

// 164 bytes in every variant.
constexpr auto kONIAHeader = LookupHeader("indices found (runtime)", "impact count");
// The widths add up to the stated size, 16 + 128 + 16 + 2 + 2 = 164; changing one would shift
// every element after the first.
constexpr FieldRow kONIAElement[] = {
    {String, "impact name [", InAll(0), 16},
    {String, "impact type name [", InAll(1), 128},
    {String, "impact modifier [", InAll(2), 16},
    {U16, "impact type (runtime) [", InAll(3)},
    {U16, "modifier type (runtime) [", InAll(4)},
};

constexpr FixedWidthArrayRow kRow{"ONIA", kONIAHeader, kONIAElement, 7};

} // namespace

TemplateONIA::TemplateONIA(std::string name, int format) : FixedWidthArray(kRow, std::move(name), format) {}

std::unique_ptr<Template> createTemplateONIA(const std::string& name, int format)
{
    return std::make_unique<TemplateONIA>(name, format);
}
