// Character classes: the record in each variant, reading through the loader, and the
// conversion of a Windows alpha 6 record to the retail one.
#include "templates/TemplateONCC.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <type_traits>
#include <variant>

namespace {

Field& FieldNamed(Template& t, std::string_view name)
{
    for (Field* field : t.mainFields)
        if (field->name() == name)
            return *field;
    ADD_FAILURE() << "no field " << name;
    static FieldU8 missing("missing", -1, Visibility::Hidden, Export::Zeros, uint8_t{0}, uint8_t{0});
    return missing;
}

// The field of that name as its class; a wrong name or class ends the test run.
template <typename F>
F& FieldAs(Template& t, std::string_view name)
{
    auto* field = dynamic_cast<F*>(&FieldNamed(t, name));
    if (field == nullptr) {
        std::cerr << "no field " << name << " of the expected class\n";
        std::abort();
    }
    return *field;
}

// A number or a text, for comparing a value or a default of any field class.
struct Expected {
    const char* name;
    double number;
    const char* text = nullptr;
};

::testing::AssertionResult Holds(FieldValueConstRef held, const Expected& e)
{
    return std::visit(
        [&](const auto* value) -> ::testing::AssertionResult {
            using T = std::remove_cv_t<std::remove_pointer_t<decltype(value)>>;
            if constexpr (std::is_arithmetic_v<T>) {
                if (static_cast<double>(*value) == e.number)
                    return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << e.name << " holds " << +*value << ", not " << e.number;
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (*value == (e.text ? e.text : ""))
                    return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << e.name << " holds \"" << *value << "\"";
            } else {
                return ::testing::AssertionFailure() << e.name << " is not a number or text";
            }
        },
        held);
}

uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }

// The data after the 8-byte header: the rest of a record of recordSize bytes, then 8 bytes that
// pad the packet to a multiple of 32, all zeros. Offsets are those of the whole packet.
struct Record {
    explicit Record(size_t recordSize) { bytes.zeros((recordSize - 8) + 8); }
    Record& u8(size_t at, uint8_t v)
    {
        bytes.data.at(at - 8) = v;
        return *this;
    }
    Record& u16(size_t at, uint16_t v)
    {
        bytes.putU16(at - 8, v);
        return *this;
    }
    Record& u32(size_t at, uint32_t v)
    {
        bytes.putU32(at - 8, v);
        return *this;
    }
    Record& text(size_t at, std::string_view s)
    {
        for (size_t i = 0; i < s.size(); ++i)
            bytes.data.at(at - 8 + i) = static_cast<uint8_t>(s[i]);
        return *this;
    }
    Bytes bytes;
};

// A level of the variant with the character class at index 0 and a placeholder at index 1 for
// its links to point at.
std::string WriteCharacterLevel(TempFolder& temp, Variant variant, uint64_t checksum, const Record& record)
{
    GameDataFixture level;
    level.variant = variant;
    level.instances = {{"ONCC", "ONCCkonoko", 0, record.bytes.data}, {"ONCV", "ONCVkonoko", kPlaceholder, {}}};
    level.templates = {{checksum, "ONCC", 1}, {0, "ONCV", 1}};
    temp.write("level.raw", FixtureBytes{0});
    temp.write("level.sep", FixtureBytes{0});
    return temp.write("level.dat", level.build());
}

// The bytes of the main fields as the instance export writes them into a record of the variant:
// a link in use as its export value, a field that is not exported as zero bytes, a field the
// instance was not read with (or that asks for it) as its default, any other as its value.
ByteArray WrittenRecord(Template& t, int variant)
{
    t.layoutMainFields(variant);
    ByteArray out;
    for (Field* field : t.mainFields) {
        if (field->currentOffset() < 0)
            break;
        EXPECT_EQ(out.size(), static_cast<size_t>(field->currentOffset())) << field->name();
        if (field->isLinkSet())
            WriteNum(out, static_cast<FieldLink*>(field)->exportVariant());
        else if (!field->exportedFlag())
            out.insert(out.end(), field->byteSize(), 0);
        else if (field->orderFor(field->getSourceFormatVersion()) < 0 || field->useDefaultOnExport())
            WriteNum(out, field->defaultVariant(), field->byteSize());
        else
            WriteNum(out, field->valueVariant(), field->byteSize());
    }
    return out;
}

} // namespace

TEST(TemplateONCC, DeclaresTheRecordOfEveryVariant)
{
    TemplateONCC t("ONCCsample", kPC11);
    EXPECT_EQ(t.tagPath, "ONCC");
    EXPECT_TRUE(t.hasLinks);
    EXPECT_TRUE(t.certified);
    EXPECT_FALSE(t.hasRawData || t.hasPaletteData || t.hasSoundData || t.hasFixedWidthArray());
    EXPECT_TRUE(t.auxFields.empty());
    ASSERT_EQ(t.mainFields.size(), 2u + 279u);

    // Names are unique (the conversion finds fields by name), and in every variant the
    // declaration order is the record order, so the layout meets no ties.
    std::set<std::string_view> names;
    for (const Field* field : t.mainFields)
        EXPECT_TRUE(names.insert(field->name()).second) << field->name();
    for (int variant = kWinA6; variant <= kPS2; ++variant) {
        int32_t previous = -1;
        for (const Field* field : t.mainFields) {
            const int32_t order = field->orderFor(variant);
            if (order < 0)
                continue;
            EXPECT_GT(order, previous) << field->name() << " in variant " << variant;
            previous = order;
        }
    }

    // Every field is visible and exported but five paddings, which are written as zeros.
    std::set<std::string_view> notExported;
    for (const Field* field : t.mainFields) {
        EXPECT_TRUE(field->visibleFlag()) << field->name();
        if (!field->exportedFlag())
            notExported.insert(field->name());
    }
    EXPECT_EQ(notExported, (std::set<std::string_view>{"padding 1", "padding 2", "padding 3", "padding 4", "padding 6"}));

    const std::pair<const char*, uint32_t> paddings[] = {{"padding 1", 2}, {"padding 2", 2}, {"padding 3", 1},
                                                         {"padding 4", 2}, {"padding 5", 1}, {"padding 6", 2},
                                                         {"padding (alpha 6)", 5}};
    for (const auto& [name, size] : paddings) {
        auto& padding = FieldAs<FieldPadding>(t, name);
        EXPECT_EQ(padding.fixedSize(), size) << name;
        EXPECT_EQ(padding.value(), ByteArray(size, 0)) << name;
        EXPECT_EQ(padding.defaultValue(), ByteArray(size, 0)) << name;
    }

    EXPECT_EQ(FieldNamed(t, "weapon 12 trigger pull max delay").orderFor(kPC10), 187);
    EXPECT_EQ(FieldNamed(t, "impact 14 type (runtime)").orderFor(kWinA6), 298);
}

TEST(TemplateONCC, LayoutGivesTheOffsetsOfEachVariant)
{
    // Retail offset, Windows alpha 6 offset (-1: the field is absent there).
    struct Case { const char* name; int32_t retail, alpha6; };
    const Case cases[] = {
        {"jump gravity AI2", 8, 8},
        {"fall damage height max", 36, 36},
        {"shadow texture", 40, -1},
        {"fading shadow transparency", 66, -1},
        {"shadow mystery 1", -1, 40},
        {"shadow mystery 4", -1, 52},
        {"unused jump 1", 68, 56},
        {"padding 1", 74, 62},
        {"padding 2", 102, 90},
        {"min. distance for super-high LOD", 120, 108},
        {"sounds found (runtime)", 146, -1},
        {"pain sound min volume", 148, -1},
        {"death pain sound name", 248, -1},
        {"death pain sound impulse (runtime)", 292, -1},
        {"AI behaviors", 296, 112},
        {"AI dazed max frames", 306, 122},
        {"AI gunfire priority", 316, -1},
        {"startle shot miss angle", 320, 124},
        {"aiming prediction history size", 344, 148},
        {"weapon 0 recoil compensation", 348, 152},
        {"weapon 1 recoil compensation", 372, 176},
        {"weapon 12 trigger pull max delay", 658, 462},
        {"death ensurance frames", 660, 464},
        {"gun running pickup chance", 680, -1},
        {"combat profile ID", 684, 480},
        {"melee profile ID", 686, 482},
        {"super4 sound chance", 697, -1},
        {"taunt sound name", 700, -1},
        {"super4 sound name", 988, -1},
        {"central vision distance", 1020, 484},
        {"hearing acuity", 1072, 536},
        {"attack impact array name", 1084, 548},
        {"padding 5", 1089, 553},
        {"modifier name", 1092, 556},
        {"impact 1 name", 1108, 572},
        {"impact 1 type (runtime)", 1236, 700},
        {"impact 2 name", 1238, 702},
        {"impact 14 type (runtime)", 2926, 2390},
        {"impact 15 name", 2928, -1},
        {"impact 15 type (runtime)", 3056, -1},
        {"death particle name", 3060, -1},
        {"body geometry cache (runtime)", 3128, -1},
        {"body geometry", 3132, 2392},
        {"body size factor max", 3172, 2432},
        {"damage resistance - normal", 3176, -1},
        {"boss shield strength", 3204, -1},
        {"animations", 3208, 2436},
        {"aiming screens", 3212, 2440},
        {"misc. mystery 1", -1, 2444},
        {"rate of fire (unused)", 3216, 2448},
        {"misc. mystery 2", -1, 2450},
        {"padding (alpha 6)", -1, 2451},
        {"death deletion delay", 3218, -1},
        {"lefthanded", 3220, -1},
        {"is knockdown immune", 3223, -1},
    };
    // Mac beta 4 follows the retail record like the other three.
    for (int variant = kWinA6; variant <= kPS2; ++variant) {
        TemplateONCC t("ONCCsample", variant);
        t.layoutMainFields(variant);
        EXPECT_EQ(t.getMainSize(), variant == kWinA6 ? 2456u : 3224u) << variant;
        for (const Case& c : cases)
            EXPECT_EQ(FieldNamed(t, c.name).offsetFor(variant), variant == kWinA6 ? c.alpha6 : c.retail)
                << c.name << " in variant " << variant;
    }
}

TEST(TemplateONCC, AIBehaviorFlagsHaveTheirNames)
{
    TemplateONCC t("ONCCsample", kPC11);
    auto& behaviors = FieldAs<FieldFlagSet32>(t, "AI behaviors");
    ASSERT_NE(behaviors.flagNames(), nullptr);
    EXPECT_EQ(*behaviors.flagNames(), (IdNameMap{{0, "never startle"},
                                                 {1, "dodge gunfire"},
                                                 {2, "dodge while firing"},
                                                 {3, "stop firing while dodging"},
                                                 {4, "running weapon pickup (ignored)"}}));
    EXPECT_EQ(*behaviors.valueMap(), (IdValueMap{{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 16}}));
    behaviors.value() = 0x11;
    for (int32_t id = 0; id <= 4; ++id)
        EXPECT_EQ(behaviors.testFlag(id), id == 0 || id == 4) << id;
    // Every instance shares the one pair of maps.
    TemplateONCC other("ONCCother", kWinA6);
    EXPECT_EQ(FieldAs<FieldFlagSet32>(other, "AI behaviors").flagNames(), behaviors.flagNames());
}

TEST(TemplateONCC, LoaderReadsARetailRecord)
{
    // A PC 1.0 record, and a Mac beta 4 one accepted under the alpha 6 checksum but laid out
    // as retail.
    struct Case { Variant variant; int format; uint64_t checksum; };
    for (const Case& c : {Case{kPC10, kPC10, 0x4A5AAC759EF}, Case{kMacB4, kMacB4, 0x3647ABD0BF1}}) {
        Record record(3224);
        record.u32(12, FloatBits(0.5f))                 // jump gravity
            .u32(40, 0)                                 // shadow texture, unused
            .u16(66, 48)                                // fading shadow transparency
            .text(152, "ouch")                          // light pain sound name
            .u32(296, 0x11)                             // AI behaviors
            .u16(658, 0x1234)                           // weapon 12 trigger pull max delay
            .u32(1076, 0x101)                           // character variant name: instance 1, in use
            .text(1092, "0123456789abcdefXYZ")          // modifier name, 16 bytes without a zero
            .u16(2926, 7)                               // impact 14 type (runtime)
            .text(2928, "Footstep")                     // impact 15 name
            .u32(3204, FloatBits(2.0f))                 // boss shield strength
            .u16(3216, 600)                             // rate of fire (unused)
            .u8(3220, 1)                                // lefthanded
            .u8(3223, 1);                               // is knockdown immune
        TempFolder temp;
        const OpenedGameData opened = OpenGameData(WriteCharacterLevel(temp, c.variant, c.checksum, record), 9);
        ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
        EXPECT_EQ(opened.err, "");
        auto* t = dynamic_cast<TemplateONCC*>(opened.data->instances().at(0).get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getMainSize(), 3224u);

        const Expected values[] = {
            {"jump gravity", 0.5},
            {"fading shadow transparency", 48},
            {"light pain sound name", 0, "ouch"},
            {"AI behaviors", 0x11},
            {"weapon 12 trigger pull max delay", 0x1234},
            {"weapon 11 trigger pull max delay", 0},
            {"modifier name", 0, "0123456789abcdef"},
            {"impact 14 type (runtime)", 7},
            {"impact 15 name", 0, "Footstep"},
            {"boss shield strength", 2.0},
            {"rate of fire (unused)", 600},
            {"death deletion delay", 0},
            {"lefthanded", 1},
            {"has overpower mode", 0},
            {"is knockdown immune", 1},
        };
        for (const Expected& e : values)
            EXPECT_TRUE(Holds(AsConst(FieldNamed(*t, e.name).valueVariant()), e));

        auto& variantLink = FieldAs<FieldLink>(*t, "character variant name");
        EXPECT_TRUE(variantLink.isLinkSet());
        EXPECT_EQ(variantLink.value(), 1u);
        EXPECT_EQ(variantLink.targetName(), "ONCVkonoko");
        EXPECT_FALSE(FieldAs<FieldLink>(*t, "shadow texture").isLinkSet());
    }
}

TEST(TemplateONCC, AnAlpha6RecordConvertsToRetailThroughTheDefaultsOfItsMissingFields)
{
    Record record(2456);
    record.u32(12, FloatBits(1.25f))                    // jump gravity
        .u32(40, FloatBits(1.5f))                       // shadow mystery 1
        .u8(60, 7)                                      // unused jump 2
        .u16(62, 0xEEEE)                                // padding 1, exported as zeros
        .u16(88, 0x77)                                  // hypo regeneration rate
        .u16(90, 0xDDDD)                                // padding 2, exported as zeros
        .u32(112, 0x5)                                  // AI behaviors
        .u16(462, 0x4321)                               // weapon 12 trigger pull max delay
        .u8(553, 0xAB)                                  // padding 5, exported as read
        .u32(484, FloatBits(2.5f))                      // central vision distance
        .text(556, "mod")                               // modifier name
        .text(572, "Hit")                               // impact 1 name
        .u16(2390, 9)                                   // impact 14 type (runtime)
        .u32(2392, 0x101)                               // body geometry: instance 1, in use
        .u32(2432, FloatBits(0.75f))                    // body size factor max
        .u32(2444, 0xDEADBEEF)                          // misc. mystery 1
        .u16(2448, 600)                                 // rate of fire (unused)
        .u8(2450, 1)                                    // misc. mystery 2
        .text(2451, "\x01\x02\x03\x04\x05");           // padding (alpha 6)
    TempFolder temp;
    const OpenedGameData opened = OpenGameData(WriteCharacterLevel(temp, kWinA6, 0x3647ABD0BF1, record), 9);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    EXPECT_EQ(opened.err, "");
    auto* t = dynamic_cast<TemplateONCC*>(opened.data->instances().at(0).get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getMainSize(), 2456u);

    const Expected read[] = {
        {"shadow mystery 1", 1.5},
        {"AI behaviors", 5},
        {"weapon 12 trigger pull max delay", 0x4321},
        {"impact 14 type (runtime)", 9},
        {"body geometry", 1},
        {"misc. mystery 1", 0xDEADBEEF},
        {"rate of fire (unused)", 600},
        {"misc. mystery 2", 1},
    };
    for (const Expected& e : read)
        EXPECT_TRUE(Holds(AsConst(FieldNamed(*t, e.name).valueVariant()), e));
    EXPECT_EQ(FieldAs<FieldPadding>(*t, "padding (alpha 6)").value(), (ByteArray{1, 2, 3, 4, 5}));

    {
        CaptureStreams capture;
        EXPECT_TRUE(t->convertToFormat(kWinA6)); // already its own layout
        EXPECT_TRUE(t->convertToFormat(kPC10));
        EXPECT_EQ(capture.err(), "");
    }
    EXPECT_EQ(t->targetFormatVersion, kPC10);

    // The shadow texture link only gets a target name; it stays unused.
    auto& shadow = FieldAs<FieldLink>(*t, "shadow texture");
    EXPECT_EQ(shadow.targetName(), "TXMPshadow1");
    EXPECT_FALSE(shadow.isLinkSet());
    EXPECT_EQ(shadow.value(), 0u);
    EXPECT_EQ(shadow.defaultValue(), 0u);

    // Written as a PC 1.0 record: the fields alpha 6 has as they were read, at their retail
    // offsets; the retail-only fields as the defaults the conversion gave them; the paddings
    // that are not exported and the retail-only fields it left alone as zeros. Every byte of
    // the record after "index" and "level" is compared.
    FieldAs<FieldLink>(*t, "body geometry").exportValue() = 0x201;
    Record expected(3224);
    expected.u32(12, FloatBits(1.25f))                  // jump gravity
        .u32(44, FloatBits(12.0f))                      // height for min shadow size
        .u32(48, FloatBits(8.0f))                       // range for shadow max to mid size
        .u32(52, FloatBits(6.0f))                       // max shadow size
        .u32(56, FloatBits(4.5f))                       // mid shadow size
        .u32(60, FloatBits(3.0f))                       // min shadow size
        .u16(64, 48)                                    // normal shadow transparency
        .u16(66, 48)                                    // fading shadow transparency
        .u8(72, 7)                                      // unused jump 2
        .u16(100, 0x77)                                 // hypo regeneration rate
        .u16(124, 35)                                   // min chance for pain sound
        .u16(126, 90)                                   // max chance for pain sound
        .u16(128, 15)                                   // pain sound rampup probability
        .u16(130, 120)                                  // pain sound reset timer
        .u16(132, 35)                                   // pain sound min time
        .u16(134, 1)                                    // pain sound light max count
        .u16(136, 2)                                    // pain sound med max count
        .u16(138, 100)                                  // death sound chance
        .u16(140, 10)                                   // pain sound max volume damage threshold
        .u16(142, 12)                                   // pain sound med upgrade threshold
        .u16(144, 22)                                   // pain sound heavy upgrade threshold
        .u32(148, FloatBits(0.5f))                      // pain sound min volume
        .text(152, "dizoro_hurt_light")
        .text(184, "dizoro_hurt_medium")
        .text(216, "dizoro_hurt_heavy")
        .text(248, "dizoro_death")
        .u32(296, 0x5)                                  // AI behaviors
        .u32(308, 15)                                   // AI gunfire awareness delay
        .u32(312, FloatBits(1.0f))                      // AI gunfire cover linger
        .u32(316, FloatBits(1.0f))                      // AI gunfire priority
        .u16(658, 0x4321)                               // weapon 12 trigger pull max delay
        .u32(676, 55)                                   // gun pickup chance
        .u32(680, 60)                                   // gun running pickup chance
        .u8(688, 100)                                   // taunt sound chance
        .u8(694, 100)                                   // superpunch sound chance
        .u8(695, 100)                                   // superkick sound chance
        .text(700, "c17_99_28dizoro")                   // taunt sound name
        .text(892, "c18_79_14dizoro")                   // superpunch sound name
        .text(924, "c18_79_15dizoro")                   // superkick sound name
        .u32(1020, FloatBits(2.5f))                     // central vision distance
        .u8(1089, 0xAB)                                 // padding 5
        .text(1092, "mod")                              // modifier name
        .text(1108, "Hit")                              // impact 1 name
        .u16(2926, 9)                                   // impact 14 type (runtime)
        .text(2928, "Footstep_RunSprint")               // impact 15 name
        .u16(3056, 0xFFFF)                              // impact 15 type (runtime)
        .u32(3132, 0x201)                               // body geometry, in use
        .u32(3172, FloatBits(0.75f))                    // body size factor max
        .u32(3184, FloatBits(0.5f))                     // damage resistance - major stun
        .u32(3188, FloatBits(0.25f))                    // damage resistance - minor knockdown
        .u32(3204, FloatBits(0.5f))                     // boss shield strength
        .u16(3216, 600)                                 // rate of fire (unused)
        .u8(3221, 1);                                   // has overpower mode
    const ByteArray written = WrittenRecord(*t, kPC10);
    ASSERT_EQ(written.size(), 3224u);
    const ByteArray afterHeader(written.begin() + 8, written.end());
    const ByteArray expectedAfterHeader(expected.bytes.data.begin(), expected.bytes.data.begin() + (3224 - 8));
    const auto differ = std::mismatch(afterHeader.begin(), afterHeader.end(), expectedAfterHeader.begin());
    EXPECT_EQ(differ.first, afterHeader.end()) << "first difference at retail offset "
                                               << (differ.first - afterHeader.begin()) + 8;

    // A second conversion to the same variant changes nothing more.
    FieldAs<FieldU16>(*t, "impact 15 type (runtime)").defaultValue() = 3;
    EXPECT_TRUE(t->convertToFormat(kPC10));
    EXPECT_EQ(FieldAs<FieldU16>(*t, "impact 15 type (runtime)").defaultValue(), 3);
}

TEST(TemplateONCC, ConversionLeavesOtherRecordsAsTheyAreAndRefusesAlpha6)
{
    struct Case { int read, target; bool result; int targetAfter; std::string err; };
    const std::string refused = "Advisory: Conversion of ONCC to Win alpha 6 format is not supported at this time.\n";
    const Case cases[] = {
        {kPC11, kPC10, true, kPC11, ""},
        {kMacB4, kPC10, true, kMacB4, ""},
        {kPS2, kPC10, true, kPS2, ""},
        {kPC10, kPC10, true, kPC10, ""},
        {kPC11, kWinA6, false, kPC11, refused},
        {kPC10, kWinA6, false, kPC10, refused},
    };
    for (const Case& c : cases) {
        TemplateONCC t("ONCCsample", c.read);
        CaptureStreams capture;
        EXPECT_EQ(t.convertToFormat(c.target), c.result) << c.read << " to " << c.target;
        EXPECT_EQ(capture.err(), c.err) << c.read << " to " << c.target;
        EXPECT_EQ(t.targetFormatVersion, c.targetAfter);
        // No default changed.
        EXPECT_EQ(FieldAs<FieldBool>(t, "has overpower mode").defaultValue(), 0);
        EXPECT_EQ(FieldAs<FieldString>(t, "impact 15 name").defaultValue(), "");
        EXPECT_EQ(FieldAs<FieldLink>(t, "shadow texture").targetName(), "");
    }

    // An alpha 6 record converted once may still not go back to alpha 6.
    TemplateONCC t("ONCCsample", kWinA6);
    EXPECT_TRUE(t.convertToFormat(kPC10));
    CaptureStreams capture;
    EXPECT_FALSE(t.convertToFormat(kWinA6));
    EXPECT_EQ(capture.err(), refused);
    EXPECT_EQ(t.targetFormatVersion, kPC10);
}
