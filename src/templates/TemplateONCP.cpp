#include "templates/TemplateONCP.h"

#include "model/CreateFunctions.h"
#include "templates/FixedWidthArrayRows.h"

#include <memory>

namespace {

using enum FieldClass;

// The runtime offset of the particle class is only in the retail record, which makes an element
// 88 bytes there and 84 in Windows alpha 6. Mac beta 4 files carry the checksum of Windows
// alpha 6 for this tag, yet their records are the retail ones.
constexpr auto kONCPHeader = LookupHeader("particle classes found (runtime)", "particle count");
constexpr FieldRow kONCPElement[] = {
    {String, "particle name [", InAll(0), 16},
    {String, "particle class name [", InAll(1), 64},
    {U16, "body part [", InAll(2)},
    {Padding, "particle padding [", InAll(3), 2},
    {Offset, "particle class offset (runtime) [", InRetail(4)},
};

constexpr FixedWidthArrayRow kRow{"ONCP", kONCPHeader, kONCPElement, 7};

} // namespace

TemplateONCP::TemplateONCP(std::string name, int format) : FixedWidthArray(kRow, std::move(name), format) {}

std::unique_ptr<Template> createTemplateONCP(const std::string& name, int format)
{
    return std::make_unique<TemplateONCP>(name, format);
}
