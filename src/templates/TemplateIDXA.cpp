/*
 * Describes an array of 32-bit indexes by a count header and a one-field element, and passes that
 * description to FixedWidthArray, whose constructor is the only code called on it here.
 */
#include "templates/TemplateIDXA.h"

#include "model/CreateFunctions.h"
#include "templates/FixedWidthArrayRows.h"

#include <memory>

namespace {

using enum FieldClass;

constexpr auto kIDXAHeader = CountHeader(20, U32, "index count");
constexpr FieldRow kIDXAElement[] = {{U32, "index [", InAll(0)}};

constexpr FixedWidthArrayRow kRow{"IDXA", kIDXAHeader, kIDXAElement, 4};

} // namespace

TemplateIDXA::TemplateIDXA(std::string name, int format) : FixedWidthArray(kRow, std::move(name), format) {}

std::unique_ptr<Template> createTemplateIDXA(const std::string& name, int format)
{
    return std::make_unique<TemplateIDXA>(name, format);
}
