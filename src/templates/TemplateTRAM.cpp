#include "templates/TemplateTRAM.h"

#include "templates/AnimationValueTables.h"

#include <string>

namespace {

using Table = AnimationValueTables::Table;

const AnimationValueTables& Tables()
{
    return GetAnimationValueTables();
}

// The fields of the header, as most of them are: visible, exported, value and default 0.
template <typename F, typename Orders>
F Plain(FieldName name, Orders orders)
{
    return F(std::move(name), orders, true, true, {}, {});
}

// Pointers of the game at run time: listed, written as zeros.
template <typename F>
F Runtime(FieldName name, int32_t order)
{
    return F(std::move(name), order, true, false, {}, {});
}

template <typename F, typename Orders>
F Coded(FieldName name, Orders orders, const Table& table)
{
    return F(std::move(name), orders, true, true, {}, {}, &table.values, &table.names);
}

// "extent at 0°" .. "extent at 350°"; the degree sign is the UTF-8 sequence C2 B0.
std::string ExtentName(size_t k)
{
    return "extent at " + std::to_string(10 * k) + "\xC2\xB0";
}

constexpr int32_t firstExtentOrder = 26;

} // namespace

// 392 bytes in the retail variants; Windows alpha 6 lacks the sound data offset and count and
// the two invulnerable frames, 382 bytes.
TemplateTRAM::TemplateTRAM(std::string instanceName_, int formatVersion_)
    : Template("TRAM", std::move(instanceName_), formatVersion_),
      animationNamePointer(Runtime<FieldU32>("animation name pointer (runtime)", 2)),
      heightTrackOffset(Plain<FieldOffset>("height track raw offset", 3)),
      horizontalVelocitiesOffset(Plain<FieldOffset>("horizontal velocities raw offset", 4)),
      attackDataOffset(Plain<FieldOffset>("attack data raw offset", 5)),
      takeDamageDataOffset(Plain<FieldOffset>("take-damage data raw offset", 6)),
      motionBlurDataOffset(Plain<FieldOffset>("motion blur data raw offset", 7)),
      shortcutDataOffset(Plain<FieldOffset>("shortcut data raw offset", 8)),
      throwDataOffset(Plain<FieldOffset>("throw data raw offset", 9)),
      footstepDataOffset(Plain<FieldOffset>("footstep data raw offset", 10)),
      particleDataOffset(Plain<FieldOffset>("particle data raw offset", 11)),
      positionDataOffset(Plain<FieldOffset>("position data raw offset", 12)),
      rotationDataOffset(Plain<FieldOffset>("rotation data raw offset", 13)),
      soundDataOffset(Plain<FieldOffset>("sound data raw offset", ordersExceptAlpha6(14))),
      animationFlags(Coded<FieldFlagSet32>("animation flags", 15, Tables().animationFlags)),
      directAnimation0("direct animation 0", 16, true, true, 0u, 0u, 0u),
      directAnimation1("direct animation 1", 17, true, true, 0u, 0u, 0u),
      usedBodyParts(Coded<FieldFlagSet32>("used body parts", 18, Tables().bodyParts)),
      replacedParts(Coded<FieldFlagSet32>("replaced parts", 19, Tables().bodyParts)),
      finalRotation(Plain<FieldF32>("final rotation", 20)),
      movingDirection(Coded<FieldTypeCode16>("moving direction", 21, Tables().directions)),
      vocalizationType(Coded<FieldTypeCode16>("vocalization type", 22, Tables().vocalizations)),
      maxHorizontalAttackExtent(Plain<FieldF32>("max horizontal attack extent", 23)),
      minYOfAttack(Plain<FieldF32>("min Y of attack", 24)),
      maxYOfAttack(Plain<FieldF32>("max Y of attack", 25)),
      firstExtentFrame(Plain<FieldU16>("first extent frame", 62)),
      firstExtentAttackIndex(Plain<FieldU8>("first extent attack index", 63)),
      firstExtentAttackFrameOffset(Plain<FieldU8>("first extent attack frame offset", 64)),
      firstExtentPelvisX(Plain<FieldF32>("first extent pelvis X", 65)),
      firstExtentPelvisZ(Plain<FieldF32>("first extent pelvis Z", 66)),
      firstExtentPelvisY(Plain<FieldF32>("first extent pelvis Y", 67)),
      firstExtentLength(Plain<FieldF32>("first extent length", 68)),
      firstExtentMinY(Plain<FieldF32>("first extent min Y", 69)),
      firstExtentMaxY(Plain<FieldF32>("first extent max Y", 70)),
      firstExtentAngle(Plain<FieldF32>("first extent angle", 71)),
      farthestExtentFrame(Plain<FieldU16>("farthest extent frame", 72)),
      farthestExtentAttackIndex(Plain<FieldU8>("farthest extent attack index", 73)),
      farthestExtentAttackFrameOffset(Plain<FieldU8>("farthest extent attack frame offset", 74)),
      farthestExtentPelvisX(Plain<FieldF32>("farthest extent pelvis X", 75)),
      farthestExtentPelvisZ(Plain<FieldF32>("farthest extent pelvis Z", 76)),
      farthestExtentPelvisY(Plain<FieldF32>("farthest extent pelvis Y", 77)),
      farthestExtentLength(Plain<FieldF32>("farthest extent length", 78)),
      farthestExtentMinY(Plain<FieldF32>("farthest extent min Y", 79)),
      farthestExtentMaxY(Plain<FieldF32>("farthest extent max Y", 80)),
      farthestExtentAngle(Plain<FieldF32>("farthest extent angle", 81)),
      alternativeMoveDirection(Coded<FieldTypeCode32>("alternative move direction", 82, Tables().directions)),
      extentDataPartCount(Plain<FieldU32>("extent data part count", 83)),
      extentDataOffset(Plain<FieldOffset>("extent data raw offset", 84)),
      impactParticleName("impact particle name", 85, true, true, std::string{}, std::string{}, 0),
      hardPause(Plain<FieldU16>("hard pause", 86)),
      softPause(Plain<FieldU16>("soft pause", 87)),
      soundDataPartCount(Plain<FieldU32>("sound data part count", ordersExceptAlpha6(88))),
      soundPointer(Runtime<FieldU32>("sound pointer (runtime)", 89)),
      soundStartFrame(Runtime<FieldU16>("sound start frame (runtime)", 90)),
      frameRate(Plain<FieldU16>("frame rate", 91)),
      compressionSize(Plain<FieldU16>("compression size", 92)),
      animationType(Coded<FieldTypeCode16>("animation type", 93, Tables().animationTypes)),
      aimingType(Coded<FieldTypeCode16>("aiming type", 94, Tables().animationTypes)),
      fromState(Coded<FieldTypeCode16>("from state", 95, Tables().states)),
      toState(Coded<FieldTypeCode16>("to state", 96, Tables().states)),
      bodyPartCount(Plain<FieldU16>("body part count", 97)),
      frameCount(Plain<FieldU16>("frame count", 98)),
      duration(Plain<FieldU16>("duration", 99)),
      variant(Coded<FieldFlagSet16>("variant", 100, Tables().variants)),
      variantEndMarker("variant end marker", 101, true, false, ByteArray{}, ByteArray{}, 0),
      atomicStart(Plain<FieldU16>("atomic start", 102)),
      atomicEnd(Plain<FieldU16>("atomic end", 103)),
      endInterpolation(Plain<FieldU16>("end interpolation", 104)),
      maxInterpolation(Plain<FieldU16>("max interpolation", 105)),
      actionFrame(Plain<FieldS16>("action frame", 106)),
      firstLevelAvailable(Plain<FieldU16>("first level available", 107)),
      firstInvulnerableFrame(Plain<FieldU8>("first invulnerable frame", ordersExceptAlpha6(108))),
      lastInvulnerableFrame(Plain<FieldU8>("last invulnerable frame", ordersExceptAlpha6(109))),
      attackPartCount(Plain<FieldU8>("attack part count", 110)),
      takeDamagePartCount(Plain<FieldU8>("take-damage data part count", 111)),
      motionBlurPartCount(Plain<FieldU8>("motion blur data part count", 112)),
      shortcutPartCount(Plain<FieldU8>("shortcut data part count", 113)),
      footstepPartCount(Plain<FieldU8>("footstep data part count", 114)),
      particlePartCount(Plain<FieldU8>("particle data part count", 115))
{
    extentAt.reserve(extentDirectionCount);
    for (size_t k = 0; k < extentDirectionCount; ++k)
        extentAt.emplace_back(ExtentName(k), firstExtentOrder + static_cast<int32_t>(k), true, true, 0.0f, 0.0f);

    hasLinks = true;
    hasRawData = true;
    certified = true;

    mainFields.reserve(2 + 24 + extentDirectionCount + 54);
    mainFields.insert(mainFields.end(),
                      {&animationNamePointer, &heightTrackOffset, &horizontalVelocitiesOffset, &attackDataOffset,
                       &takeDamageDataOffset, &motionBlurDataOffset, &shortcutDataOffset, &throwDataOffset,
                       &footstepDataOffset, &particleDataOffset, &positionDataOffset, &rotationDataOffset,
                       &soundDataOffset, &animationFlags, &directAnimation0, &directAnimation1, &usedBodyParts,
                       &replacedParts, &finalRotation, &movingDirection, &vocalizationType,
                       &maxHorizontalAttackExtent, &minYOfAttack, &maxYOfAttack});
    for (FieldF32& extent : extentAt)
        mainFields.push_back(&extent);
    mainFields.insert(
        mainFields.end(),
        {&firstExtentFrame,         &firstExtentAttackIndex,       &firstExtentAttackFrameOffset,
         &firstExtentPelvisX,       &firstExtentPelvisZ,           &firstExtentPelvisY,
         &firstExtentLength,        &firstExtentMinY,              &firstExtentMaxY,
         &firstExtentAngle,         &farthestExtentFrame,          &farthestExtentAttackIndex,
         &farthestExtentAttackFrameOffset, &farthestExtentPelvisX, &farthestExtentPelvisZ,
         &farthestExtentPelvisY,    &farthestExtentLength,         &farthestExtentMinY,
         &farthestExtentMaxY,       &farthestExtentAngle,          &alternativeMoveDirection,
         &extentDataPartCount,      &extentDataOffset,             &impactParticleName,
         &hardPause,                &softPause,                    &soundDataPartCount,
         &soundPointer,             &soundStartFrame,              &frameRate,
         &compressionSize,          &animationType,                &aimingType,
         &fromState,                &toState,                      &bodyPartCount,
         &frameCount,               &duration,                     &variant,
         &variantEndMarker,         &atomicStart,                  &atomicEnd,
         &endInterpolation,         &maxInterpolation,             &actionFrame,
         &firstLevelAvailable,      &firstInvulnerableFrame,       &lastInvulnerableFrame,
         &attackPartCount,          &takeDamagePartCount,          &motionBlurPartCount,
         &shortcutPartCount,        &footstepPartCount,            &particlePartCount});

    impactParticleName.setFixedLength(particleNameLength);
    variantEndMarker.setFixedSize(variantEndMarkerSize);
}

TemplateTRAM::~TemplateTRAM() = default;

std::unique_ptr<Template> createTemplateTRAM(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRAM>(instanceName, formatVersion);
}
