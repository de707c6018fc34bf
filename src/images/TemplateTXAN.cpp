/*
 * Holds a frame time and a run of texture links, and turns those links into a list of texture
 * pointers. The links exist only once buildFixedWidthArray has been given the frame count; before
 * that the link count is 0 and a walk gives an empty list. Links that cannot be followed are
 * dropped, so the list can be shorter than the link count.
 */
#include "images/TemplateTXAN.h"

#include "model/CreateFunctions.h"
#include "images/TemplateTXMP.h"
#include "support/Format.h"
#include "support/Messages.h"

#include <algorithm>

namespace {

using enum FieldClass;

// The same record in every variant: the frame count at byte 28, then one link per frame.
constexpr FieldRow kRows[] = {
    {Padding, "padding 1", InAll(2), 12, Export::Zeros},
    {U16, "ticks per frame", InAll(3)},
    {U16, "TPF low (unused)", InAll(4)},
    {U16, "TPF range (unused)", InAll(5)},
    {Padding, "padding 2", InAll(6), 2, Export::Zeros},
    {U32, "frame count", InAll(7)},
};
// Link i takes the order 8 + i.
constexpr FieldRow kTextureLinkRows[] = {
    {Link, "texture name [", InAll(0)},
};
constexpr int32_t kFirstLinkOrder = 8;

constexpr auto kTicksPerFrame = FieldNamed<FieldU16>(kRows, "ticks per frame");
constexpr auto kTextureLink = FieldNamed<FieldLink>(kTextureLinkRows, "texture name [");

// The rows ahead of the count take 12 + 2 + 2 + 2 + 2 = 20 bytes, and 8 bytes come before the
// first row.
constexpr uint64_t kFrameCountOffset = 28;

} // namespace

TemplateTXAN::TemplateTXAN(std::string instanceName_, int formatVersion_)
    : Template("TXAN", std::move(instanceName_), formatVersion_),
      ticksPerFrame(store_.build(kRows, &mainFields).get(kTicksPerFrame))
{
    fixedArrayCountOffset = kFrameCountOffset;
    fixedArrayCountBits = 32;
    hasLinks = true;
    certified = true;
}

TemplateTXAN::~TemplateTXAN() = default;

void TemplateTXAN::buildFixedWidthArray(uint32_t count)
{
    // Earlier links leave mainFields first, so that a second call with another count replaces them
    // instead of listing both sets.
    textureLinkStore_.clearFrom(mainFields);
    textureLinks_ = &textureLinkStore_.build({RepeatedRows{kTextureLinkRows, count, kFirstLinkOrder, 1}}, &mainFields);
}

// Needs the links to be built and i to be below textureLinkCount().
const FieldLink& TemplateTXAN::textureLink(size_t i) const
{
    return textureLinks_->get(kTextureLink, i, std::size(kTextureLinkRows));
}

int TemplateTXAN::getFrameDelayMs() const
{
    const int ticks = std::max<int>(ticksPerFrame.value(), 1);
    // A tick lasts 100/6 ms, and the added 3 is half the divisor, which rounds to the nearest: 1
    // tick gives 103 / 6 = 17, 2 give 203 / 6 = 33.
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
    frames.reserve(textureLinkCount());
    for (size_t i = 0; i < textureLinkCount(); ++i) {
        const uint32_t target = textureLink(i).value();
        // Tested before the bounds, since 0 would otherwise pass as the index of the first
        // instance.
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
