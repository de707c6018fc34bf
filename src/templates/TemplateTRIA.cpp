/*
 * Describes the body hierarchy as four bone codes per element and builds their code-to-name table
 * at compile time. The table feeds kBones, the element rows refer to kBones, and kRow joins those
 * rows to the header for FixedWidthArray.
 */
#include "templates/TemplateTRIA.h"

#include "model/CreateFunctions.h"
#include "templates/BodyParts.h"
#include "templates/FixedWidthArrayRows.h"

#include <array>
#include <memory>

namespace {

using enum FieldClass;
using enum Export;

// Code i is body part i; code 0 also stands for no part.
constexpr std::array<IdRow, bodyPartCount> kBoneRows = [] {
    std::array<IdRow, bodyPartCount> rows{};
    for (size_t part = 0; part < bodyPartCount; ++part)
        rows[part] = {static_cast<int32_t>(part), static_cast<uint32_t>(part), bodyPartNames[part].data()};
    // Has to follow the loop, which fills entry 0 with bodyPartNames[0].
    rows[0].name = "pelvis/none";
    return rows;
}();
// As a template argument kBoneRows must be a compile-time constant, hence the lambda called on the
// spot.
constexpr ValueMapsFunction kBones = SharedValueMaps<kBoneRows>;
constexpr auto kTRIAHeader = CountHeader(22, U16, "part index count");
// The parent code is labelled unused but still exported by value; only the fourth code is written
// as zeros.
constexpr FieldRow kTRIAElement[] = {
    {TypeCode8, "parent bone (unused) [", InAll(0), 0, Value, kBones},
    {TypeCode8, "child bone [", InAll(1), 0, Value, kBones},
    {TypeCode8, "sibling bone [", InAll(2), 0, Value, kBones},
    {TypeCode8, "unused bone [", InAll(3), 0, Zeros, kBones},
};

constexpr FixedWidthArrayRow kRow{"TRIA", kTRIAHeader, kTRIAElement, 4};

} // namespace

TemplateTRIA::TemplateTRIA(std::string name, int format) : FixedWidthArray(kRow, std::move(name), format) {}

std::unique_ptr<Template> createTemplateTRIA(const std::string& name, int format)
{
    return std::make_unique<TemplateTRIA>(name, format);
}
