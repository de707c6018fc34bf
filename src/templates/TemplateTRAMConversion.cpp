// The conversion of an animation read from Windows alpha 6 to the retail layout, and the
// sample instance that shows every raw-data section once.
#include "templates/TemplateTRAM.h"

#include "templates/AnimationValueTables.h"

#include "support/Format.h"
#include "support/Messages.h"

#include <algorithm>

namespace {

// Track starts are 16-bit offsets from the start of the rotation data, so the last track of
// one keyframe per frame must start within 65535 bytes.
bool TrackStartsFit(uint64_t frames, uint64_t bones, uint64_t valueSize)
{
    const uint64_t trackSize = frames * (valueSize + 1) - 1;
    return 2 * bones + (bones - 1) * trackSize <= 0xFFFF;
}

// The sample: every section once, one frame of nineteen bones of 6-byte values. Each section
// lies where the aux record puts it; all bytes are zero but the rotation track header.
constexpr uint32_t kSampleRawOffsets[TemplateTRAM::sectionCount] = {0,  4,  12,  44,  48,  60, 68,
                                                                    90, 94, 118, 126, 278, 312};
constexpr size_t kSampleSize = 324;
constexpr uint16_t kSampleBones = 19;

} // namespace

bool TemplateTRAM::convertToFormat(int targetFormat)
{
    if (targetFormat == targetFormatVersion)
        return true;
    if (targetFormat == kWinA6) {
        ReportAdvisory("Conversion of TRAM to Win alpha 6 format is not supported at this time.");
        return false;
    }
    // The retail variants share one layout.
    if (formatVersion != kWinA6)
        return true;
    // Already converted to another retail variant: the fields are in the retail layout.
    if (targetFormatVersion != kWinA6) {
        layoutAuxFields(targetFormat);
        targetFormatVersion = targetFormat;
        return true;
    }

    const uint64_t frames = frameCount.value();
    const uint64_t bones = bodyPartCount.value();
    const uint32_t valueSize = compressionSize.value();
    // Without every value (the raw data stopped before the rotations were read) there are no
    // rotation fields to rebuild, and the instance stays without rotation data.
    const bool rebuild = rawOffset(Rotation).value() != 0 && frames * bones != 0 && rotations_
                         && rotations_->size() == frames * bones * componentCount(valueSize);
    if (rebuild && !TrackStartsFit(frames, bones, valueSize)) {
        ReportError(txt::format("Rotation data for instance {} is too large for the track offsets of the retail "
                                "format; it cannot be converted.",
                                Quote(instanceName)));
        return false;
    }

    rawOffset(Sound).value() = 0;
    soundDataPartCount.value() = 0;
    firstInvulnerableFrame.value() = 0;
    lastInvulnerableFrame.value() = 0;
    if (rebuild) {
        // Written as retail tracks and read back: the fields are those of a retail animation
        // with the same values, their orders within the section's budget.
        const ByteArray tracks = rotationsAsKeyframes();
        clearRotations();
        readRotations(tracks, 0, targetFormat, sectionFirstOrders()[Rotation]);
    }

    layoutAuxFields(targetFormat);
    // The rebuilt rotation part goes back to its place among the sections.
    std::stable_sort(rawParts.begin(), rawParts.end(), [](const auto& a, const auto& b) {
        return static_cast<uint32_t>(a.second->currentOffset()) < static_cast<uint32_t>(b.second->currentOffset());
    });
    targetFormatVersion = targetFormat;
    return true;
}

ByteArray TemplateTRAM::rotationsAsKeyframes() const
{
    const size_t frames = frameCount.value();
    const size_t bones = bodyPartCount.value();
    const uint32_t valueSize = compressionSize.value();
    const size_t components = componentCount(valueSize);
    const size_t trackSize = frames * (valueSize + 1) - 1;

    ByteArray bytes;
    bytes.reserve(2 * bones + bones * trackSize);
    for (size_t b = 0; b < bones; ++b)
        WriteNum(bytes, static_cast<uint16_t>(2 * bones + b * trackSize));
    // The fields hold frame f, bone b at (f * bones + b) * components.
    for (size_t b = 0; b < bones; ++b)
        for (size_t f = 0; f < frames; ++f) {
            for (size_t c = 0; c < components; ++c)
                WriteNum(bytes, (*rotations_)[(f * bones + b) * components + c].valueVariant());
            if (f + 1 < frames)
                WriteNum(bytes, uint8_t{1});
        }
    return bytes;
}

void TemplateTRAM::populateSample()
{
    frameCount.value() = 1;
    bodyPartCount.value() = kSampleBones;
    compressionSize.value() = static_cast<uint16_t>(shortRotationSize);
    for (FieldU8* count : {&attackPartCount, &takeDamagePartCount, &motionBlurPartCount, &shortcutPartCount,
                           &footstepPartCount, &particlePartCount})
        count->value() = 1;
    animationFlags.value() = throwTargetFlagId;
    soundDataPartCount.value() = 1;
    extentDataPartCount.value() = 1;

    ByteArray block(kSampleSize, 0);
    const uint32_t rotationOffset = kSampleRawOffsets[Rotation];
    for (uint32_t i = 0; i < kSampleBones; ++i) {
        const uint32_t trackStart = 2 * kSampleBones + shortRotationSize * i;
        block[rotationOffset + 2 * i] = static_cast<uint8_t>(trackStart & 0xFF);
        block[rotationOffset + 2 * i + 1] = static_cast<uint8_t>(trackStart >> 8);
    }
    for (size_t s = 0; s < sectionCount; ++s)
        rawOffset(static_cast<Section>(s)).value() = kSampleRawOffsets[s];

    // Keyframed, as the retail variants store rotations.
    formatVersion = kPC11;
    readRawData(block);
}
