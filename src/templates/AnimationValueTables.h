// The ten flag and type-code sets of animations, each built once for the whole run and shared
// by every animation field that names its values through it.
#pragma once

#include "support/IdMaps.h"

#include <cstdint>

const ValueMaps& AnimationFlagMaps();      // id = mask = 1 << k, k = 0..23
const ValueMaps& BodyPartMaps();           // id = mask = 1 << k, the k-th body part
const ValueMaps& BodyPartIndexMaps();      // id = 1 << k, code k, the k-th body part
const ValueMaps& AttackFlagMaps();
const ValueMaps& FootstepMaps();
const ValueMaps& DirectionMaps();
const ValueMaps& VocalizationMaps();
const ValueMaps& AnimationVariantMaps();
const ValueMaps& AnimationTypeMaps();      // code = id = 0..232
const ValueMaps& AnimationStateMaps();     // code = id = 0..69

// The id of "throwTarget" in the animation flag table: animations thrown by another carry
// take-damage data.
constexpr int32_t throwTargetFlagId = 0x10000;
