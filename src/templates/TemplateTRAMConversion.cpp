// The conversion of an animation read from Windows alpha 6 to the retail layout, and the
// sample instance that shows every raw-data section once.
#include "templates/TemplateTRAM.h"

#include "templates/AnimationValueTables.h"

#include "support/Format.h"
#include "support/Messages.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kWindowsAlpha6 = 0;
constexpr int kPC11 = 3;

// Track starts are 16-bit offsets from the start of the rotation data, so the last track of
// one keyframe per frame must start within 65535 bytes.
bool TrackStartsFit(uint64_t frames, uint64_t bones, uint64_t valueSize)
{
    const uint64_t trackSize = frames * (valueSize + 1) - 1;
    return 2 * bones + (bones - 1) * trackSize <= 0xFFFF;
}

template <typename F>
bool InFields(const Field* field, const std::vector<F>& fields)
{
    if (fields.empty())
        return false;
    const std::less<const Field*> before;
    return !before(field, &fields.front()) && !before(&fields.back(), field);
}

// The sample: every section once, one frame of nineteen bones of 6-byte values. Each section
// lies where the aux record puts it; all bytes are zero but the rotation track header.
struct SampleSection {
    FieldOffset TemplateTRAM::*offset;
    uint32_t rawOffset;
};
constexpr SampleSection kSampleSections[] = {
    {&TemplateTRAM::heightTrackOffset, 0},      {&TemplateTRAM::horizontalVelocitiesOffset, 4},
    {&TemplateTRAM::attackDataOffset, 12},      {&TemplateTRAM::takeDamageDataOffset, 44},
    {&TemplateTRAM::motionBlurDataOffset, 48},  {&TemplateTRAM::shortcutDataOffset, 60},
    {&TemplateTRAM::throwDataOffset, 68},       {&TemplateTRAM::footstepDataOffset, 90},
    {&TemplateTRAM::particleDataOffset, 94},    {&TemplateTRAM::positionDataOffset, 118},
    {&TemplateTRAM::rotationDataOffset, 126},   {&TemplateTRAM::soundDataOffset, 278},
    {&TemplateTRAM::extentDataOffset, 312},
};
constexpr size_t kSampleSize = 324;
constexpr uint32_t kSampleRotationOffset = 126;
constexpr uint16_t kSampleBones = 19;

} // namespace

bool TemplateTRAM::convertToFormat(int targetFormat)
{
    if (targetFormat == targetFormatVersion)
        return true;
    if (targetFormat == kWindowsAlpha6) {
        ReportAdvisory("Conversion of TRAM to Win alpha 6 format is not supported at this time.");
        return false;
    }
    // The retail variants share one layout.
    if (formatVersion != kWindowsAlpha6)
        return true;
    // Already converted to another retail variant: the fields are in the retail layout.
    if (targetFormatVersion != kWindowsAlpha6) {
        layoutAuxFields(targetFormat);
        targetFormatVersion = targetFormat;
        return true;
    }

    const uint64_t frames = frameCount.value();
    const uint64_t bones = bodyPartCount.value();
    // Without every value (the raw data stopped before the rotations were read) there are no
    // rotation fields to rebuild, and the instance stays without rotation data.
    const bool rebuild = rotationDataOffset.value() != 0 && frames * bones != 0
                         && rotationValueCount() == frames * bones;
    if (rebuild && !TrackStartsFit(frames, bones, compressionSize.value())) {
        ReportError(txt::format("Rotation data for instance {} is too large for the track offsets of the retail "
                                "format; it cannot be converted.",
                                Quote(instanceName)));
        return false;
    }

    soundDataOffset.value() = 0;
    soundDataPartCount.value() = 0;
    firstInvulnerableFrame.value() = 0;
    lastInvulnerableFrame.value() = 0;
    if (rebuild)
        rebuildRotationsAsKeyframes();

    layoutAuxFields(targetFormat);
    // The rebuilt rotation part goes back to its place among the sections.
    std::stable_sort(rawParts.begin(), rawParts.end(), [](const auto& a, const auto& b) {
        return static_cast<uint32_t>(a.second->currentOffset()) < static_cast<uint32_t>(b.second->currentOffset());
    });
    targetFormatVersion = targetFormat;
    return true;
}

void TemplateTRAM::rebuildRotationsAsKeyframes()
{
    const size_t frames = frameCount.value();
    const size_t bones = bodyPartCount.value();
    const uint32_t valueSize = compressionSize.value();
    const bool quaternions = valueSize == quaternionRotationSize;

    // The values, frame by frame (index f * bones + b), as the Windows alpha 6 fields hold them.
    std::array<std::vector<int16_t>, 3> shorts;
    std::array<std::vector<float>, 4> floats;
    for (size_t c = 0; c < shorts.size(); ++c)
        for (const FieldS16& field : rotationComponents[c])
            shorts[c].push_back(field.value());
    for (size_t c = 0; c < floats.size(); ++c)
        for (const FieldF32& field : rotationQuaternion[c])
            floats[c].push_back(field.value());

    std::erase_if(auxFields, [this](const Field* field) {
        return std::any_of(rotationComponents.begin(), rotationComponents.end(),
                           [field](const auto& fields) { return InFields(field, fields); })
               || std::any_of(rotationQuaternion.begin(), rotationQuaternion.end(),
                              [field](const auto& fields) { return InFields(field, fields); });
    });
    std::erase_if(rawParts, [this](const auto& part) { return part.first == &rotationDataOffset; });
    for (auto& fields : rotationComponents)
        fields.clear();
    for (auto& fields : rotationQuaternion)
        fields.clear();
    rotationIntervals.clear();

    // Orders stay within the section's budget: one header field, then per bone and frame the
    // value and an interval.
    const auto firstOrder = static_cast<int32_t>(sectionFirstOrders()[Rotation]);
    makeKeyframedRotations(firstOrder, boneNames(), std::vector<uint32_t>(bones, static_cast<uint32_t>(frames)),
                           valueSize);

    ByteArray& header = rotationTrackHeader->value();
    header.clear();
    const size_t trackSize = frames * (valueSize + 1) - 1;
    for (size_t b = 0; b < bones; ++b)
        WriteNum(header, static_cast<uint16_t>(2 * bones + b * trackSize));

    size_t interval = 0;
    for (size_t b = 0; b < bones; ++b)
        for (size_t f = 0; f < frames; ++f) {
            const size_t from = f * bones + b;
            const size_t to = b * frames + f;
            if (quaternions)
                for (size_t c = 0; c < floats.size(); ++c)
                    rotationQuaternion[c][to].value() = floats[c][from];
            else
                for (size_t c = 0; c < shorts.size(); ++c)
                    rotationComponents[c][to].value() = shorts[c][from];
            if (f + 1 < frames)
                rotationIntervals[interval++].value() = 1;
        }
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
    for (uint32_t i = 0; i < kSampleBones; ++i) {
        const uint32_t trackStart = 2 * kSampleBones + shortRotationSize * i;
        block[kSampleRotationOffset + 2 * i] = static_cast<uint8_t>(trackStart & 0xFF);
        block[kSampleRotationOffset + 2 * i + 1] = static_cast<uint8_t>(trackStart >> 8);
    }
    for (const SampleSection& section : kSampleSections)
        (this->*section.offset).value() = section.rawOffset;

    // Keyframed, as the retail variants store rotations.
    formatVersion = kPC11;
    readRawData(block);
}
