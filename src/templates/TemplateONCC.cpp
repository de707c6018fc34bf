/*
 * Lays out the character class record as five consecutive groups of rows and supplies values for
 * the fields that a Windows alpha 6 record lacks. The constructor builds the groups in record
 * order into mainFields and keeps a reference to the shadow texture link. Conversion later looks
 * fields up by name in mainFields and changes their defaults, not the values that were read. Row
 * tables and default table are tied together by these names alone, so a check at compile time
 * compares them.
 */
#include "templates/TemplateONCC.h"

#include "model/CreateFunctions.h"
#include "support/Messages.h"

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

using enum FieldClass;

// The second number of a row is its bit in the flag word, and each row has a bit of its own. A
// stored 5 is 1 + 4, which means "never startle" and "dodge while firing".
constexpr IdRow kAIBehaviorRows[] = {
    {0, 1, "never startle"},
    {1, 2, "dodge gunfire"},
    {2, 4, "dodge while firing"},
    {3, 8, "stop firing while dodging"},
    {4, 16, "running weapon pickup (ignored)"},
};

// The "AI behaviors" row below refers to this map, so it has to be defined before that table.
constexpr auto AIBehaviors = SharedValueMaps<kAIBehaviorRows>;

// Declaration order is record order in every variant: 3224 bytes in the retail variants, 2456
// in Windows alpha 6. The alpha-6-only fields reuse the orders of retail fields, which never
// meet them in one variant.
constexpr FieldRow kRecordStart[] = {
    {F32, "jump gravity AI2", InAll(2)},
    {F32, "jump gravity", InAll(3)},
    {F32, "starting jump velocity", InAll(4)},
    {F32, "maximum fall speed", InAll(5)},
    {F32, "jump hold acceleration", InAll(6)},
    {U16, "jump gravity to jump gravity AI2 timer", InAll(7)},
    {U16, "jump hold timer", InAll(8)},
    {F32, "fall damage height min", InAll(9)},
    {F32, "fall damage height max", InAll(10)},
    {Link, "shadow texture", InRetail(11)},
    {F32, "height for min shadow size", InRetail(12)},
    {F32, "range for shadow max to mid size", InRetail(13)},
    {F32, "max shadow size", InRetail(14)},
    {F32, "mid shadow size", InRetail(15)},
    {F32, "min shadow size", InRetail(16)},
    {U16, "normal shadow transparency", InRetail(17)},
    {U16, "fading shadow transparency", InRetail(18)},
    {F32, "shadow mystery 1", InAlpha6(11)},
    {F32, "shadow mystery 2", InAlpha6(12)},
    {F32, "shadow mystery 3", InAlpha6(13)},
    {F32, "shadow mystery 4", InAlpha6(14)},
    {F32, "unused jump 1", InAll(20)},
    {U8, "unused jump 2", InAll(21)},
    {U8, "unused jump 3", InAll(22)},
    {Padding, "padding 1", InAll(23), 2, Export::Zeros},
    {F32, "unused cover 1", InAll(24)},
    {F32, "unused cover 2", InAll(25)},
    {F32, "unused cover 3", InAll(26)},
    {F32, "unused cover 4", InAll(27)},
    {F32, "unused autofreeze 1", InAll(28)},
    {F32, "unused autofreeze 2", InAll(29)},
    {U16, "hypo regeneration rate", InAll(30)},
    {Padding, "padding 2", InAll(31), 2, Export::Zeros},
    {F32, "min. distance for super-low LOD", InAll(32)},
    {F32, "min. distance for low LOD", InAll(33)},
    {F32, "min. distance for medium LOD", InAll(34)},
    {F32, "min. distance for high LOD", InAll(35)},
    {F32, "min. distance for super-high LOD", InAll(36)},
    {U16, "min chance for pain sound", InRetail(40)},
    {U16, "max chance for pain sound", InRetail(41)},
    {U16, "pain sound rampup probability", InRetail(42)},
    {U16, "pain sound reset timer", InRetail(43)},
    {U16, "pain sound min time", InRetail(44)},
    {U16, "pain sound light max count", InRetail(45)},
    {U16, "pain sound med max count", InRetail(46)},
    {U16, "death sound chance", InRetail(47)},
    {U16, "pain sound max volume damage threshold", InRetail(48)},
    {U16, "pain sound med upgrade threshold", InRetail(49)},
    {U16, "pain sound heavy upgrade threshold", InRetail(50)},
    {Bool, "sounds found (runtime)", InRetail(51)},
    {Padding, "padding 3", InRetail(52), 1, Export::Zeros},
    {F32, "pain sound min volume", InRetail(53)},
    {String, "light pain sound name", InRetail(54), 32},
    {String, "med pain sound name", InRetail(55), 32},
    {String, "heavy pain sound name", InRetail(56), 32},
    {String, "death pain sound name", InRetail(57), 32},
    {Offset, "light pain sound impulse (runtime)", InRetail(58)},
    {Offset, "med pain sound impulse (runtime)", InRetail(59)},
    {Offset, "heavy pain sound impulse (runtime)", InRetail(60)},
    {Offset, "death pain sound impulse (runtime)", InRetail(61)},
    {FlagSet32, "AI behaviors", InAll(70), 0, Export::Value, AIBehaviors},
    {F32, "AI turn speed", InAll(71)},
    {U16, "AI dazed min frames", InAll(72)},
    {U16, "AI dazed max frames", InAll(73)},
    {U32, "AI gunfire awareness delay", InRetail(80)},
    {F32, "AI gunfire cover linger", InRetail(81)},
    {F32, "AI gunfire priority", InRetail(82)},
    {F32, "startle shot miss angle", InAll(90)},
    {F32, "startle shot miss distance", InAll(91)},
    {F32, "aiming prediction accuracy", InAll(92)},
    {U32, "aiming prediction lookback", InAll(93)},
    {U32, "aiming prediction position delay", InAll(94)},
    {U32, "aiming prediction velocity average", InAll(95)},
    {U32, "aiming prediction history size", InAll(96)},
};

// Thirteen weapon slots, "weapon 0 ..." to "weapon 12 ...", 24 bytes each.
constexpr FieldRow kWeaponRows[] = {
    {F32, "recoil compensation", InAll(97)},
    {F32, "min aiming error", InAll(98)},
    {F32, "shot grouping error", InAll(99)},
    {F32, "shot error decay", InAll(100)},
    {F32, "error multiplier", InAll(101)},
    {U16, "trigger pull min delay", InAll(102)},
    {U16, "trigger pull max delay", InAll(103)},
};
// The 7 is the step in orders from one slot to the next and equals the number of rows in a slot.
// Slot 0 takes orders 97 to 103 and slot 12 starts at 97 + 12 * 7 = 181 and ends at 187, just
// below the 188 that opens the next table. A row added to the slot needs a larger step and moves
// that end.
constexpr RepeatedRows kWeapons{kWeaponRows, 13, 0, 7, Numbering::Spaced, "weapon ", 0};

// The ten one-byte sound chances are followed by two bytes of padding, twelve bytes in all, so the
// names after them start on a four-byte step. All of these are retail-only, so in alpha 6 the
// vision fields follow the two profile IDs directly.
constexpr FieldRow kRecordMiddle[] = {
    {U32, "death ensurance frames", InAll(188)},
    {U32, "death investigation frames", InAll(189)},
    {U32, "pursuit mode delay", InAll(190)},
    {U32, "death taunt chance", InAll(191)},
    {U32, "gun pickup chance", InRetail(200)},
    {U32, "gun running pickup chance", InRetail(201)},
    {U16, "combat profile ID", InAll(210)},
    {U16, "melee profile ID", InAll(211)},
    {U8, "taunt sound chance", InRetail(220)},
    {U8, "alert sound chance", InRetail(221)},
    {U8, "startle sound chance", InRetail(222)},
    {U8, "check body sound chance", InRetail(223)},
    {U8, "pursue sound chance", InRetail(224)},
    {U8, "cower sound chance", InRetail(225)},
    {U8, "superpunch sound chance", InRetail(226)},
    {U8, "superkick sound chance", InRetail(227)},
    {U8, "super3 sound chance", InRetail(228)},
    {U8, "super4 sound chance", InRetail(229)},
    {Padding, "padding 4", InRetail(230), 2, Export::Zeros},
    {String, "taunt sound name", InRetail(231), 32},
    {String, "alert sound name", InRetail(232), 32},
    {String, "startle sound name", InRetail(233), 32},
    {String, "check body sound name", InRetail(234), 32},
    {String, "pursue sound name", InRetail(235), 32},
    {String, "cower sound name", InRetail(236), 32},
    {String, "superpunch sound name", InRetail(237), 32},
    {String, "superkick sound name", InRetail(238), 32},
    {String, "super3 sound name", InRetail(239), 32},
    {String, "super4 sound name", InRetail(240), 32},
    {F32, "central vision distance", InAll(250)},
    {F32, "peripheral vision distance", InAll(251)},
    {F32, "vertical vision distances", InAll(252)},
    {F32, "central vision range", InAll(253)},
    {F32, "central vision max", InAll(254)},
    {F32, "peripheral vision range", InAll(255)},
    {F32, "peripheral vision max", InAll(256)},
    {U32, "definite contact delay frames", InAll(257)},
    {U32, "strong contact delay frames", InAll(258)},
    {U32, "weak contact delay frames", InAll(259)},
    {U32, "high alert decay frames", InAll(260)},
    {U32, "med alert decay frames", InAll(261)},
    {U32, "low alert decay frames", InAll(262)},
    {F32, "hearing acuity", InAll(263)},
    {Link, "character variant name", InAll(264)},
    {Link, "attack particle array name", InAll(265)},
    {Link, "attack impact array name", InAll(266)},
    {Bool, "impacts found (runtime)", InAll(267)},
    {Padding, "padding 5", InAll(268), 1},
    {U16, "modifier type (runtime)", InAll(269)},
    {String, "modifier name", InAll(270), 16},
};

// Impacts 1 to 14, 130 bytes each; the fifteenth exists in retail only.
constexpr FieldRow kImpactRows[] = {
    {String, "name", InAll(271), 128},
    {U16, "type (runtime)", InAll(272)},
};
// Numbering starts at 1 here, not at 0 as for the weapons. With a step of 2 orders, impact 1 takes
// 271 and 272 and impact 14 takes 297 and 298, which leaves room before the 310 of impact 15.
constexpr RepeatedRows kImpacts{kImpactRows, 14, 0, 2, Numbering::Spaced, "impact ", 1};

// Impact 15 is written out as plain rows because the repeated group has the same count in every
// variant. In retail the fifteen impacts take 15 * 130 = 1950 bytes, and padding 6 brings them to
// 1952, a multiple of four; the fourteen of alpha 6 take 1820, which needs no padding. From "rate
// of fire (unused)" on, both forms end in eight bytes: 2 + 1 + 5 in alpha 6 and 2 + 2 + 4 in
// retail.
constexpr FieldRow kRecordEnd[] = {
    {String, "impact 15 name", InRetail(310), 128},
    {U16, "impact 15 type (runtime)", InRetail(311)},
    {Padding, "padding 6", InRetail(312), 2, Export::Zeros},
    {String, "death particle name", InRetail(313), 64},
    {Offset, "death particle class (runtime)", InRetail(314)},
    {Offset, "body geometry cache (runtime)", InRetail(315)},
    {Link, "body geometry", InAll(320)},
    {Link, "body textures", InAll(321)},
    {Link, "body materials", InAll(322)},
    {Link, "body part impacts", InAll(323)},
    {U32, "fight mode duration", InAll(324)},
    {U32, "idle animation initial timer", InAll(325)},
    {U32, "idle animation repeat timer", InAll(326)},
    {U32, "base health", InAll(327)},
    {U32, "unused feet bits", InAll(328)},
    {F32, "body size factor min", InAll(329)},
    {F32, "body size factor max", InAll(330)},
    {F32, "damage resistance - normal", InRetail(340)},
    {F32, "damage resistance - minor stun", InRetail(341)},
    {F32, "damage resistance - major stun", InRetail(342)},
    {F32, "damage resistance - minor knockdown", InRetail(343)},
    {F32, "damage resistance - major knockdown", InRetail(344)},
    {F32, "damage resistance - blownup", InRetail(345)},
    {F32, "damage resistance - pickup", InRetail(346)},
    {F32, "boss shield strength", InRetail(347)},
    {Link, "animations", InAll(350)},
    {Link, "aiming screens", InAll(351)},
    {U32, "misc. mystery 1", InAlpha6(360)},
    {U16, "rate of fire (unused)", InAll(370)},
    {Bool, "misc. mystery 2", InAlpha6(380)},
    {Padding, "padding (alpha 6)", InAlpha6(381), 5},
    {U16, "death deletion delay", InRetail(380)},
    {Bool, "lefthanded", InRetail(381)},
    {Bool, "has overpower mode", InRetail(382)},
    {Bool, "has supershield", InRetail(383)},
    {Bool, "is knockdown immune", InRetail(384)},
};

// Each table is checked by itself, and the two repeated groups are not part of the check. The
// order between groups has to be kept by hand: 2 to 96, 97 to 187, 188 to 270, 271 to 298, then
// 310 upwards.
static_assert(OrdersRise(kRecordStart) && OrdersRise(kRecordMiddle) && OrdersRise(kRecordEnd));

// The record's start is the first part of the build, so its rows keep their places in the block.
constexpr auto kShadowTexture = FieldNamed<FieldLink>(kRecordStart, "shadow texture");

// A retail-only field's default for a record converted from Windows alpha 6: a number, or a
// text when text is set.
struct RetailDefault {
    // This must equal the name in the row table character for character, since it is the only key
    // to the field.
    const char* name;
    // One double serves all numeric fields and is cast to the field's own type. Whole numbers up
    // to 65535 pass unchanged into a 16-bit field, but a fraction given to an integer field would
    // be cut off.
    double number;
    // The type of the field, not this pointer, decides which member is used: a text given for a
    // numeric field is ignored, and a string field without a text becomes empty.
    const char* text = nullptr;
};

// The order of entries does not matter, because each one is looked up by name. The table need not
// be complete either: a retail-only row without an entry, such as "death particle name", keeps the
// default it already has. The shadow texture is not listed because it is a link, which SetDefault
// does not handle; convertToFormat sets it directly.
constexpr RetailDefault kRetailDefaults[] = {
    {"height for min shadow size", 12.0},
    {"range for shadow max to mid size", 8.0},
    {"max shadow size", 6.0},
    {"mid shadow size", 4.5},
    {"min shadow size", 3.0},
    {"normal shadow transparency", 48},
    {"fading shadow transparency", 48},
    {"min chance for pain sound", 35},
    {"max chance for pain sound", 90},
    {"pain sound rampup probability", 15},
    {"pain sound reset timer", 120},
    {"pain sound min time", 35},
    {"pain sound light max count", 1},
    {"pain sound med max count", 2},
    {"death sound chance", 100},
    {"pain sound max volume damage threshold", 10},
    {"pain sound med upgrade threshold", 12},
    {"pain sound heavy upgrade threshold", 22},
    {"sounds found (runtime)", 0},
    {"pain sound min volume", 0.5},
    {"light pain sound name", 0, "dizoro_hurt_light"},
    {"med pain sound name", 0, "dizoro_hurt_medium"},
    {"heavy pain sound name", 0, "dizoro_hurt_heavy"},
    {"death pain sound name", 0, "dizoro_death"},
    {"light pain sound impulse (runtime)", 0},
    {"med pain sound impulse (runtime)", 0},
    {"heavy pain sound impulse (runtime)", 0},
    {"death pain sound impulse (runtime)", 0},
    {"AI gunfire awareness delay", 15},
    {"AI gunfire cover linger", 1.0},
    {"AI gunfire priority", 1.0},
    {"gun pickup chance", 55},
    {"gun running pickup chance", 60},
    {"taunt sound chance", 100},
    {"alert sound chance", 0},
    {"startle sound chance", 0},
    {"check body sound chance", 0},
    {"pursue sound chance", 0},
    {"cower sound chance", 0},
    {"superpunch sound chance", 100},
    {"superkick sound chance", 100},
    {"super3 sound chance", 0},
    {"super4 sound chance", 0},
    {"taunt sound name", 0, "c17_99_28dizoro"},
    {"alert sound name", 0, ""},
    {"startle sound name", 0, ""},
    {"check body sound name", 0, ""},
    {"pursue sound name", 0, ""},
    {"cower sound name", 0, ""},
    {"superpunch sound name", 0, "c18_79_14dizoro"},
    {"superkick sound name", 0, "c18_79_15dizoro"},
    {"super3 sound name", 0, ""},
    {"super4 sound name", 0, ""},
    {"impact 15 name", 0, "Footstep_RunSprint"},
    {"impact 15 type (runtime)", 65535},
    {"damage resistance - normal", 0.0},
    {"damage resistance - minor stun", 0.0},
    {"damage resistance - major stun", 0.5},
    {"damage resistance - minor knockdown", 0.25},
    {"damage resistance - major knockdown", 0.0},
    {"damage resistance - blownup", 0.0},
    {"damage resistance - pickup", 0.0},
    {"boss shield strength", 0.5},
    {"death deletion delay", 0},
    {"lefthanded", 0},
    {"has overpower mode", 1},
    {"has supershield", 0},
    {"is knockdown immune", 0},
};

// Every default names a field that Windows alpha 6 lacks.
consteval bool NamesRetailOnlyFields(std::span<const RetailDefault> defaults)
{
    // The weapon and impact groups can be left out, as their rows exist in every variant and so
    // can never be retail-only.
    const std::span<const FieldRow> tables[] = {kRecordStart, kRecordMiddle, kRecordEnd};
    // The orders are compared first: names only of retail-only rows, so that the check stays
    // within what compilers evaluate at compile time.
    const auto named = [](std::span<const FieldRow> rows, std::string_view name) {
        // A negative order means that the variant lacks the field. "max shadow size" has an order
        // in retail only and is accepted, while "base health" has one everywhere and would be
        // refused, even though the name exists.
        for (const FieldRow& row : rows)
            if (row.orders[kWinA6] < 0 && row.orders[kPC10] >= 0 && std::string_view(row.name) == name)
                return true;
        // Reached for an unknown name as well as for a known one that alpha 6 also has, so the two
        // mistakes look the same to the caller.
        return false;
    };
    // A single entry that none of the three tables accepts makes the whole check fail.
    for (const RetailDefault& given : defaults) {
        const std::string_view name = given.name;
        if (!named(tables[0], name) && !named(tables[1], name) && !named(tables[2], name))
            return false;
    }
    return true;
}
// A misspelt name has to be caught here, since the conversion skips a name it cannot find without
// any message.
static_assert(NamesRetailOnlyFields(kRetailDefaults));

// The name that converted records give their (unused) shadow texture link.
constexpr const char* kConvertedShadowTexture = "TXMPshadow1";

// Compares names exactly and returns the first match. The span must hold no null pointers, as each
// one is dereferenced; the returned pointer refers to a field that the caller does not come to
// own.
Field* FindField(std::span<Field* const> fields, std::string_view name)
{
    for (Field* field : fields)
        if (field->name() == name)
            return field;
    // Null means that no field has the name, so the result must be tested before use.
    return nullptr;
}

// Writes through the pointer held in the field's default variant, so the field's default changes
// while its read value stays as it was. For "mid shadow size" the number 4.5 is stored as a float;
// for "taunt sound name" the text is stored and the number 0 is ignored.
void SetDefault(Field& field, const RetailDefault& given)
{
    std::visit(
        [&given](auto* value) {
            using T = std::remove_pointer_t<decltype(value)>;
            // The branch is chosen at compile time for each type the variant can point to. A type
            // that is neither arithmetic nor a std::string matches no branch, and its default is
            // left alone without a message.
            if constexpr (std::is_arithmetic_v<T>)
                *value = static_cast<T>(given.number);
            else if constexpr (std::is_same_v<T, std::string>)
                *value = given.text ? given.text : "";
        },
        field.defaultVariant());
}

} // namespace

// The list passed to build must follow the record, as it gives the order of the groups. The store
// is declared before the link reference in the class and has to stay so, because the reference is
// initialised from a call on it.
TemplateONCC::TemplateONCC(std::string instanceName_, int formatVersion_)
    : Template("ONCC", std::move(instanceName_), formatVersion_),
      shadowTexture_(store_.build({kRecordStart, kWeapons, kRecordMiddle, kImpacts, kRecordEnd}, &mainFields)
                         .get(kShadowTexture))
{
    hasLinks = true;
    certified = true;
}

TemplateONCC::~TemplateONCC() = default;

// Returns false only when alpha 6 is asked for and is not already the target; that refusal leaves
// the fields and the target untouched. The work is done only for a record read from alpha 6, and
// it consists of setting defaults and the new target.
bool TemplateONCC::convertToFormat(int targetFormat)
{
    // This test has to precede the refusal below, so that asking for alpha 6 succeeds when it is
    // already the target.
    if (targetFormat == targetFormatVersion)
        return true;
    if (targetFormat == kWinA6) {
        ReportAdvisory("Conversion of ONCC to Win alpha 6 format is not supported at this time.");
        return false;
    }
    // Retail records were read with their retail-only fields, and giving them defaults would serve
    // no purpose. The test uses the variant that was read, which this method does not change, so a
    // later conversion of the same alpha 6 record to another retail variant passes here again and
    // sets the same defaults.
    if (formatVersion != kWinA6)
        return true;

    // The export writes a field absent in the variant it was read in as its default, so the
    // defaults become the retail-only part of the written record.
    for (const RetailDefault& given : kRetailDefaults)
        if (Field* field = FindField(mainFields, given.name))
            SetDefault(*field, given);
    // The link takes a target name instead of a number or text, so it is set through the reference
    // kept by the constructor.
    shadowTexture_.setTargetName(kConvertedShadowTexture);
    // The target changes only after all defaults are in place.
    targetFormatVersion = targetFormat;
    return true;
}

std::unique_ptr<Template> createTemplateONCC(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateONCC>(instanceName, formatVersion);
}
