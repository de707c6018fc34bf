// Animation instance data for tests: the header values that the raw-data parser reads, placed
// at their packet offsets in the retail record (392 bytes) or the Windows alpha 6 one (382).
#pragma once

#include "templates/TemplateTRAM.h"

#include "fixtures/FixtureWriter.h"
#include "support/CaptureStreams.h"

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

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
    const bool alpha6 = variant == kWinA6;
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

// Reads the raw data into a fresh animation of the variant and keeps what it printed.
struct ReadAnimation {
    std::unique_ptr<TemplateTRAM> t;
    std::string err;
};

inline ReadAnimation Read(int format, const AnimationHeader& header, const FixtureBytes& raw)
{
    ReadAnimation result{std::make_unique<TemplateTRAM>("TRAMtest", format), {}};
    ApplyAnimationHeader(*result.t, header);
    CaptureStreams capture;
    result.t->readRawData(raw);
    result.err = capture.err();
    return result;
}

// The present aux fields by name: text, aux offset and order.
struct AuxField {
    std::string text;
    int32_t offset;
    int32_t order;
    bool visible;
    bool exported;
};

inline std::map<std::string, AuxField> AuxByName(const Template& t)
{
    std::map<std::string, AuxField> fields;
    for (Field* field : t.auxFields)
        fields[std::string(field->name())] = {field->toString(), field->currentOffset(),
                                              field->orderFor(field->getFormatVersion()), field->visibleFlag(),
                                              field->exportedFlag()};
    return fields;
}

inline size_t CountStartingWith(const Template& t, const std::string& prefix)
{
    size_t count = 0;
    for (const Field* field : t.auxFields)
        count += field->name().starts_with(prefix);
    return count;
}


inline uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }

// A small animation of three frames and two bones with one element in every section, and its
// raw data, each section at a known offset after 16 leading bytes.
struct SmallAnimation {
    AnimationHeader header;
    Bytes raw;
};

inline SmallAnimation MakeSmallAnimation(bool alpha6)
{
    SmallAnimation a;
    AnimationHeader& h = a.header;
    h.flags = 0x10000; // throwTarget: the take-damage section is read
    h.frames = 3;
    h.bodyParts = 2;
    h.compression = 6;
    h.attacks = h.takeDamages = h.motionBlurs = h.shortcuts = h.footsteps = h.particles = 1;
    h.sounds = alpha6 ? 0 : 1;
    h.extents = 1;
    Bytes& r = a.raw;
    r.zeros(16);
    h.offsets[TemplateTRAM::HeightTrack] = static_cast<uint32_t>(r.size());
    r.u32(FloatBits(1.0f)).u32(FloatBits(2.0f)).u32(FloatBits(3.0f));
    h.offsets[TemplateTRAM::HorizontalVelocity] = static_cast<uint32_t>(r.size());
    r.u32(FloatBits(0.5f)).u32(FloatBits(-0.5f)).u32(0).u32(0).u32(0).u32(FloatBits(4.0f));
    h.offsets[TemplateTRAM::Attack] = static_cast<uint32_t>(r.size());
    r.u32(0x3).u32(FloatBits(0.25f)).u32(0x5).u16(10).u16(1).u16(2).u16(57).u16(4).u16(5).u16(6).u16(7).u16(8);
    r.u8(0xAA).u8(0xBB);
    h.offsets[TemplateTRAM::TakeDamage] = static_cast<uint32_t>(r.size());
    r.u16(20).u16(1);
    h.offsets[TemplateTRAM::MotionBlur] = static_cast<uint32_t>(r.size());
    r.u32(0x100).u16(0).u16(2).u8(3).u8(4).u8(5).u8(0xCC);
    h.offsets[TemplateTRAM::Shortcut] = static_cast<uint32_t>(r.size());
    r.u16(6).u16(2).u32(1);
    h.offsets[TemplateTRAM::Throw] = static_cast<uint32_t>(r.size());
    r.u32(FloatBits(1.0f)).u32(FloatBits(2.0f)).u32(FloatBits(3.0f)).u32(FloatBits(4.0f)).u32(FloatBits(5.0f)).u16(95);
    h.offsets[TemplateTRAM::Footstep] = static_cast<uint32_t>(r.size());
    r.u16(1).u16(3);
    h.offsets[TemplateTRAM::Particle] = static_cast<uint32_t>(r.size());
    r.u16(0).u16(2).u16(10).u16(0).chars("spark").zeros(11);
    h.offsets[TemplateTRAM::Position] = static_cast<uint32_t>(r.size());
    for (int16_t f = 0; f < 3; ++f)
        r.u16(static_cast<uint16_t>(-1 - f)).u16(2).u16(300).u16(static_cast<uint16_t>(-4));
    h.offsets[TemplateTRAM::Rotation] = static_cast<uint32_t>(r.size());
    if (alpha6) {
        // Frame by frame, one value per bone: frame f, bone b holds 10f + b, 100, -(10f + b).
        for (int f = 0; f < 3; ++f)
            for (int b = 0; b < 2; ++b)
                r.u16(static_cast<uint16_t>(10 * f + b)).u16(100).u16(static_cast<uint16_t>(-(10 * f + b)));
    } else {
        // Bone 0: three keyframes one frame apart; bone 1: two, the interval of 5 passing the
        // last frame.
        r.u16(4).u16(24);
        r.u16(1).u16(2).u16(3).u8(1).u16(4).u16(5).u16(6).u8(1).u16(7).u16(8).u16(9);
        r.u16(10).u16(11).u16(12).u8(5).u16(13).u16(14).u16(15);
        h.offsets[TemplateTRAM::Sound] = static_cast<uint32_t>(r.size());
        r.chars("sound_osbd").zeros(22).u16(2);
    }
    h.offsets[TemplateTRAM::Extent] = static_cast<uint32_t>(r.size());
    r.u16(1).u16(2).u16(3).u16(0).u16(static_cast<uint16_t>(-5)).u16(6);
    return a;
}
