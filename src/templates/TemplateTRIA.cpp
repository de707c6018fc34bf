#include "templates/TemplateTRIA.h"

#include "templates/BodyParts.h"

#include <array>

namespace {

// The fields of one element, in record order.
constexpr ElementFieldRow elementFields[] = {
    {"parent bone (unused) [", true},
    {"child bone [", true},
    {"sibling bone [", true},
    {"unused bone [", false},
};

// Code i is body part i; code 0 also stands for no part.
constexpr std::array<IdRow, bodyPartCount> boneRows = [] {
    std::array<IdRow, bodyPartCount> rows{};
    for (size_t part = 0; part < bodyPartCount; ++part)
        rows[part] = {static_cast<int32_t>(part), static_cast<uint32_t>(part), bodyPartNames[part].data()};
    rows[0].name = "pelvis/none";
    return rows;
}();

} // namespace

// The same record in every variant: 22 bytes of padding and the count, then 4-byte elements
// from byte 32 on.
TemplateTRIA::TemplateTRIA(std::string instanceName_, int formatVersion_)
    : FixedWidthArrayTemplate("TRIA", std::move(instanceName_), formatVersion_, elementFields,
                              ElementOrders::AfterCountHeader),
      boneCodes(MakeIdValueMap(boneRows)),
      boneNames(MakeIdNameMap(boneRows)),
      header(*this, 22, "part index count")
{
    setCodeMaps(&boneCodes, &boneNames);
}

TemplateTRIA::~TemplateTRIA() = default;

std::unique_ptr<Template> createTemplateTRIA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRIA>(instanceName, formatVersion);
}
