/*
 * Describes an array of vectors behind a 32-bit count for FixedWidthArray.
 */
#include "templates/TemplateVCRA.h"

#include "model/CreateFunctions.h"
#include "templates/FixedWidthArrayRows.h"

#include <memory>

namespace {

using enum FieldClass;

constexpr auto kVCRAHeader = CountHeader(20, U32, "vector count");

// kCoordinates comes from an include rather than from this namespace, so changing it can alter
// other arrays too.
constexpr FixedWidthArrayRow kRow{"VCRA", kVCRAHeader, kCoordinates, 5};

} // namespace

TemplateVCRA::TemplateVCRA(std::string name, int format) : FixedWidthArray(kRow, std::move(name), format) {}

std::unique_ptr<Template> createTemplateVCRA(const std::string& name, int format)
{
    return std::make_unique<TemplateVCRA>(name, format);
}
