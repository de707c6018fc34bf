/*
 * Turns constant tables of ids, codes or masks, and names into the value maps through which
 * animation fields name their numbers. The short tables are written out row by row, while the long
 * type and state lists and the body parts are expanded into rows at compile time. Each accessor at
 * the end passes one table as a template argument to SharedValueMaps and returns the reference it
 * gets, so callers own nothing and the tables must be constants with static storage.
 */
#include "templates/AnimationValueTables.h"

#include "templates/BodyParts.h"
#include "templates/Record.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace {

// Each row is a single bit whose id equals its mask, so one number can carry several names: 0x12
// is "invulnerable" (0x2) plus "attack" (0x10). The header repeats the id of "throwTarget" as
// throwTargetFlagId, so the two must change together.
constexpr IdRow kAnimationFlags[] = {
    {0x1, 0x1, "prepared"},
    {0x2, 0x2, "invulnerable"},
    {0x4, 0x4, "blockHigh"},
    {0x8, 0x8, "blockLow"},
    {0x10, 0x10, "attack"},
    {0x20, 0x20, "dropWeapon"},
    {0x40, 0x40, "inAir"},
    {0x80, 0x80, "atomic"},
    {0x100, 0x100, "noTurn"},
    {0x200, 0x200, "aimForward"},
    {0x400, 0x400, "aimLeft"},
    {0x800, 0x800, "aimRight"},
    {0x1000, 0x1000, "aimBackward"},
    {0x2000, 0x2000, "overlay"},
    {0x4000, 0x4000, "dontInterpolateVelocity"},
    {0x8000, 0x8000, "throwSource"},
    {0x10000, 0x10000, "throwTarget"},
    {0x20000, 0x20000, "realWorld"},
    {0x40000, 0x40000, "doAim"},
    {0x80000, 0x80000, "dontAim"},
    {0x100000, 0x100000, "canPickup"},
    {0x200000, 0x200000, "aim360"},
    {0x400000, 0x400000, "disableShield"},
    {0x800000, 0x800000, "noAIPickup"},
};

// Separate bits again: 0x6 means both "highAttack" and "lowAttack".
constexpr IdRow kAttackFlags[] = {
    {0x1, 0x1, "unblockable"},
    {0x2, 0x2, "highAttack"},
    {0x4, 0x4, "lowAttack"},
    {0x8, 0x8, "halfDamageOnBlock"},
};

// Codes, not bits: 3 has a row of its own, and 0 has none.
constexpr IdRow kFootsteps[] = {
    {1, 1, "left"},
    {2, 2, "right"},
    {3, 3, "both"},
};

// Consecutive codes from 0, so 5 is "360" and not a mix of 1 and 4 as it would be in a flag table.
constexpr IdRow kDirections[] = {
    {0, 0, "none"},
    {1, 1, "forward"},
    {2, 2, "backward"},
    {3, 3, "left"},
    {4, 4, "right"},
    {5, 5, "360"},
};

// Here 0 is a real value, "taunt", and does not stand for an absent vocalization.
constexpr IdRow kVocalizations[] = {
    {0, 0, "taunt"},
    {1, 1, "alert"},
    {2, 2, "startle"},
    {3, 3, "checkbody"},
    {4, 4, "pursue"},
    {5, 5, "cower"},
    {6, 6, "superpunch"},
    {7, 7, "superkick"},
    {8, 8, "super3"},
    {9, 9, "super4"},
};

// The bits start at 0x100 and the low eight bits have no row. They combine, so 0x300 is "sprint"
// plus "fight".
constexpr IdRow kVariants[] = {
    {0x100, 0x100, "sprint"},
    {0x200, 0x200, "fight"},
    {0x400, 0x400, "shoulder"},
    {0x800, 0x800, "righty pistol"},
    {0x1000, 0x1000, "lefty pistol"},
    {0x2000, 0x2000, "righty rifle"},
    {0x4000, 0x4000, "lefty rifle"},
    {0x8000, 0x8000, "panic"},
};

// Animation types and states: the code and the id of each are its position in the list.
constexpr const char* kAnimationTypeNames[] = {
    "None", "Anything", "Walk", "Run", "Slide", "Jump", "Stand", "StandingTurnLeft", "StandingTurnRight",
    "RunBackwards", "RunSidestepLeft", "RunSidestepRight", "Kick", "WalkSidestepLeft", "WalkSidestepRight",
    "WalkBackwards", "Stance", "Crouch", "JumpForward", "JumpBackward", "JumpLeft", "JumpRight", "Punch",
    "Block", "Land", "Fly", "KickForward", "KickLeft", "KickRight", "KickBack", "KickLow", "PunchForward",
    "PunchLeft", "PunchRight", "PunchBack", "PunchLow", "Kick2", "Kick3", "Punch2", "Punch3", "LandForward",
    "LandRight", "LandLeft", "LandBack", "PPK", "PKK", "PKP", "KPK", "KPP", "KKP", "PK", "KP", "PunchHeavy",
    "KickHeavy", "PunchForwardHeavy", "KickForwardHeavy", "AimingOverlay", "HitOverlay", "CrouchRun",
    "CrouchWalk", "CrouchRunBackwards", "CrouchWalkBackwards", "CrouchRunSidestepLeft",
    "CrouchRunSidestepRight", "CrouchWalkSidestepLeft", "CrouchWalkSidestepRight", "RunKick", "RunPunch",
    "RunBackPunch", "RunBackKick", "SidestepLeftKick", "SidestepLeftPunch", "SidestepRightKick",
    "SidestepRightPunch", "Prone", "Flip", "HitHead", "HitBody", "HitFoot", "KnockdownHead", "KnockdownBody",
    "KnockdownFoot", "HitCrouch", "KnockdownCrouch", "HitFallen", "HitHeadBehind", "HitBodyBehind",
    "HitFootBehind", "KnockdownHeadBehind", "KnockdownBodyBehind", "KnockdownFootBehind", "HitCrouchBehind",
    "KnockdownCrouchBehind", "Idle", "Taunt", "Throw", "Thrown1", "Thrown2", "Thrown3", "Thrown4", "Thrown5",
    "Thrown6", "Special1", "Special2", "Special3", "Special4", "ThrowForwardPunch", "ThrowForwardKick",
    "ThrowBackwardPunch", "ThrowBackwardKick", "RunThrowForwardPunch", "RunThrowBackwardPunch",
    "RunThrowForwardKick", "RunThrowBackwardKick", "Thrown7", "Thrown8", "Thrown9", "Thrown10", "Thrown11",
    "Thrown12", "StartleLeft", "StartleRight", "Sit", "StandSpecial", "Act", "Kick3Fw", "HitFootOuch",
    "HitJewels", "Thrown13", "Thrown14", "Thrown15", "Thrown16", "Thrown17", "PPKK", "PPKKK", "PPKKKK",
    "LandHard", "LandHardForward", "LandHardRight", "LandHardLeft", "LandHardBack", "LandDead",
    "CrouchTurnLeft", "CrouchTurnRight", "CrouchForward", "CrouchBack", "CrouchLeft", "CrouchRight",
    "GetupKickBack", "AutopistolRecoil", "PhaseRifleRecoil", "PhaseStreamRecoil", "SuperballRecoil",
    "VandegrafRecoil", "ScramCannonRecoil", "MercuryBowRecoil", "ScreamerRecoil", "PickupObject",
    "PickupPistol", "PickupRifle", "Holster", "DrawPistol", "DrawRifle", "Punch4", "ReloadPistol",
    "ReloadPhaseRifle", "ReloadPhaseStream", "ReloadSuperball", "ReloadVandegraf", "ReloadScramCannon",
    "ReloadMercuryBow", "ReloadScreamer", "PfPf", "PfPfPf", "PlPl", "PlPlPl", "PrPr", "PrPrPr", "PbPb",
    "PbPbPb", "PdPd", "PdPdPd", "KfKf", "KfKfKf", "KlKl", "KlKlKl", "KrKr", "KrKrKr", "KbKb", "KbKbKb",
    "KdKd", "KdKdKd", "StartleLt", "StartleRt", "StartleBk", "StartleFw", "Console", "ConsoleWalk", "Stagger",
    "Watch", "ActNo", "ActYes", "ActTalk", "ActShrug", "ActShout", "ActGive", "RunStop", "WalkStop",
    "RunStart", "WalkStart", "RunBackwardsStart", "WalkBackwardsStart", "Stun", "StaggerBehind", "Blownup",
    "BlownupBehind", "OneStepStop", "RunSidestepLeftStart", "RunSidestepRightStart", "Powerup",
    "FallingFlail", "ConsolePunch", "TeleportIn", "TeleportOut", "NinjaFireball", "NinjaInvisible",
    "PunchRifle", "PickupObjectMid", "PickupPistolMid", "PickupRifleMid", "Hail", "MuroThunderbolt",
    "HitOverlayAI",
};
// A name added or dropped by mistake would shift the code of every name after it, and this count
// stops the build. Two swapped names keep the count, so the order itself needs care.
static_assert(std::size(kAnimationTypeNames) == 233);

// The order is part of the data: "Standing" is the eighth name and so has the code 7. A name put
// in before it would make 7 mean something else.
constexpr const char* kStateNames[] = {
    "None", "Anything", "RunningLeftDown", "RunningRightDown", "Sliding", "WalkingLeftDown",
    "WalkingRightDown", "Standing", "RunStart", "RunAccel", "RunSidestepLeft", "RunSidestepRight", "RunSlide",
    "RunJump", "RunJumpLand", "RunBackStart", "RunningBackRightDown", "RunningBackLeftDown", "FallenBack",
    "Crouch", "RunningUpstairRightDown", "RunningUpstairLeftDown", "SidestepLeftLeftDown",
    "SidestepLeftRightDown", "SidestepRightLeftDown", "SidestepRightRightDown", "SidestepRightJump",
    "SidestepLeftJump", "JumpForward", "JumpUp", "RunBackSlide", "LieBack", "SsLtStart", "SsRtStart",
    "WalkingSidestepLeft", "CrouchWalk", "WalkingSidestepRight", "Flying", "Falling", "FlyingForward",
    "FallingForward", "FlyingBack", "FallingBack", "FlyingLeft", "FallingLeft", "FlyingRight", "FallingRight",
    "CrouchStart", "WalkingBackLeftDown", "WalkingBackRightDown", "FallenFront", "SidestepLeftStart",
    "SidestepRightStart", "Sit", "PunchLow", "StandSpecial", "Acting", "CrouchRunLeft", "CrouchRunRight",
    "CrouchRunBackLeft", "CrouchRunBackRight", "Blocking1", "Blocking2", "Blocking3", "CrouchBlocking1",
    "Gliding", "WatchIdle", "Stunned", "Powerup", "Thunderbolt",
};
// Seventy names give the codes 0 to 69, the last being "Thunderbolt".
static_assert(std::size(kStateNames) == 70);

// Animation types and states as rows: code = id = the position of the name.
template <size_t N>
constexpr std::array<IdRow, N> RowsAtPositions(const char* const (&names)[N])
{
    // N is deduced from the name list, so the result has exactly one row per name and no separate
    // size to keep in step.
    std::array<IdRow, N> rows{};
    // For the type list, i = 3 gives {3, 3, "Run"}.
    for (size_t i = 0; i < N; ++i)
        rows[i] = {static_cast<int32_t>(i), static_cast<uint32_t>(i), names[i]};
    return rows;
}

// Body parts as flags (mask 1 << k) or as indexes (id 1 << k naming the code k).
constexpr std::array<IdRow, bodyPartCount> BodyPartRows(bool asIndexes)
{
    // The id is 1 << k in both forms and only the second column differs. For "chest", k = 8, the
    // flag row is {0x100, 0x100} and the index row is {0x100, 8}.
    std::array<IdRow, bodyPartCount> rows{};
    // With nineteen parts the highest bit is 1 << 18 = 0x40000, which fits the signed id. Taking
    // data() keeps the terminating zero because the names are views of whole string literals.
    for (size_t k = 0; k < bodyPartCount; ++k)
        rows[k] = {static_cast<int32_t>(1u << k), asIndexes ? static_cast<uint32_t>(k) : 1u << k,
                   bodyPartNames[k].data()};
    return rows;
}

// The expanded rows are kept as named constants because the accessors below need objects they can
// pass as template arguments.
constexpr auto kAnimationTypes = RowsAtPositions(kAnimationTypeNames);
constexpr auto kStates = RowsAtPositions(kStateNames);
// This calls the function above, which inside this namespace hides the template of the same name
// from BodyParts.h.
constexpr auto kBodyParts = BodyPartRows(false);
constexpr auto kBodyPartIndexes = BodyPartRows(true);

} // namespace

const ValueMaps& AnimationFlagMaps() { return SharedValueMaps<kAnimationFlags>(); }
const ValueMaps& BodyPartMaps() { return SharedValueMaps<kBodyParts>(); }
// For fields that store a part's number instead of a bit set: a stored 8 is "chest" here, whereas
// in BodyPartMaps the mask 0x8 is "left foot".
const ValueMaps& BodyPartIndexMaps() { return SharedValueMaps<kBodyPartIndexes>(); }
const ValueMaps& AttackFlagMaps() { return SharedValueMaps<kAttackFlags>(); }
const ValueMaps& FootstepMaps() { return SharedValueMaps<kFootsteps>(); }
const ValueMaps& DirectionMaps() { return SharedValueMaps<kDirections>(); }
const ValueMaps& VocalizationMaps() { return SharedValueMaps<kVocalizations>(); }
const ValueMaps& AnimationVariantMaps() { return SharedValueMaps<kVariants>(); }
// Not interchangeable with the state maps: both lists begin with "None" and "Anything" but then
// part, so 7 is "StandingTurnLeft" here and "Standing" there.
const ValueMaps& AnimationTypeMaps() { return SharedValueMaps<kAnimationTypes>(); }
const ValueMaps& AnimationStateMaps() { return SharedValueMaps<kStates>(); }
