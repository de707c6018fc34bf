// An animation of a character: its timing, its attack and extent summary, its states and type,
// and thirteen sections of per-frame and per-event data in the raw data, read into element
// fields (TemplateTRAMRawData.cpp) and converted from Windows alpha 6 to the retail layout
// (TemplateTRAMConversion.cpp).
#pragma once

#include "model/Template.h"
#include "templates/Record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TemplateTRAM : public Template {
public:
    TemplateTRAM(std::string instanceName, int formatVersion);
    ~TemplateTRAM() override;
    void readRawData(ByteView pool) override;
    // From Windows alpha 6 to a retail variant: the four retail-only header fields are cleared
    // and the per-frame rotations become keyframed tracks, one keyframe per frame.
    bool convertToFormat(int targetFormat) override;
    // One element in every raw-data section, read from a block of zero bytes as PC 1.1 data.
    void populateSample() override;

    // The raw-data sections, in the order they lie in the aux record.
    enum Section : size_t {
        HeightTrack,
        HorizontalVelocity,
        Attack,
        TakeDamage,
        MotionBlur,
        Shortcut,
        Throw,
        Footstep,
        Particle,
        Position,
        Rotation,
        Sound,
        Extent,
    };
    static constexpr size_t sectionCount = 13;
    static constexpr size_t extentDirectionCount = 36;

    // The header field that holds where a section lies in the raw data.
    FieldOffset& rawOffset(Section section) const;
    // The aux-field order of the first field of each section: every section has a budget of
    // orders from the header's counts, whether or not its fields exist, so that the sections
    // keep their places whatever was read before them. 64-bit: large counts pass 32 bits.
    std::array<int64_t, sectionCount> sectionFirstOrders() const;
    // Names of the bones 0 to "body part count" - 1: the body part names, then numbers.
    std::vector<std::string> boneNames() const;

    // Safety limits of what one animation's raw data may ask for: parts of the two sections
    // counted in 32 bits, and rotation values (keyframes, or frames times bones in Windows
    // alpha 6).
    static constexpr uint32_t partCountLimit = 65535;
    static constexpr uint64_t rotationValueLimit = 300000;

    // The two sizes of a rotation value ("compression size"): three 16-bit numbers, or a
    // quaternion of four floats.
    static constexpr uint32_t shortRotationSize = 6;
    static constexpr uint32_t quaternionRotationSize = 16;

private:
    FieldStore headerStore_;
    FieldStore sectionStore_;
    FieldStore rotationStore_;
    FieldBlock& header_;
    // The rotation fields read, or null.
    FieldBlock* rotations_ = nullptr;

public:
    // The header fields that the raw-data reader, the conversion and the sample use.
    FieldFlagSet32& animationFlags;
    FieldU32& extentDataPartCount;
    FieldU32& soundDataPartCount;
    FieldU16& compressionSize;
    FieldU16& bodyPartCount;
    FieldU16& frameCount;
    FieldU8& firstInvulnerableFrame;
    FieldU8& lastInvulnerableFrame;
    FieldU8& attackPartCount;
    FieldU8& takeDamagePartCount;
    FieldU8& motionBlurPartCount;
    FieldU8& shortcutPartCount;
    FieldU8& footstepPartCount;
    FieldU8& particlePartCount;

private:
    // The numbers of a rotation value of the size: 3 or 4; 0 for a size that is neither.
    static size_t componentCount(uint32_t valueSize);
    // Reads rotation data at offset in the pool as the variant stores it, keyframed (retail) or
    // frame by frame (Windows alpha 6), into fields with orders from firstOrder on, laid out
    // for the variant; false when the parse must stop.
    bool readRotations(ByteView pool, uint64_t offset, int variant, int64_t firstOrder);
    // Makes the track header and the value and interval fields of keyframed rotation data,
    // keyCounts[b] keyframes for bone b, with orders from firstOrder on, and the section's raw
    // part.
    FieldBlock& makeKeyframedRotations(int32_t firstOrder, const std::vector<std::string>& bones,
                                       std::span<const uint32_t> keyCounts, uint32_t valueSize);
    // Makes the fields of Windows alpha 6 rotation data: per frame one value per bone.
    FieldBlock& makeFrameRotations(int32_t firstOrder, const std::vector<std::string>& bones, uint32_t frames,
                                   uint32_t valueSize);
    // The Windows alpha 6 rotation values as the retail layout stores them: a header of track
    // starts, then per bone one keyframe per frame, each one frame after the one before.
    ByteArray rotationsAsKeyframes() const;
    // Forgets the rotation fields and their raw part.
    void clearRotations();
    // Forgets every raw-data field and raw part.
    void clearRawData();
};
