#include "templates/FixedWidthArrays.h"

#include "support/Format.h"
#include "support/Messages.h"
#include "templates/BodyParts.h"

#include <array>
#include <string_view>

namespace {

using enum FieldClass;
using enum Export;

// A padding after "index" and "level", then the element count: the header of most arrays.
consteval std::array<FieldRow, 2> CountHeader(uint32_t paddingSize, FieldClass countClass, const char* countName)
{
    return {{{Padding, "padding", InAll(2), paddingSize, Zeros}, {countClass, countName, InAll(3)}}};
}

// The header of the arrays whose entries the game looks up by name when it loads them: whether
// the lookup was done, and the count, which ends at byte 32.
consteval std::array<FieldRow, 4> LookupHeader(const char* foundName, const char* countName)
{
    return {{{Padding, "padding 1", InAll(2), 16, Zeros},
             {Bool, foundName, InAll(3)},
             {Padding, "padding 2", InAll(4), 3, Zeros},
             {U32, countName, InAll(5)}}};
}

// The header rows and element rows of each tag. An element row has as order its place in the
// element; the array adds the order of the first element field and m times the element number.
constexpr auto kIDXAHeader = CountHeader(20, U32, "index count");
constexpr FieldRow kIDXAElement[] = {{U32, "index [", InAll(0)}};

// The minimum and maximum corners of the bounding box, the centre and radius of the sphere.
constexpr FieldRow kPNTAHeader[] = {
    {Padding, "padding", InAll(2), 12, Zeros},
    {F32, "minimum x coordinate", InAll(3)},
    {F32, "minimum y coordinate", InAll(4)},
    {F32, "minimum z coordinate", InAll(5)},
    {F32, "maximum x coordinate", InAll(6)},
    {F32, "maximum y coordinate", InAll(7)},
    {F32, "maximum z coordinate", InAll(8)},
    {F32, "x coordinate of center", InAll(9)},
    {F32, "y coordinate of center", InAll(10)},
    {F32, "z coordinate of center", InAll(11)},
    {F32, "distance from center to each point", InAll(12)},
    {U32, "point count", InAll(13)},
};
// The element of the points and of the vectors.
constexpr FieldRow kCoordinates[] = {
    {F32, "x coordinate [", InAll(0)},
    {F32, "y coordinate [", InAll(1)},
    {F32, "z coordinate [", InAll(2)},
};

constexpr auto kTXCAHeader = CountHeader(20, U32, "texture coord count");
constexpr FieldRow kTXCAElement[] = {{F32, "u coordinate [", InAll(0)}, {F32, "v coordinate [", InAll(1)}};
// Bytes the game fills at run time, after the last element whatever the count.
constexpr FieldRow kTXCATrailing[] = {{Padding, "runtime coords", InAll(1000000), 480, Zeros}};

constexpr auto kVCRAHeader = CountHeader(20, U32, "vector count");

// The runtime values mean nothing outside the game: the export writes zero bytes for them.
constexpr FieldRow kTRACHeader[] = {
    {Padding, "padding", InAll(2), 16, Zeros},
    {Link, "TRAC link", InAll(3)},
    {U16, "runtime field", InAll(4), 0, Zeros},
    {U16, "animation count", InAll(5)},
};
constexpr FieldRow kTRACElement[] = {
    {U16, "animation weight [", InAll(0)},
    {U16, "animation runtime 1 [", InAll(1), 0, Zeros},
    {U32, "animation runtime 2 [", InAll(2), 0, Zeros},
    {Link, "TRAM link [", InAll(3)},
};

constexpr auto kTRGAHeader = CountHeader(22, U16, "body part count");
constexpr FieldRow kTRGAElement[] = {{Link, "part geometry [", InAll(0)}};

// Code i is body part i; code 0 also stands for no part.
constexpr std::array<IdRow, bodyPartCount> kBoneRows = [] {
    std::array<IdRow, bodyPartCount> rows{};
    for (size_t part = 0; part < bodyPartCount; ++part)
        rows[part] = {static_cast<int32_t>(part), static_cast<uint32_t>(part), bodyPartNames[part].data()};
    rows[0].name = "pelvis/none";
    return rows;
}();
constexpr ValueMapsFunction kBones = SharedValueMaps<kBoneRows>;
constexpr auto kTRIAHeader = CountHeader(22, U16, "part index count");
constexpr FieldRow kTRIAElement[] = {
    {TypeCode8, "parent bone (unused) [", InAll(0), 0, Value, kBones},
    {TypeCode8, "child bone [", InAll(1), 0, Value, kBones},
    {TypeCode8, "sibling bone [", InAll(2), 0, Value, kBones},
    {TypeCode8, "unused bone [", InAll(3), 0, Zeros, kBones},
};

constexpr auto kTRMAHeader = CountHeader(22, U16, "texture count");
constexpr FieldRow kTRMAElement[] = {{Link, "texture [", InAll(0)}};

constexpr auto kTRSCHeader = CountHeader(22, U16, "aiming screen count");
constexpr FieldRow kTRSCElement[] = {{Link, "aiming screen [", InAll(0)}};

constexpr auto kTRTAHeader = CountHeader(22, U16, "part offset count");
constexpr FieldRow kTRTAElement[] = {
    {F32, "x offset [", InAll(0)},
    {F32, "y offset [", InAll(1)},
    {F32, "z offset [", InAll(2)},
};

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

// 164 bytes in every variant.
constexpr auto kONIAHeader = LookupHeader("indices found (runtime)", "impact count");
constexpr FieldRow kONIAElement[] = {
    {String, "impact name [", InAll(0), 16},
    {String, "impact type name [", InAll(1), 128},
    {String, "impact modifier [", InAll(2), 16},
    {U16, "impact type (runtime) [", InAll(3)},
    {U16, "modifier type (runtime) [", InAll(4)},
};

using enum ArrayLinks;

// Tag, header after "index" and "level" (the count last), element, order of the first element
// field, links, fields after the elements.
constexpr FixedWidthArrayRow kArrays[] = {
    {"IDXA", kIDXAHeader, kIDXAElement, 4},
    {"PNTA", kPNTAHeader, kCoordinates, 15},
    {"TXCA", kTXCAHeader, kTXCAElement, 5, None, kTXCATrailing},
    {"VCRA", kVCRAHeader, kCoordinates, 5},
    {"TRAC", kTRACHeader, kTRACElement, 7, Resolved},
    {"TRGA", kTRGAHeader, kTRGAElement, 4, Resolved},
    {"TRIA", kTRIAHeader, kTRIAElement, 4},
    {"TRMA", kTRMAHeader, kTRMAElement, 4, Resolved},
    {"TRSC", kTRSCHeader, kTRSCElement, 4, Resolved},
    {"TRTA", kTRTAHeader, kTRTAElement, 4},
    {"ONCP", kONCPHeader, kONCPElement, 7},
    {"ONIA", kONIAHeader, kONIAElement, 7},
};

consteval const FixedWidthArrayRow& ArrayRow(std::string_view tag)
{
    for (const FixedWidthArrayRow& row : kArrays)
        if (row.tag == tag)
            return row;
    throw "no fixed-width array has this tag";
}

using TemplatePointer = std::unique_ptr<Template>;

template <typename T>
TemplatePointer Create(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<T>(instanceName, formatVersion);
}

constexpr FieldRow kDeadSpaceRows[] = {{Padding, "dead space", InAll(1000000), 0, Zeros}};
constexpr auto kDeadSpace = FieldNamed<FieldPadding>(kDeadSpaceRows, "dead space");

uint64_t RoundUpTo32(uint64_t n)
{
    return (n + 31) / 32 * 32;
}

} // namespace

// Each class takes the row of its tag.
TemplateIDXA::TemplateIDXA(std::string name, int format) : FixedWidthArray(ArrayRow("IDXA"), std::move(name), format) {}
TemplatePNTA::TemplatePNTA(std::string name, int format) : FixedWidthArray(ArrayRow("PNTA"), std::move(name), format) {}
TemplateTXCA::TemplateTXCA(std::string name, int format) : FixedWidthArray(ArrayRow("TXCA"), std::move(name), format) {}
TemplateVCRA::TemplateVCRA(std::string name, int format) : FixedWidthArray(ArrayRow("VCRA"), std::move(name), format) {}
TemplateTRAC::TemplateTRAC(std::string name, int format) : FixedWidthArray(ArrayRow("TRAC"), std::move(name), format) {}
TemplateTRGA::TemplateTRGA(std::string name, int format) : FixedWidthArray(ArrayRow("TRGA"), std::move(name), format) {}
TemplateTRIA::TemplateTRIA(std::string name, int format) : FixedWidthArray(ArrayRow("TRIA"), std::move(name), format) {}
TemplateTRMA::TemplateTRMA(std::string name, int format) : FixedWidthArray(ArrayRow("TRMA"), std::move(name), format) {}
TemplateTRSC::TemplateTRSC(std::string name, int format) : FixedWidthArray(ArrayRow("TRSC"), std::move(name), format) {}
TemplateTRTA::TemplateTRTA(std::string name, int format) : FixedWidthArray(ArrayRow("TRTA"), std::move(name), format) {}
TemplateONCP::TemplateONCP(std::string name, int format) : FixedWidthArray(ArrayRow("ONCP"), std::move(name), format) {}
TemplateONIA::TemplateONIA(std::string name, int format) : FixedWidthArray(ArrayRow("ONIA"), std::move(name), format) {}

TemplatePointer createTemplateIDXA(const std::string& name, int format) { return Create<TemplateIDXA>(name, format); }
TemplatePointer createTemplatePNTA(const std::string& name, int format) { return Create<TemplatePNTA>(name, format); }
TemplatePointer createTemplateTXCA(const std::string& name, int format) { return Create<TemplateTXCA>(name, format); }
TemplatePointer createTemplateVCRA(const std::string& name, int format) { return Create<TemplateVCRA>(name, format); }
TemplatePointer createTemplateTRAC(const std::string& name, int format) { return Create<TemplateTRAC>(name, format); }
TemplatePointer createTemplateTRGA(const std::string& name, int format) { return Create<TemplateTRGA>(name, format); }
TemplatePointer createTemplateTRIA(const std::string& name, int format) { return Create<TemplateTRIA>(name, format); }
TemplatePointer createTemplateTRMA(const std::string& name, int format) { return Create<TemplateTRMA>(name, format); }
TemplatePointer createTemplateTRSC(const std::string& name, int format) { return Create<TemplateTRSC>(name, format); }
TemplatePointer createTemplateTRTA(const std::string& name, int format) { return Create<TemplateTRTA>(name, format); }
TemplatePointer createTemplateONCP(const std::string& name, int format) { return Create<TemplateONCP>(name, format); }
TemplatePointer createTemplateONIA(const std::string& name, int format) { return Create<TemplateONIA>(name, format); }

// Bytes past the points, beyond the next 32-byte boundary, are dead space: kept as a padding
// right after the points, so the record's size covers them.
void TemplatePNTA::readTrailingData(ByteView packet)
{
    uint64_t end = 0;
    for (auto it = mainFields.rbegin(); it != mainFields.rend(); ++it)
        if ((*it)->currentOffset() >= 0) {
            end = static_cast<uint64_t>((*it)->currentOffset()) + (*it)->byteSize();
            break;
        }
    const uint64_t aligned = RoundUpTo32(end);
    if (packet.size() <= aligned)
        return;
    uint64_t size = packet.size() - aligned;
    if (size > deadSpaceLimit) {
        ReportAdvisory(txt::format("Calculated dead space after PNTA exceeds safety limit; capping to {}.",
                                   deadSpaceLimit));
        size = deadSpaceLimit;
    }
    FieldPadding& deadSpace = store_.build(kDeadSpaceRows, &mainFields).get(kDeadSpace);
    deadSpace.setFixedSize(static_cast<uint32_t>(size));
    deadSpace.setOffset(static_cast<int32_t>(end));
    ReadNum(deadSpace.valueVariant(), packet, end, deadSpace.readSize());
    layoutMainFields(formatVersion);
}
