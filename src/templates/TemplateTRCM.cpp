#include "templates/TemplateTRCM.h"

#include "model/CreateFunctions.h"

namespace {

using enum FieldClass;
using enum Export;

// 104 bytes in every variant. The polygon count, the padding, the file name and the pointers
// mean nothing outside the game that wrote them, so the export writes zero bytes in their place.
constexpr FieldRow kRows[] = {
    {U32, "polygon count (unused)", InAll(2), 0, Zeros},
    {U16, "body part count", InAll(3)},
    {Padding, "padding", InAll(4), 2, Zeros},
    {String, "source file name", InAll(5), 64, Zeros},
    {Offset, "geometries pointer (runtime)", InAll(6), 0, Zeros},
    {Offset, "translations pointer (runtime)", InAll(7), 0, Zeros},
    {Offset, "indexes pointer (runtime)", InAll(8), 0, Zeros},
    {Link, "TRGA link", InAll(9)},
    {Link, "TRTA link", InAll(10)},
    {Link, "TRIA link", InAll(11)},
};

} // namespace

TemplateTRCM::TemplateTRCM(std::string instanceName_, int formatVersion_)
    : Template("TRCM", std::move(instanceName_), formatVersion_)
{
    store_.build(kRows, &mainFields);
    hasLinks = true;
    certified = true;
}

TemplateTRCM::~TemplateTRCM() = default;

std::unique_ptr<Template> createTemplateTRCM(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRCM>(instanceName, formatVersion);
}
