// Animation instance data for tests: the header values that the raw-data parser reads, placed
// at their packet offsets in the retail record (392 bytes) or the Windows alpha 6 one (382).
#pragma once

#include "templates/TemplateTRAM.h"

#include "fixtures/FixtureWriter.h"

#include <array>
#include <cstdint>

constexpr uint64_t kTRAMChecksumAlpha6 = 0xF805FB2B4;
constexpr uint64_t kTRAMChecksumRetail = 0x107E3CC918;

constexpr size_t kSectionCount = TemplateTRAM::sectionCount;

struct AnimationHeader {
    std::array<uint32_t, kSectionCount> offsets{}; // by TemplateTRAM::Section
    uint32_t flags = 0;
    uint16_t frames = 0;
    uint16_t bodyParts = 0;
    uint16_t compression = 0;
    uint8_t attacks = 0, takeDamages = 0, motionBlurs = 0, shortcuts = 0, footsteps = 0, particles = 0;
    uint32_t sounds = 0;
    uint32_t extents = 0;
};

// Packet offsets (from the start of the 8-byte instance header) of the fields a test sets.
struct AnimationPacketPlaces {
    size_t rawOffsets[kSectionCount];
    size_t flags, extentCount, soundCount, compression, bodyParts, frames, counts, size;
};

inline AnimationPacketPlaces AnimationPlaces(bool alpha6)
{
    if (alpha6)
        return {{12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 0, 312}, 56, 308, 0, 344, 354, 356, 376, 382};
    return {{12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 316}, 60, 312, 340, 352, 362, 364, 386, 392};
}

// The packet after its 8-byte header ("index" and "level" come from the fixture writer).
inline FixtureBytes AnimationPacket(Variant variant, const AnimationHeader& h, Bytes base = {})
{
    const bool alpha6 = variant == Variant::WinA6;
    const AnimationPacketPlaces at = AnimationPlaces(alpha6);
    if (base.size() < at.size - 8)
        base.zeros(at.size - 8 - base.size());
    const auto put32 = [&](size_t offset, uint32_t v) { base.putU32(offset - 8, v); };
    const auto put16 = [&](size_t offset, uint16_t v) { base.putU16(offset - 8, v); };
    for (size_t s = 0; s < kSectionCount; ++s)
        if (!(alpha6 && s == TemplateTRAM::Sound))
            put32(at.rawOffsets[s], h.offsets[s]);
    put32(at.flags, h.flags);
    put32(at.extentCount, h.extents);
    if (!alpha6)
        put32(at.soundCount, h.sounds);
    put16(at.compression, h.compression);
    put16(at.bodyParts, h.bodyParts);
    put16(at.frames, h.frames);
    const uint8_t counts[] = {h.attacks, h.takeDamages, h.motionBlurs, h.shortcuts, h.footsteps, h.particles};
    for (size_t i = 0; i < 6; ++i)
        base.data.at(at.counts - 8 + i) = counts[i];
    return base.data;
}

// The same values set on a template directly, for tests that hand it raw data themselves.
inline void ApplyAnimationHeader(TemplateTRAM& t, const AnimationHeader& h)
{
    FieldOffset* offsets[kSectionCount] = {&t.heightTrackOffset,  &t.horizontalVelocitiesOffset, &t.attackDataOffset,
                                           &t.takeDamageDataOffset, &t.motionBlurDataOffset,     &t.shortcutDataOffset,
                                           &t.throwDataOffset,    &t.footstepDataOffset,         &t.particleDataOffset,
                                           &t.positionDataOffset, &t.rotationDataOffset,         &t.soundDataOffset,
                                           &t.extentDataOffset};
    for (size_t s = 0; s < kSectionCount; ++s)
        offsets[s]->value() = h.offsets[s];
    t.animationFlags.value() = h.flags;
    t.frameCount.value() = h.frames;
    t.bodyPartCount.value() = h.bodyParts;
    t.compressionSize.value() = h.compression;
    t.attackPartCount.value() = h.attacks;
    t.takeDamagePartCount.value() = h.takeDamages;
    t.motionBlurPartCount.value() = h.motionBlurs;
    t.shortcutPartCount.value() = h.shortcuts;
    t.footstepPartCount.value() = h.footsteps;
    t.particlePartCount.value() = h.particles;
    t.soundDataPartCount.value() = h.sounds;
    t.extentDataPartCount.value() = h.extents;
}
