// Animation header: one record of 114 fields whose layout differs between Windows alpha 6 and
// the retail variants, with ten value tables naming its flags and type codes.
#include "model/GameData.h"
#include "model/TemplateFactory.h"
#include "templates/TemplateTRAM.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "fixtures/TemplateFields.h"
#include "templates/AnimationFixture.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

// One expected row of the layout check: the field is looked up by its exact name, and its offset
// is compared with the retail value for formats 1 to 3 and with the alpha 6 value for format 0.
struct HeaderPlace {
    const char* name;
    int32_t retail;
    // The -1 is itself an expected result: the test compares it with what offsetFor(0) returns for
    // a field that has no place in that record.
    int32_t alpha6; // -1: absent
};

// Packet offsets of every header field but the extents.
const HeaderPlace kHeaderPlaces[] = {
{"animation name pointer (runtime)", 8, 8},
        {"height track raw offset", 12, 12},
        {"horizontal velocities raw offset", 16, 16},
        {"attack data raw offset", 20, 20},
        {"take-damage data raw offset", 24, 24},
        {"motion blur data raw offset", 28, 28},
        {"shortcut data raw offset", 32, 32},
        {"throw data raw offset", 36, 36},
        {"footstep data raw offset", 40, 40},
        {"particle data raw offset", 44, 44},
        {"position data raw offset", 48, 48},
        {"rotation data raw offset", 52, 52},
        {"sound data raw offset", 56, -1},
        {"animation flags", 60, 56},
        {"direct animation 0", 64, 60},
        {"direct animation 1", 68, 64},
        {"used body parts", 72, 68},
        {"replaced parts", 76, 72},
        {"final rotation", 80, 76},
        {"moving direction", 84, 80},
        {"vocalization type", 86, 82},
        {"max horizontal attack extent", 88, 84},
        {"min Y of attack", 92, 88},
        {"max Y of attack", 96, 92},
        // The 36 extents are checked below.
        {"first extent frame", 244, 240},
        {"first extent attack index", 246, 242},
        {"first extent attack frame offset", 247, 243},
        {"first extent pelvis X", 248, 244},
        {"first extent pelvis Z", 252, 248},
        {"first extent pelvis Y", 256, 252},
        {"first extent length", 260, 256},
        {"first extent min Y", 264, 260},
        {"first extent max Y", 268, 264},
        {"first extent angle", 272, 268},
        {"farthest extent frame", 276, 272},
        {"farthest extent attack index", 278, 274},
        {"farthest extent attack frame offset", 279, 275},
        {"farthest extent pelvis X", 280, 276},
        {"farthest extent pelvis Z", 284, 280},
        {"farthest extent pelvis Y", 288, 284},
        {"farthest extent length", 292, 288},
        {"farthest extent min Y", 296, 292},
        {"farthest extent max Y", 300, 296},
        {"farthest extent angle", 304, 300},
        {"alternative move direction", 308, 304},
        {"extent data part count", 312, 308},
        {"extent data raw offset", 316, 312},
        {"impact particle name", 320, 316},
        {"hard pause", 336, 332},
        {"soft pause", 338, 334},
        {"sound data part count", 340, -1},
        {"sound pointer (runtime)", 344, 336},
        {"sound start frame (runtime)", 348, 340},
        {"frame rate", 350, 342},
        {"compression size", 352, 344},
        {"animation type", 354, 346},
        {"aiming type", 356, 348},
        {"from state", 358, 350},
        {"to state", 360, 352},
        {"body part count", 362, 354},
        {"frame count", 364, 356},
        {"duration", 366, 358},
        {"variant", 368, 360},
        {"variant end marker", 370, 362},
        {"atomic start", 372, 364},
        {"atomic end", 374, 366},
        {"end interpolation", 376, 368},
        {"max interpolation", 378, 370},
        {"action frame", 380, 372},
        {"first level available", 382, 374},
        {"first invulnerable frame", 384, -1},
        {"last invulnerable frame", 385, -1},
        {"attack part count", 386, 376},
        {"take-damage data part count", 387, 377},
        {"motion blur data part count", 388, 378},
        {"shortcut data part count", 389, 379},
        {"footstep data part count", 390, 380},
        {"particle data part count", 391, 381},
};

// Names that must report exportedFlag() as false. They still have offsets and must stay visible,
// so they also have rows in the table above.
const std::set<std::string> kRuntimeFields = {"animation name pointer (runtime)", "sound pointer (runtime)",
                                              "sound start frame (runtime)", "variant end marker"};

// Searches in list order and returns the first field of that name, or null when none has it. The
// field still belongs to the template, so the pointer must not outlive it. Callers check for null
// first, so a misspelt name fails the test instead of crashing it.
const Field* Named(const Template& t, const std::string& name)
{
    for (const Field* field : t.mainFields)
        if (field->name() == name)
            return field;
    return nullptr;
}

} // namespace

TEST(TemplateTRAM, HeaderLayoutInEachVariant)
{
    // Formats 0 to 3 are the Windows alpha 6, PC 1.0, Mac beta 4 and PC 1.1 variants. Format 4,
    // PlayStation 2, has no class for this tag and is covered by the last test.
    for (int format = 0; format < 4; ++format) {
        TemplateTRAM t("TRAMtest", format);
        EXPECT_TRUE(t.hasLinks && t.hasRawData && t.certified);
        EXPECT_FALSE(t.isRawDataInSep() || t.hasFixedWidthArray());
        // The 114 fields of the record plus the two base fields. It has to be an ASSERT, because
        // declared[27] is indexed further down.
        ASSERT_EQ(t.mainFields.size(), 116u);
        // Copied before the layout call, so that the order check below sees the list as the
        // constructor left it, whatever the layout does to mainFields.
        const FieldList declared = t.mainFields;
        // Has to come before the size and offset checks, which read what the layout computes for
        // this format.
        t.layoutMainFields(format);
        // The last field is one byte, at 381 in alpha 6 and 391 in retail, hence 382 and 392. The
        // ten bytes between them are the sound data offset (4), the sound data part count (4) and
        // the two invulnerable frames (1 each).
        EXPECT_EQ(t.getMainSize(), format == 0 ? 382u : 392u) << format;
        for (const HeaderPlace& place : kHeaderPlaces) {
            const Field* field = Named(t, place.name);
            ASSERT_NE(field, nullptr) << place.name;
            EXPECT_EQ(field->offsetFor(format), format == 0 ? place.alpha6 : place.retail)
                << place.name << " in " << format;
            EXPECT_TRUE(field->visibleFlag()) << place.name;
            // Fields absent from alpha 6 are held to the same flags there: visibility and export
            // don't depend on the format, only the offset does.
            EXPECT_EQ(field->exportedFlag(), !kRuntimeFields.contains(place.name)) << place.name;
        }
        // Extents lie 4 bytes apart in steps of 10 degrees. For k = 35 the name is "extent at
        // 350°", the order 61 and the retail offset 100 + 140 = 240, which ends where "first
        // extent frame" begins, at 244.
        for (size_t k = 0; k < 36; ++k) {
            const std::string name = "extent at " + std::to_string(10 * k) + "\xC2\xB0";
            const FieldF32& extent = FieldAs<FieldF32>(t, name);
            EXPECT_EQ(extent.name(), name);
            EXPECT_EQ(extent.orderFor(format), static_cast<int32_t>(26 + k));
            EXPECT_EQ(extent.offsetFor(format), static_cast<int32_t>((format == 0 ? 96 : 100) + 4 * k));
        }
        // Declared in order: the base fields, orders 2 to 25, the extents, orders 62 to 115.
        for (size_t i = 0; i < declared.size(); ++i)
            EXPECT_EQ(declared[i]->orderFor(1), static_cast<int32_t>(i)) << declared[i]->name();
        // Order 26 is the extent at 0 degrees, so index 27 is the second one. This pins the
        // constructor's order by name as well as by number.
        EXPECT_EQ(declared[27]->name(), "extent at 10\xC2\xB0");
    }
    // Guards the table itself: a row added or dropped by mistake would otherwise leave a field
    // unchecked without failing anything.
    EXPECT_EQ(std::size(kHeaderPlaces) + 36, 114u);
}

TEST(TemplateTRAM, FlagAndTypeCodeTexts)
{
    TemplateTRAM t("TRAMtest", 1);
    struct Case {
        const char* field;
        uint32_t value;
        const char* text;
    };
    // Values with several bits set expect the names joined by a comma, as 0x0300 gives "sprint,
    // fight". Animation type and aiming type expect the same text for 57.
    const Case cases[] = {
        {"animation flags", 0x10001, "prepared, throwTarget"},
        {"animation flags", 0x800000, "noAIPickup"},
        {"used body parts", 0x40001, "pelvis, right hand"},
        {"replaced parts", 0x400, "head"},
        {"variant", 0x0300, "sprint, fight"},
        {"variant", 0x8000, "panic"},
        {"moving direction", 5, "360"},
        {"alternative move direction", 2, "backward"},
        {"vocalization type", 9, "super4"},
        {"animation type", 57, "HitOverlay"},
        {"aiming type", 57, "HitOverlay"},
        {"animation type", 232, "HitOverlayAI"},
        {"from state", 8, "RunStart"},
        {"to state", 69, "Thunderbolt"},
    };
    for (const Case& c : cases) {
        // Named() takes a const template, but t itself is not const, so casting the const away in
        // order to write the value is well defined.
        Field* field = const_cast<Field*>(Named(t, c.field));
        ASSERT_NE(field, nullptr) << c.field;
        // The fields differ in width, so the visitor converts the 32-bit case value to the type of
        // whichever alternative the field holds.
        std::visit(
            [&](auto* value) {
                // The visitor must compile for every alternative, including those that can't take
                // an integer. For these it writes nothing, and the text check below then has to
                // catch the mismatch.
                if constexpr (std::is_integral_v<std::remove_pointer_t<decltype(value)>>)
                    *value = static_cast<std::remove_pointer_t<decltype(value)>>(c.value);
            },
            field->valueVariant());
        EXPECT_EQ(field->toString(), c.text) << c.field << " " << c.value;
    }
    t.animationFlags.value() = 0x10000;
    EXPECT_TRUE(t.animationFlags.testFlag(0x10000));
    // The direction of an alternative move is a 32-bit value.
    EXPECT_EQ(FieldAs<FieldTypeCode32>(t, "alternative move direction").byteSize(), 4u);
    // Two bytes here, which is why "vocalization type" can follow at 86 when this field is at 84.
    EXPECT_EQ(FieldAs<FieldTypeCode16>(t, "moving direction").byteSize(), 2u);
}

TEST(TemplateTRAM, LoadsItsHeaderInARetailAndAnAlpha6File)
{
    struct Case {
        Variant variant;
        uint64_t checksum;
    };
    for (const Case& c : {Case{kPC11, kTRAMChecksumRetail}, Case{kWinA6, kTRAMChecksumAlpha6}}) {
        // The shift holds only up to the sound data part count. Past it the variants lie 8 bytes
        // apart (animation type at 346 and 354), and past the invulnerable frames 10 (particle
        // count at 381 and 391), so those lines spell out both offsets.
        const bool alpha6 = c.variant == kWinA6;
        const int shift = alpha6 ? 0 : 4; // the retail record has the sound data offset at 56
        // A header that asks for no raw data (no frames), with values at known places.
        Bytes base;
        // Offsets are written as packet offsets less 8, since the fixture data starts after the
        // 8-byte header. The animation flags in retail are at 56 + 4 - 8 = 52 in the data, 60 in
        // the packet.
        base.zeros((alpha6 ? 382 : 392) - 8);
        base.putU32(8 - 8, 0xDEADBEEF);                     // animation name pointer (runtime)
        base.putU32(56 + shift - 8, 0x10001);               // animation flags
        // 1 << 8 | 1 is 0x101 and must read back as index 1. "direct animation 1" stays zero and
        // must read as "unused".
        base.putU32(60 + shift - 8, 1 << 8 | 1);            // direct animation 0: instance 1
        base.putU32(76 + shift - 8, FloatBits(1.5f));       // final rotation
        base.putU16(80 + shift - 8, 5);                     // moving direction
        base.putU32(96 + shift + 4 * 35 - 8, FloatBits(-2.0f)); // extent at 350°
        const char name[] = "impactparticle16";             // fills all 16 bytes
        // Copies 16 of the array's 17 bytes, leaving out the terminator, so the reader has to stop
        // at the field's width and not run on into "hard pause".
        for (size_t i = 0; i < 16; ++i)
            base.data[316 + shift - 8 + i] = static_cast<uint8_t>(name[i]);
        base.putU16(332 + shift - 8, 7);                    // hard pause
        base.putU16(alpha6 ? 346 - 8 : 354 - 8, 57);         // animation type
        // Read back as a signed 16-bit value, 0xFFFE is -2.
        base.putU16(alpha6 ? 372 - 8 : 380 - 8, 0xFFFE);     // action frame
        // Writing these for alpha 6 would run past the buffer: index 384 - 8 = 376, while its data
        // is only 374 bytes long.
        if (!alpha6) {
            base.data[384 - 8] = 3; // first invulnerable frame
            base.data[385 - 8] = 9; // last invulnerable frame
        }
        base.data[(alpha6 ? 381 : 391) - 8] = 4; // particle data part count

        GameDataFixture fixture;
        fixture.variant = c.variant;
        // The order matters: the link value above names index 1, which is the kick. Both instances
        // share the same bytes, so the kick links to itself.
        fixture.instances = {{"TRAM", "TRAMKONCOMpunch", 0, base.data}, {"TRAM", "TRAMKONCOMkick", 0, base.data}};
        fixture.templates = {{c.checksum, "TRAM", 2}};
        TempFolder temp;
        // The companion files are written before the level is opened, and each gets one byte
        // because an empty one would keep the level from loading.
        temp.write("level1.raw", FixtureBytes{0});
        temp.write("level1.sep", FixtureBytes{0});
        const OpenedGameData opened = OpenGameData(temp.write("level1.dat", fixture.build()), 9);
        ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
        EXPECT_EQ(opened.err, "");
        const auto* punch = dynamic_cast<const TemplateTRAM*>(opened.data->instances().at(0).get());
        ASSERT_NE(punch, nullptr);
        EXPECT_EQ(FieldAs<FieldU32>(*punch, "animation name pointer (runtime)").value(), 0xDEADBEEFu);
        EXPECT_EQ(punch->animationFlags.toString(), "prepared, throwTarget");
        EXPECT_EQ(FieldAs<FieldLink>(*punch, "direct animation 0").targetName(), "TRAMKONCOMkick");
        EXPECT_EQ(FieldAs<FieldLink>(*punch, "direct animation 0").toString(), "index #1 (TRAMKONCOMkick)");
        EXPECT_EQ(FieldAs<FieldLink>(*punch, "direct animation 1").toString(), "unused");
        EXPECT_EQ(FieldAs<FieldF32>(*punch, "final rotation").value(), 1.5f);
        EXPECT_EQ(FieldAs<FieldTypeCode16>(*punch, "moving direction").toString(), "360");
        EXPECT_EQ(FieldAs<FieldF32>(*punch, "extent at 350\xC2\xB0").value(), -2.0f);
        EXPECT_EQ(FieldAs<FieldString>(*punch, "impact particle name").value(), "impactparticle16");
        EXPECT_EQ(FieldAs<FieldU16>(*punch, "hard pause").value(), 7u);
        EXPECT_EQ(FieldAs<FieldTypeCode16>(*punch, "animation type").toString(), "HitOverlay");
        EXPECT_EQ(FieldAs<FieldS16>(*punch, "action frame").value(), -2);
        // Alpha 6 has no such bytes, yet the members exist in the class and must keep the value 0.
        EXPECT_EQ(punch->firstInvulnerableFrame.value(), alpha6 ? 0u : 3u);
        EXPECT_EQ(punch->lastInvulnerableFrame.value(), alpha6 ? 0u : 9u);
        EXPECT_EQ(punch->particlePartCount.value(), 4u);
        // No frames: nothing of the raw data is read.
        EXPECT_TRUE(punch->auxFields.empty());
        EXPECT_TRUE(punch->rawParts.empty());
        // Fields absent from alpha 6 are not listed.
        const std::string dump = punch->dumpFields(true, "-invulnerable-", "");
        // The dump gives packet offsets in hexadecimal: 0x180 is 384 and 0x181 is 385.
        EXPECT_EQ(dump, alpha6 ? "" : "  first invulnerable frame (0x180): 3\n  last invulnerable frame (0x181): 9\n");
    }
}

TEST(TemplateTRAM, PlayStation2AnimationsAreKeptWhole)
{
    // The factory row gives the PlayStation 2 variant no checksum: an instance there is raw bytes.
    std::set<std::string> warnedUnsupported, warnedChecksum;
    // Has to be in place before the factory call, whose advisory is compared in full below.
    CaptureStreams capture;
    std::unique_ptr<Template> made = CreateTemplateForTagPath("TRAM", "TRAMKONCOMpunch", 4, kTRAMChecksumRetail,
                                                              warnedUnsupported, warnedChecksum);
    ASSERT_NE(made, nullptr);
    // A null cast on a non-null object shows that the factory fell back to another class, even
    // though it was handed the valid retail checksum.
    EXPECT_EQ(dynamic_cast<TemplateTRAM*>(made.get()), nullptr);
    EXPECT_EQ(made->tagPath, "TRAM");
    EXPECT_EQ(capture.err(), "Advisory: Template \"TRAM\" is not supported in this format; it will be stored as "
                             "raw binary data.\n");
    // Every other variant gets the class.
    for (int format = 0; format < 4; ++format) {
        // The checksum has to match the format, as alpha 6 has its own and the three retail
        // variants share one.
        const uint64_t checksum = format == 0 ? kTRAMChecksumAlpha6 : kTRAMChecksumRetail;
        std::unique_ptr<Template> t = CreateTemplateForTagPath("TRAM", "TRAMx", format, checksum, warnedUnsupported,
                                                               warnedChecksum);
        EXPECT_NE(dynamic_cast<TemplateTRAM*>(t.get()), nullptr) << format;
    }
}
