// The ten flag and type-code tables of animations, each built once for the whole run and shared
// by pointer by every animation field that names its values through it.
#pragma once

#include "support/IdMaps.h"

struct AnimationValueTables {
    // One flag set or type-code set: id to mask or code, id to name.
    struct Table {
        IdValueMap values;
        IdNameMap names;
    };

    Table animationFlags;  // id = mask = 1 << k, k = 0..23
    Table bodyParts;       // id = mask = 1 << k, the k-th body part
    Table bodyPartIndexes; // id = 1 << k, code k, the k-th body part
    Table attackFlags;
    Table footsteps;
    Table directions;
    Table vocalizations;
    Table variants;
    Table animationTypes; // code = id = 0..232
    Table states;         // code = id = 0..69
};

// The tables, built on first use and never destroyed, so fields may name values through them
// for as long as the program runs.
const AnimationValueTables& GetAnimationValueTables();

// The id of "throwTarget" in the animation flag table: animations thrown by another carry
// take-damage data.
constexpr int32_t throwTargetFlagId = 0x10000;
