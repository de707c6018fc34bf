/*
 * Describes an animation collection to FixedWidthArray through constant tables, one for the header
 * and one for the repeated element, joined in kRow; the constructor passes kRow on and adds no
 * behaviour of its own.
 */
#include "templates/TemplateTRAC.h"

#include "model/CreateFunctions.h"

#include <memory>

namespace {

using enum FieldClass;
using enum Export;

// The runtime values mean nothing outside the game: the export writes zero bytes for them.
constexpr FieldRow kTRACHeader[] = {
    {Padding, "padding", InAll(2), 16, Zeros},
    {Link, "TRAC link", InAll(3)},
    {U16, "runtime field", InAll(4), 0, Zeros},
    {U16, "animation count", InAll(5)},
};
// These orders count within one element and so restart at 0, while the header's orders start at 2.
constexpr FieldRow kTRACElement[] = {
    {U16, "animation weight [", InAll(0)},
    {U16, "animation runtime 1 [", InAll(1), 0, Zeros},
    {U32, "animation runtime 2 [", InAll(2), 0, Zeros},
    {Link, "TRAM link [", InAll(3)},
};

using enum ArrayLinks;

constexpr FixedWidthArrayRow kRow{"TRAC", kTRACHeader, kTRACElement, 7, Resolved};

} // namespace

TemplateTRAC::TemplateTRAC(std::string name, int format) : FixedWidthArray(kRow, std::move(name), format) {}

std::unique_ptr<Template> createTemplateTRAC(const std::string& name, int format)
{
    return std::make_unique<TemplateTRAC>(name, format);
}
