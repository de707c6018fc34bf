#include "templates/TemplatePNTA.h"

#include "templates/FieldArray.h"
#include "support/Format.h"
#include "support/Messages.h"

namespace {

// The fields of one element, in record order.
constexpr ElementFieldRow elementFields[] = {
    {"x coordinate [", true},
    {"y coordinate [", true},
    {"z coordinate [", true},
};

constexpr const char* boundsNames[TemplatePNTA::boundsCount] = {
    "minimum x coordinate",   "minimum y coordinate",   "minimum z coordinate",
    "maximum x coordinate",   "maximum y coordinate",   "maximum z coordinate",
    "x coordinate of center", "y coordinate of center", "z coordinate of center",
    "distance from center to each point",
};

constexpr int32_t firstBoundsOrder = 3;
constexpr int32_t pointCountOrder = firstBoundsOrder + static_cast<int32_t>(TemplatePNTA::boundsCount);
// The count follows the 8-byte instance header, the padding and the ten floats.
constexpr uint64_t pointCountOffset = 8 + TemplatePNTA::paddingSize + 4 * TemplatePNTA::boundsCount;

uint64_t RoundUpTo32(uint64_t n)
{
    return (n + 31) / 32 * 32;
}

} // namespace

// The same record in every variant: the header up to the count ends at byte 64, then 12-byte
// points.
TemplatePNTA::TemplatePNTA(std::string instanceName_, int formatVersion_)
    : FixedWidthArrayTemplate("PNTA", std::move(instanceName_), formatVersion_, elementFields,
                              ElementOrders::AfterHeaderFields),
      padding("padding", 2, true, false, ByteArray{}, ByteArray(paddingSize, 0), paddingSize),
      bounds(MakeFieldArray<FieldF32, boundsCount>([](size_t i) {
          return FieldF32(boundsNames[i], firstBoundsOrder + static_cast<int32_t>(i), true, true, 0.0f, 0.0f);
      })),
      pointCount("point count", pointCountOrder, true, true, 0u, 0u),
      deadSpace("dead space", 1000000, true, false, ByteArray{}, ByteArray{}, 0)
{
    mainFields.reserve(mainFields.size() + 2 + boundsCount);
    mainFields.push_back(&padding);
    for (FieldF32& bound : bounds)
        mainFields.push_back(&bound);
    mainFields.push_back(&pointCount);
    fixedArrayCountOffset = pointCountOffset;
    fixedArrayCountBits = 32;
}

TemplatePNTA::~TemplatePNTA() = default;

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
    deadSpace.setFixedSize(static_cast<uint32_t>(size));
    deadSpace.setOffset(static_cast<int32_t>(end));
    mainFields.push_back(&deadSpace);
    ReadNum(deadSpace.valueVariant(), packet, end, deadSpace.readSize());
    layoutMainFields(formatVersion);
}

std::unique_ptr<Template> createTemplatePNTA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplatePNTA>(instanceName, formatVersion);
}
