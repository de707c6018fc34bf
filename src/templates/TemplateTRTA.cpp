/*
 * Describes an array of x, y, z offsets, one triple per element under a 16-bit count, and passes
 * it to FixedWidthArray.
 */
#include "templates/TemplateTRTA.h"

#include "model/CreateFunctions.h"
#include "templates/FixedWidthArrayRows.h"

#include <memory>

namespace {

using enum FieldClass;

constexpr auto kTRTAHeader = CountHeader(22, U16, "part offset count");
// An element is three 32-bit floats, 12 bytes, so 19 parts take 228 bytes after the header.
constexpr FieldRow kTRTAElement[] = {
    {F32, "x offset [", InAll(0)},
    {F32, "y offset [", InAll(1)},
    {F32, "z offset [", InAll(2)},
};

constexpr FixedWidthArrayRow kRow{"TRTA", kTRTAHeader, kTRTAElement, 4};

} // namespace

TemplateTRTA::TemplateTRTA(std::string name, int format) : FixedWidthArray(kRow, std::move(name), format) {}

std::unique_ptr<Template> createTemplateTRTA(const std::string& name, int format)
{
    return std::make_unique<TemplateTRTA>(name, format);
}
