/*
 * Builds the header of an animation from three runs of rows and gives the rest of the class typed
 * access to single fields. Field names are turned into positions at compile time, by Leading for
 * the first run and by Trailing for the last, which has to skip the fields built before it. The
 * constructor builds the header once and binds the public references to it. The raw-data reader,
 * the conversion and the sample then work on those same fields, and reach the section offsets
 * through rawOffset.
 */
#include "templates/TemplateTRAM.h"

#include "model/CreateFunctions.h"
#include "templates/AnimationValueTables.h"

#include <iterator>
#include <string_view>

namespace {

using enum FieldClass;
using enum Export;

// 392 bytes in the retail variants; Windows alpha 6 lacks the sound data offset and count and
// the two invulnerable frames, 382 bytes.
constexpr FieldRow kLeadingRows[] = {
    {U32, "animation name pointer (runtime)", InAll(2), 0, Zeros},
    {Offset, "height track raw offset", InAll(3)},
    {Offset, "horizontal velocities raw offset", InAll(4)},
    {Offset, "attack data raw offset", InAll(5)},
    {Offset, "take-damage data raw offset", InAll(6)},
    {Offset, "motion blur data raw offset", InAll(7)},
    {Offset, "shortcut data raw offset", InAll(8)},
    {Offset, "throw data raw offset", InAll(9)},
    {Offset, "footstep data raw offset", InAll(10)},
    {Offset, "particle data raw offset", InAll(11)},
    {Offset, "position data raw offset", InAll(12)},
    {Offset, "rotation data raw offset", InAll(13)},
    {Offset, "sound data raw offset", InRetail(14)},
    {FlagSet32, "animation flags", InAll(15), 0, Value, &AnimationFlagMaps},
    {Link, "direct animation 0", InAll(16)},
    {Link, "direct animation 1", InAll(17)},
    {FlagSet32, "used body parts", InAll(18), 0, Value, &BodyPartMaps},
    {FlagSet32, "replaced parts", InAll(19), 0, Value, &BodyPartMaps},
    {F32, "final rotation", InAll(20)},
    {TypeCode16, "moving direction", InAll(21), 0, Value, &DirectionMaps},
    {TypeCode16, "vocalization type", InAll(22), 0, Value, &VocalizationMaps},
    {F32, "max horizontal attack extent", InAll(23)},
    {F32, "min Y of attack", InAll(24)},
    {F32, "max Y of attack", InAll(25)},
};

// "extent at 0°" to "extent at 350°", orders 26 to 61; the degree sign is the UTF-8 pair C2 B0.
constexpr FieldRow kExtentRows[] = {{F32, "\xC2\xB0", InAll(0)}};
// Copy k takes order 26 + k and the number 10 * k in its name, so copy 9 is "extent at 90°" with
// order 35. The trailing rows have their orders written out from 62 on: another
// extentDirectionCount would shift kTrailingStart by itself, but those orders would have to be
// renumbered by hand.
constexpr RepeatedRows kExtents{
    kExtentRows, TemplateTRAM::extentDirectionCount, 26, 1, Numbering::Joined, "extent at ", 0, 10};

// Retail-only rows keep their orders to themselves, so a field has the same order in each variant.
// The sound data part count (4 bytes) and the two invulnerable frames (1 each), with the sound
// data offset among the leading rows (4), make up the 10 bytes between the two record sizes. The
// part counts in this table decide how many elements readRawData makes.
constexpr FieldRow kTrailingRows[] = {
    {U16, "first extent frame", InAll(62)},
    {U8, "first extent attack index", InAll(63)},
    {U8, "first extent attack frame offset", InAll(64)},
    {F32, "first extent pelvis X", InAll(65)},
    {F32, "first extent pelvis Z", InAll(66)},
    {F32, "first extent pelvis Y", InAll(67)},
    {F32, "first extent length", InAll(68)},
    {F32, "first extent min Y", InAll(69)},
    {F32, "first extent max Y", InAll(70)},
    {F32, "first extent angle", InAll(71)},
    {U16, "farthest extent frame", InAll(72)},
    {U8, "farthest extent attack index", InAll(73)},
    {U8, "farthest extent attack frame offset", InAll(74)},
    {F32, "farthest extent pelvis X", InAll(75)},
    {F32, "farthest extent pelvis Z", InAll(76)},
    {F32, "farthest extent pelvis Y", InAll(77)},
    {F32, "farthest extent length", InAll(78)},
    {F32, "farthest extent min Y", InAll(79)},
    {F32, "farthest extent max Y", InAll(80)},
    {F32, "farthest extent angle", InAll(81)},
    {TypeCode32, "alternative move direction", InAll(82), 0, Value, &DirectionMaps},
    {U32, "extent data part count", InAll(83)},
    {Offset, "extent data raw offset", InAll(84)},
    {String, "impact particle name", InAll(85), 16},
    {U16, "hard pause", InAll(86)},
    {U16, "soft pause", InAll(87)},
    {U32, "sound data part count", InRetail(88)},
    {U32, "sound pointer (runtime)", InAll(89), 0, Zeros},
    {U16, "sound start frame (runtime)", InAll(90), 0, Zeros},
    {U16, "frame rate", InAll(91)},
    {U16, "compression size", InAll(92)},
    {TypeCode16, "animation type", InAll(93), 0, Value, &AnimationTypeMaps},
    {TypeCode16, "aiming type", InAll(94), 0, Value, &AnimationTypeMaps},
    {TypeCode16, "from state", InAll(95), 0, Value, &AnimationStateMaps},
    {TypeCode16, "to state", InAll(96), 0, Value, &AnimationStateMaps},
    {U16, "body part count", InAll(97)},
    {U16, "frame count", InAll(98)},
    {U16, "duration", InAll(99)},
    {FlagSet16, "variant", InAll(100), 0, Value, &AnimationVariantMaps},
    {Padding, "variant end marker", InAll(101), 2, Zeros},
    {U16, "atomic start", InAll(102)},
    {U16, "atomic end", InAll(103)},
    {U16, "end interpolation", InAll(104)},
    {U16, "max interpolation", InAll(105)},
    {S16, "action frame", InAll(106)},
    {U16, "first level available", InAll(107)},
    {U8, "first invulnerable frame", InRetail(108)},
    {U8, "last invulnerable frame", InRetail(109)},
    {U8, "attack part count", InAll(110)},
    {U8, "take-damage data part count", InAll(111)},
    {U8, "motion blur data part count", InAll(112)},
    {U8, "shortcut data part count", InAll(113)},
    {U8, "footstep data part count", InAll(114)},
    {U8, "particle data part count", InAll(115)},
};

// The header is built as leading rows, extents, trailing rows; a trailing row's field comes
// after the fields of the other two.
constexpr size_t kTrailingStart = std::size(kLeadingRows) + TemplateTRAM::extentDirectionCount;

// The leading rows open the header, so a row's index in its table is also the index of its field
// in header_.
template <typename F>
consteval RowOf<F> Leading(std::string_view name)
{
    return FieldNamed<F>(kLeadingRows, name);
}

// There are 24 leading rows and 36 extents, so the trailing fields start at index 60. "body part
// count" is row 35 of its table and therefore field 95 of the header.
template <typename F>
consteval RowOf<F> Trailing(std::string_view name)
{
    return {kTrailingStart + FieldNamed<F>(kTrailingRows, name).index};
}

// Indexed by Section, so the entries must keep the order of that enum. All have the same type: two
// swapped entries would still compile, and each of the two sections would be read from the other's
// place. The extent offset comes last and is the one taken from the trailing rows.
constexpr RowOf<FieldOffset> kRawOffsets[TemplateTRAM::sectionCount] = {
    Leading<FieldOffset>("height track raw offset"),
    Leading<FieldOffset>("horizontal velocities raw offset"),
    Leading<FieldOffset>("attack data raw offset"),
    Leading<FieldOffset>("take-damage data raw offset"),
    Leading<FieldOffset>("motion blur data raw offset"),
    Leading<FieldOffset>("shortcut data raw offset"),
    Leading<FieldOffset>("throw data raw offset"),
    Leading<FieldOffset>("footstep data raw offset"),
    Leading<FieldOffset>("particle data raw offset"),
    Leading<FieldOffset>("position data raw offset"),
    Leading<FieldOffset>("rotation data raw offset"),
    Leading<FieldOffset>("sound data raw offset"),
    Trailing<FieldOffset>("extent data raw offset"),
};

} // namespace

// The three parts must be built in this order, because kTrailingStart counts the first two.
// headerStore_ and header_ are declared before the references, so they exist when the references
// are bound. The references to retail-only fields are bound for Windows alpha 6 too, which lets
// convertToFormat set those fields to zero.
TemplateTRAM::TemplateTRAM(std::string instanceName_, int formatVersion_)
    : Template("TRAM", std::move(instanceName_), formatVersion_),
      header_(headerStore_.build({kLeadingRows, kExtents, kTrailingRows}, &mainFields)),
      animationFlags(header_.get(Leading<FieldFlagSet32>("animation flags"))),
      extentDataPartCount(header_.get(Trailing<FieldU32>("extent data part count"))),
      soundDataPartCount(header_.get(Trailing<FieldU32>("sound data part count"))),
      compressionSize(header_.get(Trailing<FieldU16>("compression size"))),
      bodyPartCount(header_.get(Trailing<FieldU16>("body part count"))),
      frameCount(header_.get(Trailing<FieldU16>("frame count"))),
      firstInvulnerableFrame(header_.get(Trailing<FieldU8>("first invulnerable frame"))),
      lastInvulnerableFrame(header_.get(Trailing<FieldU8>("last invulnerable frame"))),
      attackPartCount(header_.get(Trailing<FieldU8>("attack part count"))),
      takeDamagePartCount(header_.get(Trailing<FieldU8>("take-damage data part count"))),
      motionBlurPartCount(header_.get(Trailing<FieldU8>("motion blur data part count"))),
      shortcutPartCount(header_.get(Trailing<FieldU8>("shortcut data part count"))),
      footstepPartCount(header_.get(Trailing<FieldU8>("footstep data part count"))),
      particlePartCount(header_.get(Trailing<FieldU8>("particle data part count")))
{
    // The two direct animations are links, and the thirteen sections lie in the raw data.
    hasLinks = true;
    hasRawData = true;
    certified = true;
}

TemplateTRAM::~TemplateTRAM() = default;

// The method is const but returns a field that callers may change: the conversion clears the sound
// offset through it and the sample sets all thirteen. The section is used as an index without a
// check, so it must be below sectionCount.
FieldOffset& TemplateTRAM::rawOffset(Section section) const
{
    return header_.get(kRawOffsets[section]);
}

std::unique_ptr<Template> createTemplateTRAM(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRAM>(instanceName, formatVersion);
}
