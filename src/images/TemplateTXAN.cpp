#include "images/TemplateTXAN.h"

#include "images/TemplateTXMP.h"
#include "support/Format.h"
#include "support/Messages.h"

#include <algorithm>

namespace {

// The fields of one element, in record order.
constexpr ElementFieldRow elementFields[] = {{"texture name [", true}};

constexpr uint32_t paddingOneSize = 12;
constexpr uint32_t paddingTwoSize = 2;
// The count follows the 8-byte instance header, the first padding, the three tick numbers and
// the second padding.
constexpr uint64_t frameCountOffset = 8 + paddingOneSize + 3 * 2 + paddingTwoSize;

} // namespace

// The same record in every variant: the header ends with the frame count at byte 28, then one
// 4-byte link per frame from byte 32 on.
TemplateTXAN::TemplateTXAN(std::string instanceName_, int formatVersion_)
    : FixedWidthArrayTemplate("TXAN", std::move(instanceName_), formatVersion_, elementFields,
                              ElementOrders::NextAfterHeaderFields),
      paddingOne("padding 1", 2, true, false, ByteArray{}, ByteArray(paddingOneSize, 0), paddingOneSize),
      ticksPerFrame("ticks per frame", 3, true, true, 0, 0),
      ticksLow("TPF low (unused)", 4, true, true, 0, 0),
      ticksRange("TPF range (unused)", 5, true, true, 0, 0),
      paddingTwo("padding 2", 6, true, false, ByteArray{}, ByteArray(paddingTwoSize, 0), paddingTwoSize),
      frameCount("frame count", 7, true, true, 0u, 0u)
{
    mainFields.reserve(mainFields.size() + 6);
    mainFields.insert(mainFields.end(), {&paddingOne, &ticksPerFrame, &ticksLow, &ticksRange, &paddingTwo, &frameCount});
    fixedArrayCountOffset = frameCountOffset;
    fixedArrayCountBits = 32;
    hasLinks = true;
}

TemplateTXAN::~TemplateTXAN() = default;

int TemplateTXAN::getFrameDelayMs() const
{
    const int ticks = std::max<int>(ticksPerFrame.value(), 1);
    return (ticks * 100 + 3) / 6;
}

FrameList TemplateTXAN::getAdditionalFrames(const std::vector<std::unique_ptr<Template>>& instances) const
{
    return walkTextureLinks(instances, "getAdditionalFrames()");
}

FrameList TemplateTXAN::walkTextureLinks(const std::vector<std::unique_ptr<Template>>& instances,
                                         std::string_view operation) const
{
    FrameList frames;
    frames.reserve(textureLinks().size());
    for (const FieldLink& link : textureLinks()) {
        const uint32_t target = link.value();
        if (target == 0)
            continue;
        if (target >= instances.size() || !instances[target]) {
            ReportError(txt::format("{}: Texture link index {} in TXAN instance {} is out of bounds.", operation,
                                    target, Quote(instanceName)));
            continue;
        }
        const auto* texture = dynamic_cast<const TemplateTXMP*>(instances[target].get());
        if (!texture) {
            ReportError(txt::format("{}: Instance at index {} linked from TXAN instance {} is not a TXMP instance.",
                                    operation, target, Quote(instanceName)));
            continue;
        }
        frames.push_back(texture);
    }
    return frames;
}

std::unique_ptr<Template> createTemplateTXAN(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTXAN>(instanceName, formatVersion);
}
