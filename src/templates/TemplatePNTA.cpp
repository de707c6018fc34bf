/*
 * Describes a point array with its bounds in the header and hands it to FixedWidthArray, then adds
 * a step of its own for surplus bytes. That step needs the offsets of the point fields, so it can
 * only run after they are laid out.
 */
#include "templates/TemplatePNTA.h"

#include "model/CreateFunctions.h"
#include "support/Format.h"
#include "support/Messages.h"
#include "templates/FixedWidthArrayRows.h"

#include <memory>

namespace {

using enum FieldClass;
using enum Export;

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

constexpr FixedWidthArrayRow kRow{"PNTA", kPNTAHeader, kCoordinates, 15};

// The width is 0 until readTrailingData knows the real one; the order lies far above the header's
// highest, 13.
constexpr FieldRow kDeadSpaceRows[] = {{Padding, "dead space", InAll(1000000), 0, Zeros}};
constexpr auto kDeadSpace = FieldNamed<FieldPadding>(kDeadSpaceRows, "dead space");

// Multiples of 32 stay as they are: 100 becomes 128, 128 stays 128 and 0 stays 0.
uint64_t RoundUpTo32(uint64_t n)
{
    return (n + 31) / 32 * 32;
}

} // namespace

TemplatePNTA::TemplatePNTA(std::string name, int format) : FixedWidthArray(kRow, std::move(name), format) {}

std::unique_ptr<Template> createTemplatePNTA(const std::string& name, int format)
{
    return std::make_unique<TemplatePNTA>(name, format);
}

// Bytes past the points, beyond the next 32-byte boundary, are dead space: kept as a padding
// right after the points, so the record's size covers them.
void TemplatePNTA::readTrailingData(ByteView packet)
{
    uint64_t end = 0;
    // Fields with a negative offset are not placed in this record, so the last placed one marks
    // the end.
    for (auto it = mainFields.rbegin(); it != mainFields.rend(); ++it)
        if ((*it)->currentOffset() >= 0) {
            end = static_cast<uint64_t>((*it)->currentOffset()) + (*it)->byteSize();
            break;
        }
    const uint64_t aligned = RoundUpTo32(end);
    if (packet.size() <= aligned)
        return;
    // With an end of 100 and a packet of 160 bytes this gives 160 - 128 = 32.
    uint64_t size = packet.size() - aligned;
    if (size > deadSpaceLimit) {
        ReportAdvisory(txt::format("Calculated dead space after PNTA exceeds safety limit; capping to {}.",
                                   deadSpaceLimit));
        size = deadSpaceLimit;
    }
    FieldPadding& deadSpace = store_.build(kDeadSpaceRows, &mainFields).get(kDeadSpace);
    deadSpace.setFixedSize(static_cast<uint32_t>(size));
    // Starting at the end, not at the boundary, makes the record 132 bytes in that example, which
    // rounds up to the packet's 160.
    deadSpace.setOffset(static_cast<int32_t>(end));
    ReadNum(deadSpace.valueVariant(), packet, end, deadSpace.readSize());
    // The layout is made again because a field has been added.
    layoutMainFields(formatVersion);
}
