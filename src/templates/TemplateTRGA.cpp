/*
 * Supplies the constant description of an array of geometry links, a 16-bit count and then one
 * link per element, and passes it to the FixedWidthArray base.
 */
#include "templates/TemplateTRGA.h"

#include "model/CreateFunctions.h"
#include "templates/FixedWidthArrayRows.h"

#include <memory>

namespace {

using enum FieldClass;

constexpr auto kTRGAHeader = CountHeader(22, U16, "body part count");
constexpr FieldRow kTRGAElement[] = {{Link, "part geometry [", InAll(0)}};

using enum ArrayLinks;

// The elements are links, hence Resolved; the arrays of plain values leave that argument out or
// pass None.
constexpr FixedWidthArrayRow kRow{"TRGA", kTRGAHeader, kTRGAElement, 4, Resolved};

} // namespace

TemplateTRGA::TemplateTRGA(std::string name, int format) : FixedWidthArray(kRow, std::move(name), format) {}

std::unique_ptr<Template> createTemplateTRGA(const std::string& name, int format)
{
    return std::make_unique<TemplateTRGA>(name, format);
}
