// An animation of a character: its timing, its attack and extent summary, its states and type,
// and the offsets and counts of thirteen sections of per-frame and per-event data in the raw
// data.
#pragma once

#include "model/Template.h"

#include <memory>
#include <string>
#include <vector>

class TemplateTRAM : public Template {
public:
    TemplateTRAM(std::string instanceName, int formatVersion);
    ~TemplateTRAM() override;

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
};

std::unique_ptr<Template> createTemplateTRAM(const std::string& instanceName, int formatVersion);
