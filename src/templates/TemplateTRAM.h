// An animation of a character: its timing, its attack and extent summary, its states and type,
// and thirteen sections of per-frame and per-event data in the raw data, read into element
// fields (TemplateTRAMRawData.cpp) and converted from Windows alpha 6 to the retail layout
// (TemplateTRAMConversion.cpp).
#pragma once

#include "model/Template.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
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

    // The aux-field order of the first field of each section: every section has a budget of
    // orders from the header's counts, whether or not its fields exist, so that the sections
    // keep their places whatever was read before them. 64-bit: large counts pass 32 bits.
    std::array<int64_t, sectionCount> sectionFirstOrders() const;
    // Names of the bones 0 to "body part count" - 1: the body part names, then numbers.
    std::vector<std::string> boneNames() const;

    static constexpr size_t extentDirectionCount = 36;
    static constexpr uint32_t particleNameLength = 16;
    static constexpr uint32_t variantEndMarkerSize = 2;

    FieldU32 animationNamePointer;
    FieldOffset heightTrackOffset;
    FieldOffset horizontalVelocitiesOffset;
    FieldOffset attackDataOffset;
    FieldOffset takeDamageDataOffset;
    FieldOffset motionBlurDataOffset;
    FieldOffset shortcutDataOffset;
    FieldOffset throwDataOffset;
    FieldOffset footstepDataOffset;
    FieldOffset particleDataOffset;
    FieldOffset positionDataOffset;
    FieldOffset rotationDataOffset;
    FieldOffset soundDataOffset;
    FieldFlagSet32 animationFlags;
    FieldLink directAnimation0;
    FieldLink directAnimation1;
    FieldFlagSet32 usedBodyParts;
    FieldFlagSet32 replacedParts;
    FieldF32 finalRotation;
    FieldTypeCode16 movingDirection;
    FieldTypeCode16 vocalizationType;
    FieldF32 maxHorizontalAttackExtent;
    FieldF32 minYOfAttack;
    FieldF32 maxYOfAttack;
    // One per 10 degrees from 0 to 350.
    std::vector<FieldF32> extentAt;
    FieldU16 firstExtentFrame;
    FieldU8 firstExtentAttackIndex;
    FieldU8 firstExtentAttackFrameOffset;
    FieldF32 firstExtentPelvisX;
    FieldF32 firstExtentPelvisZ;
    FieldF32 firstExtentPelvisY;
    FieldF32 firstExtentLength;
    FieldF32 firstExtentMinY;
    FieldF32 firstExtentMaxY;
    FieldF32 firstExtentAngle;
    FieldU16 farthestExtentFrame;
    FieldU8 farthestExtentAttackIndex;
    FieldU8 farthestExtentAttackFrameOffset;
    FieldF32 farthestExtentPelvisX;
    FieldF32 farthestExtentPelvisZ;
    FieldF32 farthestExtentPelvisY;
    FieldF32 farthestExtentLength;
    FieldF32 farthestExtentMinY;
    FieldF32 farthestExtentMaxY;
    FieldF32 farthestExtentAngle;
    FieldTypeCode32 alternativeMoveDirection;
    FieldU32 extentDataPartCount;
    FieldOffset extentDataOffset;
    FieldString impactParticleName;
    FieldU16 hardPause;
    FieldU16 softPause;
    FieldU32 soundDataPartCount;
    FieldU32 soundPointer;
    FieldU16 soundStartFrame;
    FieldU16 frameRate;
    FieldU16 compressionSize;
    FieldTypeCode16 animationType;
    FieldTypeCode16 aimingType;
    FieldTypeCode16 fromState;
    FieldTypeCode16 toState;
    FieldU16 bodyPartCount;
    FieldU16 frameCount;
    FieldU16 duration;
    FieldFlagSet16 variant;
    FieldPadding variantEndMarker;
    FieldU16 atomicStart;
    FieldU16 atomicEnd;
    FieldU16 endInterpolation;
    FieldU16 maxInterpolation;
    FieldS16 actionFrame;
    FieldU16 firstLevelAvailable;
    FieldU8 firstInvulnerableFrame;
    FieldU8 lastInvulnerableFrame;
    FieldU8 attackPartCount;
    FieldU8 takeDamagePartCount;
    FieldU8 motionBlurPartCount;
    FieldU8 shortcutPartCount;
    FieldU8 footstepPartCount;
    FieldU8 particlePartCount;

    // The element fields of the raw-data sections but the rotations: one column per element
    // field of a section, in section and row order, each a vector reserved to its element count
    // before its first field is made, since auxFields and rawParts point into it.
    using ElementColumn =
        std::variant<std::vector<FieldU8>, std::vector<FieldS16>, std::vector<FieldU16>, std::vector<FieldU32>,
                     std::vector<FieldF32>, std::vector<FieldFlagSet32>, std::vector<FieldTypeCode16>,
                     std::vector<FieldPadding>, std::vector<FieldString>>;
    std::vector<ElementColumn> elementColumns;

    // Bone rotations: the x, y, z of 6-byte values or the x, y, z, w of 16-byte quaternions, the
    // intervals between keyframes and the track header of the keyframed layout.
    std::array<std::vector<FieldS16>, 3> rotationComponents;
    std::array<std::vector<FieldF32>, 4> rotationQuaternion;
    std::vector<FieldU8> rotationIntervals;
    std::optional<FieldDataBlob> rotationTrackHeader;

    // Safety limits of what one animation's raw data may ask for: parts of the two sections
    // counted in 32 bits, and rotation values (keyframes, or frames times bones in Windows
    // alpha 6).
    static constexpr uint32_t partCountLimit = 65535;

    // The two sizes of a rotation value ("compression size"): three 16-bit numbers, or a
    // quaternion of four floats.
    static constexpr uint32_t shortRotationSize = 6;
    static constexpr uint32_t quaternionRotationSize = 16;
    static constexpr uint64_t rotationValueLimit = 300000;

private:
    // Reads the rotation section; false when the parse must stop.
    bool readRotations(ByteView pool, int64_t firstOrder);
    // Makes the track header and the value and interval fields of keyframed rotation data,
    // keyCounts[b] keyframes for bone b, with orders from firstOrder on, and the section's raw
    // part. Values stay 0 and the header holds zero bytes.
    void makeKeyframedRotations(int32_t firstOrder, const std::vector<std::string>& bones,
                                std::span<const uint32_t> keyCounts, uint32_t valueSize);
    // The number of rotation values read (keyframes, or frames times bones in Windows alpha 6).
    size_t rotationValueCount() const;
    // Replaces the Windows alpha 6 rotation fields by keyframed ones holding the same values.
    void rebuildRotationsAsKeyframes();
    // Forgets every raw-data field and raw part.
    void clearRawData();
};

std::unique_ptr<Template> createTemplateTRAM(const std::string& instanceName, int formatVersion);
