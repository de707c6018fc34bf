// Combat profile lists: both records loaded from whole level files, the size each variant
// accepts, profiles of other sizes, and the sample that lists the fields and their value names.
#include "templates/TemplateBINA_OBJC_CMBT.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "fixtures/TemplateFields.h"
#include "model/FactoryTables.h"
#include "model/TemplateFactory.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace {

// Holds one profile's values for both record layouts. ProfileBytes picks the members that the
// chosen layout has, so the alarm members and the first panic entry never reach an alpha 6 record,
// and alpha6Padding reaches no other. The designated initializers below must follow the order of
// declaration here, so moving a member means moving it there too.
struct Profile {
    uint32_t id = 0, flags = 0;
    std::string name;
    uint32_t combatId = 0;
    // The order of the entries is the order in which they are written to the record, and the tests
    // look them up by the matching field names.
    uint32_t behaviors[5] = {}; // long range, medium range, short range, medium retreat, long retreat
    float mediumRangeThreshold = 0;
    uint32_t meleeOverride = 0, noGun = 0;
    float shortRangeThreshold = 0, pursuitDistance = 0;
    uint32_t panic[4] = {}; // hurt, gunfire, melee, sight
    float alarmDistances[3] = {}; // search, enemy ignore, enemy attack
    uint32_t alarmDamageThreshold = 0, alarmFightTimer = 0;
    // Written only into the alpha 6 record, where it is the last two bytes.
    uint16_t alpha6Padding = 0;
};

// Appends the bit pattern of the float as a 32-bit word and hands back the same builder, so that
// calls can be chained or nested.
Bytes& F32(Bytes& b, float value)
{
    return b.u32(std::bit_cast<uint32_t>(value));
}

// A profile after its size word, in the record of Windows alpha 6 or in that of every later
// variant; the head's placement is 1 to 6.
FixtureBytes ProfileBytes(const Profile& p, bool alpha6)
{
    // The parts up to the name are common to both layouts: 4 + 4 + 4 + 24 + 64 = 100 bytes. The
    // later record adds 4 + 20 + 12 + 8 + 16 + 12 + 8 and ends at 180; the alpha 6 one adds 2 + 20
    // + 12 + 8 + 12 + 2 and ends at 156.
    Bytes b;
    b.tag("CMBT").u32(p.id).u32(p.flags);
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f})
        F32(b, f);
    // Name, terminator and filler together take 64 bytes: "Striker_easy" has 12 characters, so 51
    // zeros follow its terminator. A name may have at most 63 characters, because with 64 or more
    // the unsigned subtraction wraps round to a huge count.
    b.cstr(p.name).zeros(64 - p.name.size() - 1);
    // The combat ID is two bytes wide in alpha 6, which moves every later field to an address that
    // is not a multiple of four. A value above 65535 would lose its upper half here.
    if (alpha6)
        b.u16(static_cast<uint16_t>(p.combatId));
    else
        b.u32(p.combatId);
    for (uint32_t behavior : p.behaviors)
        b.u32(behavior);
    F32(b, p.mediumRangeThreshold).u32(p.meleeOverride).u32(p.noGun);
    // The inner call runs first, so the short range threshold comes before the pursuit distance in
    // the bytes.
    F32(F32(b, p.shortRangeThreshold), p.pursuitDistance);
    // Alpha 6 has no word for panic hurt, so its loop starts at gunfire and writes three words
    // instead of four.
    for (size_t k = alpha6 ? 1 : 0; k < 4; ++k)
        b.u32(p.panic[k]);
    if (alpha6) {
        // Brings the alpha 6 record from 154 to 156 bytes.
        b.u16(p.alpha6Padding);
    } else {
        for (float f : p.alarmDistances)
            F32(b, f);
        b.u32(p.alarmDamageThreshold).u32(p.alarmFightTimer);
    }
    return b.data;
}

// One object of a list: its size word and its bytes, cut or padded with zeros to that size.
struct Object {
    // Goes into the size word and also sets how many bytes follow it. It need not match the length
    // of the bytes: the tests below use 100 and 179 with a 180-byte record to get a list with a
    // cut profile.
    uint32_t size;
    FixtureBytes bytes;
};

// Written into every list header and compared with the "OBJC version" field after reading.
constexpr uint32_t kListVersion = 39;

// An object list at byte `at` of the pool: header, objects, the zero word.
FixtureBytes ListPool(size_t at, const std::vector<Object>& objects)
{
    Bytes b;
    // Filler in front of the list. With a nonzero offset, a reader that ignored the offset from
    // the packet would find zeros instead of the header.
    b.zeros(at);
    // The header is 12 bytes: tag, list size and version. The list size is the same 0x1234 however
    // many objects follow, so it says nothing about the real length, and the tests expect the
    // objects to be found regardless.
    b.tag("OBJC").u32(0x1234).u32(kListVersion);
    for (const Object& o : objects) {
        // A copy, since the objects are const and resize changes the length. Growing fills with
        // zeros, shrinking drops bytes from the end.
        FixtureBytes bytes = o.bytes;
        bytes.resize(o.size);
        b.u32(o.size).append(bytes);
    }
    // A size word of zero ends the list; the templates show it as "next object size [end]".
    b.u32(0);
    return b.data;
}

// The instance's own data: the size of the list, then its byte offset in the pool. Both are plain
// 32-bit words, so swapped arguments would still compile.
FixtureBytes BinaPacket(uint32_t auxSize, uint32_t auxOffset)
{
    Bytes b;
    b.u32(auxSize).u32(auxOffset);
    return b.data;
}

// The plain profile: no object flags, and small table values. The four panic values differ from
// one another, so a field read from its neighbour's place would show.
const Profile easy = {
    .id = 1,
    .flags = 0,
    .name = "Striker_easy",
    .combatId = 6,
    .behaviors = {2, 2, 4, 0, 0},
    .mediumRangeThreshold = 60.0f,
    .meleeOverride = 0,
    .noGun = 0,
    .shortRangeThreshold = 20.0f,
    .pursuitDistance = 100.0f,
    .panic = {10, 11, 12, 13},
    .alarmDistances = {200.0f, 50.0f, 25.0f},
    .alarmDamageThreshold = 15,
    .alarmFightTimer = 300,
    .alpha6Padding = 0,
};

// Chosen to reach the edges: flags 3 sets two bits and so gives two names, behavior 13 is the last
// in the name table, and 14 lies just past it. The padding 0xABCD shows up as 43981 in the alpha 6
// dump.
const Profile hard = {
    .id = 2,
    .flags = 3,
    .name = "Striker_hard",
    .combatId = 7,
    .behaviors = {13, 14, 3, 11, 1},
    .mediumRangeThreshold = 80.5f,
    .meleeOverride = 5,
    .noGun = 2,
    .shortRangeThreshold = 30.25f,
    .pursuitDistance = 150.0f,
    .panic = {60, 2, 3, 4},
    .alarmDistances = {400.0f, 90.5f, 45.0f},
    .alarmDamageThreshold = 25,
    .alarmFightTimer = 600,
    .alpha6Padding = 0xABCD,
};

// A level of one BINA instance whose combat list lies at `at` of the pool; the other companion
// file holds nothing of use.
OpenedGameData LoadLevel(TempFolder& temp, Variant variant, uint64_t binaChecksum, uint32_t at,
                         const FixtureBytes& pool, bool inSep)
{
    GameDataFixture fixture;
    fixture.variant = variant;
    // The list size is the pool without its leading filler. For a pool of 408 bytes with the list
    // at 24, that is 384, which equals the template's raw data size.
    fixture.instances = {{"BINA", "combat", 0, BinaPacket(static_cast<uint32_t>(pool.size() - at), at)}};
    fixture.templates = {{binaChecksum, "BINA", 1}};
    // Exactly one of the two files carries the pool, so a level that read its list from the wrong
    // one would find no header there. Both are written before the level file is opened.
    temp.write("level.raw", inSep ? FixtureBytes{0} : pool);
    temp.write("level.sep", inSep ? pool : FixtureBytes{0});
    return OpenGameData(temp.write("level.dat", fixture.build()), 9);
}

// The result refers to an instance reached through `opened`, so it must not be used after that
// object is gone. The cast to a reference throws std::bad_cast if the first instance has another
// type, which fails the test.
const TemplateBINA_OBJC_CMBT& Profiles(const OpenedGameData& opened)
{
    return dynamic_cast<const TemplateBINA_OBJC_CMBT&>(*opened.data->instances().at(0));
}

// Finds a field by its full name, index suffix included, and gives null if there is none.
// Comparing whole names keeps "combat ID [1]" and "combat ID (A6) [1]" apart.
const Field* AuxField(const Template& t, std::string_view name)
{
    for (const Field* field : t.auxFields)
        if (field->name() == name)
            return field;
    return nullptr;
}

// Gives -2 for a field that does not exist, to tell it from the -1 that orderFor gives for a field
// the variant's record lacks.
int32_t OrderOf(const Template& t, std::string_view name, int variant)
{
    const Field* field = AuxField(t, name);
    return field ? field->orderFor(variant) : -2;
}

} // namespace

// Covers the long way in: level file, packet offset, separate file, then the template's fields.
// The 24 bytes of filler make the pool offset differ from the list offset.
TEST(TemplateBINA_OBJC_CMBT, APC11LevelReadsTwoProfilesFromItsSeparateFile)
{
    TempFolder temp;
    const FixtureBytes pool = ListPool(24, {{180, ProfileBytes(easy, false)}, {180, ProfileBytes(hard, false)}});
    const OpenedGameData opened = LoadLevel(temp, kPC11, 0x15E11, 24, pool, true);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    EXPECT_EQ(opened.err, "");
    const TemplateBINA_OBJC_CMBT& t = Profiles(opened);
    EXPECT_EQ(t.tagPath, "BINA/OBJC/CMBT");
    EXPECT_TRUE(t.certified);
    EXPECT_EQ(FieldAs<FieldU32>(t, "OBJC version").value(), kListVersion);

    // The header, 33 fields per profile and the end word.
    EXPECT_EQ(t.auxFields.size(), 3u + 2 * 33 + 1);
    // Header 12, two objects of 4 + 180 each and an end word of 4 make 384 bytes; the filler in
    // front of the list is not counted.
    EXPECT_EQ(t.getRawDataSize(), 12u + 2 * 184 + 4);
    // The printed addresses count from the start of the list, not of the pool: the second size
    // word is at 12 + 184 = 196, or 0xC4, though it lies at byte 220 of the file. Only 31 of the
    // 33 fields appear, as the alpha 6 combat ID and padding have no place in this variant. Medium
    // range behavior is 14, which has no entry in the name table, and prints as "None" just like
    // 0.
    EXPECT_EQ(t.dumpFields(true, "- [1]", ""), "  next object size [1] (0xC4): 180\n"
                                               "  OBJC subtype [1] (0xC8): CMBT\n"
                                               "  object ID [1] (0xCC): 2\n"
                                               "  object flags [1] (0xD0): locked, placed by tool\n"
                                               "  position X [1] (0xD4): 1.00000\n"
                                               "  position Y [1] (0xD8): 2.00000\n"
                                               "  position Z [1] (0xDC): 3.00000\n"
                                               "  rotation X [1] (0xE0): 4.00000\n"
                                               "  rotation Y [1] (0xE4): 5.00000\n"
                                               "  rotation Z [1] (0xE8): 6.00000\n"
                                               "  profile name [1] (0xEC): Striker_hard\n"
                                               "  combat ID [1] (0x12C): 7\n"
                                               "  long range behavior [1] (0x130): MMuro Thunderbolt\n"
                                               "  medium range behavior [1] (0x134): None\n"
                                               "  short range behavior [1] (0x138): Firing Charge\n"
                                               "  medium retreat behavior [1] (0x13C): Run For Alarm\n"
                                               "  long retreat behavior [1] (0x140): Stare\n"
                                               "  medium range threshold [1] (0x144): 80.50000\n"
                                               "  melee override behavior [1] (0x148): Always Melee\n"
                                               "  no gun behavior [1] (0x14C): Run To Alarm\n"
                                               "  short range threshold [1] (0x150): 30.25000\n"
                                               "  pursuit distance [1] (0x154): 150.00000\n"
                                               "  panic hurt [1] (0x158): 60\n"
                                               "  panic gunfire [1] (0x15C): 2\n"
                                               "  panic melee [1] (0x160): 3\n"
                                               "  panic sight [1] (0x164): 4\n"
                                               "  alarm search distance [1] (0x168): 400.00000\n"
                                               "  alarm enemy ignore distance [1] (0x16C): 90.50000\n"
                                               "  alarm enemy attack distance [1] (0x170): 45.00000\n"
                                               "  alarm damage threshold [1] (0x174): 25\n"
                                               "  alarm fight timer [1] (0x178): 600\n");
    // The end word follows both objects: 12 + 2 * 184 = 380, or 0x17C.
    EXPECT_EQ(t.dumpFields(true, "next object size [end]", ""), "  next object size [end] (0x17C): 0\n");
    // This filter matches several fields and leaves out the addresses. Zero has a different name
    // in each table: "None" for the range and retreat behaviors, "No" for melee override and
    // "Melee" for no gun.
    EXPECT_EQ(t.dumpFields(false, "- behavior [0]", ""), "  long range behavior [0]: Hold And Fire\n"
                                                         "  medium range behavior [0]: Hold And Fire\n"
                                                         "  short range behavior [0]: Melee\n"
                                                         "  medium retreat behavior [0]: None\n"
                                                         "  long retreat behavior [0]: None\n"
                                                         "  melee override behavior [0]: No\n"
                                                         "  no gun behavior [0]: Melee\n");
    EXPECT_EQ(t.dumpFields(false, "profile name [0]", ""), "  profile name [0]: Striker_easy\n");

    // Orders: object i from 4 + 35 i, k = 28 and 29 left unused, the end word after the last.
    EXPECT_EQ(OrderOf(t, "next object size [0]", kPC11), 4);
    EXPECT_EQ(OrderOf(t, "panic sight [0]", kPC11), 4 + 26);
    EXPECT_EQ(OrderOf(t, "alarm search distance [0]", kPC11), 4 + 30);
    // The name is entry 10 of its object, after the size word, tag, ID, flags and six placement
    // values: 4 + 35 + 10 = 49.
    EXPECT_EQ(OrderOf(t, "profile name [1]", kPC11), 49);
    EXPECT_EQ(OrderOf(t, "alarm fight timer [1]", kPC11), 4 + 35 + 34);
    // The end word takes the place where a third object would begin: 4 + 2 * 35 = 74.
    EXPECT_EQ(OrderOf(t, "next object size [end]", kPC11), 74);
    // The same field is asked about two variants. It exists in the template for PC 1.1 too, with
    // the order -1 that keeps it out of the record, and has a real order in alpha 6.
    EXPECT_EQ(OrderOf(t, "combat ID (A6) [1]", kPC11), -1);
    EXPECT_EQ(OrderOf(t, "combat ID (A6) [1]", kWinA6), 4 + 35 + 12);
}

// The counterpart for the short record, with the pool in the raw file and the list at byte 8.
TEST(TemplateBINA_OBJC_CMBT, AWindowsAlpha6LevelReadsItsShortRecordFromItsRawFile)
{
    TempFolder temp;
    const FixtureBytes pool = ListPool(8, {{156, ProfileBytes(easy, true)}, {156, ProfileBytes(hard, true)}});
    const OpenedGameData opened = LoadLevel(temp, kWinA6, 0xDB41, 8, pool, false);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    EXPECT_EQ(opened.err, "");
    const TemplateBINA_OBJC_CMBT& t = Profiles(opened);
    EXPECT_EQ(t.tagPath, "BINA/OBJC/CMBT");
    EXPECT_EQ(t.getRawDataSize(), 12u + 2 * 160 + 4);
    // No "panic hurt [i]" and no alarm fields; the 16-bit combat ID and padding instead.
    EXPECT_EQ(t.dumpFields(true, "- [1]", ""), "  next object size [1] (0xAC): 156\n"
                                               "  OBJC subtype [1] (0xB0): CMBT\n"
                                               "  object ID [1] (0xB4): 2\n"
                                               "  object flags [1] (0xB8): locked, placed by tool\n"
                                               "  position X [1] (0xBC): 1.00000\n"
                                               "  position Y [1] (0xC0): 2.00000\n"
                                               "  position Z [1] (0xC4): 3.00000\n"
                                               "  rotation X [1] (0xC8): 4.00000\n"
                                               "  rotation Y [1] (0xCC): 5.00000\n"
                                               "  rotation Z [1] (0xD0): 6.00000\n"
                                               "  profile name [1] (0xD4): Striker_hard\n"
                                               "  combat ID (A6) [1] (0x114): 7\n"
                                               "  long range behavior [1] (0x116): MMuro Thunderbolt\n"
                                               "  medium range behavior [1] (0x11A): None\n"
                                               "  short range behavior [1] (0x11E): Firing Charge\n"
                                               "  medium retreat behavior [1] (0x122): Run For Alarm\n"
                                               "  long retreat behavior [1] (0x126): Stare\n"
                                               "  medium range threshold [1] (0x12A): 80.50000\n"
                                               "  melee override behavior [1] (0x12E): Always Melee\n"
                                               "  no gun behavior [1] (0x132): Run To Alarm\n"
                                               "  short range threshold [1] (0x136): 30.25000\n"
                                               "  pursuit distance [1] (0x13A): 150.00000\n"
                                               "  panic gunfire [1] (0x13E): 2\n"
                                               "  panic melee [1] (0x142): 3\n"
                                               "  panic sight [1] (0x146): 4\n"
                                               "  padding (alpha 6) [1] (0x14A): 43981\n");
    EXPECT_EQ(t.dumpFields(true, "next object size [end]", ""), "  next object size [end] (0x14C): 0\n");
    EXPECT_EQ(t.dumpFields(false, "profile name [0]", ""), "  profile name [0]: Striker_easy\n");
}

// Skips the level files and feeds the template directly, so that variants without a level test of
// their own are covered too.
TEST(TemplateBINA_OBJC_CMBT, EveryVariantLaysOutItsOwnRecord)
{
    struct Case { int variant; uint32_t size; };
    for (const Case c : {Case{kWinA6, 156}, Case{kPC10, 180}, Case{kMacB4, 180}, Case{kPC11, 180}, Case{kPS2, 180}}) {
        const bool alpha6 = c.variant == kWinA6;
        TemplateBINA_OBJC_CMBT t("combat", c.variant);
        CaptureStreams capture;
        // The instance data must come first, because it holds the offset at which readRawData
        // looks for the list. The packet gives a list size of 0 here, and the list is still
        // expected to be read in full.
        t.readInstanceData(Bytes().u32(0x100).u32(0).append(BinaPacket(0, 4)).data);
        t.readRawData(ListPool(4, {{c.size, ProfileBytes(easy, alpha6)}, {c.size, ProfileBytes(hard, alpha6)}}));
        EXPECT_EQ(capture.err(), "") << c.variant;
        // The count is the same for every variant, since fields absent from a record are still
        // created: 3 + 2 * 33 + 1 = 70.
        EXPECT_EQ(t.auxFields.size(), 70u) << c.variant;
        // Gives 336 bytes for alpha 6 and 384 for the others.
        EXPECT_EQ(t.getRawDataSize(), 12 + 2 * (4 + c.size) + 4) << c.variant;
        // Panic sight lies behind panic hurt, so its value is right only if the missing word in
        // alpha 6 was skipped in the layout as well.
        EXPECT_EQ(t.dumpFields(false, "panic sight [1]", ""), "  panic sight [1]: 4\n") << c.variant;
        // A field without a place in the variant's record yields no line at all, not a line with
        // zero.
        EXPECT_EQ(t.dumpFields(false, "panic hurt [1]", ""), alpha6 ? "" : "  panic hurt [1]: 60\n") << c.variant;
    }
}

// The size of the last profile in the list must equal the variant's record size exactly; otherwise
// the whole list of profiles is dropped with an error.
TEST(TemplateBINA_OBJC_CMBT, ALastProfileOfAnotherSizeIsRefused)
{
    const FixtureBytes retail = ProfileBytes(hard, false), alpha6 = ProfileBytes(hard, true);
    // In the sizes text, the size found in the list comes first and the one the variant wants
    // second.
    struct Case { const char* what; int variant; std::vector<Object> objects; const char* sizes; };
    const Case cases[] = {
        {"Mac beta 4 profile of the alpha 6 size", kMacB4, {{156, alpha6}}, "156 vs. 180"},
        {"alpha 6 profile of the retail size", kWinA6, {{180, retail}}, "180 vs. 156"},
        {"PC 1.1 list whose last profile differs", kPC11, {{180, retail}, {156, alpha6}}, "156 vs. 180"},
        {"PC 1.0 profile of 179 bytes", kPC10, {{179, retail}}, "179 vs. 180"},
    };
    for (const Case& c : cases) {
        TemplateBINA_OBJC_CMBT t("combat", c.variant);
        CaptureStreams capture;
        t.readInstanceData(Bytes().u32(0x100).u32(0).append(BinaPacket(0, 16)).data);
        t.readRawData(ListPool(16, c.objects));
        EXPECT_EQ(capture.err(),
                  std::string("Error: CMBT: Incorrect object size (") + c.sizes + ") passed in for variable array.\n")
            << c.what;
        // No profile and no end word; the container and list headers are still read.
        EXPECT_EQ(t.auxFields.size(), 3u) << c.what;
        EXPECT_EQ(t.auxDataOffset.value(), 16u) << c.what;
        EXPECT_EQ(FieldAs<FieldTag>(t, "BINA subtype tag").toString(), "OBJC") << c.what;
        EXPECT_EQ(FieldAs<FieldU32>(t, "OBJC version").value(), kListVersion) << c.what;
    }
}

// Shows that the size check does not look at earlier profiles: the last one has 180 bytes, so the
// list is accepted and the only errors are from the reads past the end.
TEST(TemplateBINA_OBJC_CMBT, AnEarlierProfileOfAnotherSizeTakesTheRecordAndReadsStopAtThePoolEnd)
{
    // The first profile has 100 bytes, but both are laid out with the 180-byte record, so the
    // second one's fields lie 80 bytes later than its bytes, and from its long range behavior
    // on past the end of the pool: each of those reads fails and its field keeps 0.
    TemplateBINA_OBJC_CMBT t("combat", kPC10);
    CaptureStreams capture;
    t.readInstanceData(Bytes().u32(0x100).u32(0).append(BinaPacket(0, 0)).data);
    // The cut at 100 bytes falls right after the 64-byte name, so profile 0 is intact up to there
    // and its combat ID would fall on the size word of the next object.
    const FixtureBytes pool = ListPool(0, {{100, ProfileBytes(easy, false)}, {180, ProfileBytes(hard, false)}});
    // The template places profile 1 at 12 + 184 = 196, which puts its combat ID at 300 and its
    // long range behavior at 304, the first byte past the pool.
    ASSERT_EQ(pool.size(), 12u + 104 + 184 + 4);
    t.readRawData(pool);
    std::string errors;
    // The 19 fields are five behaviors, five from the medium range threshold to the pursuit
    // distance, four panic values and five alarm values. Each failed read prints its own line.
    for (int n = 0; n < 20; ++n) // 19 fields of profile 1 and the end word
        errors += "Error: ReadNum (span type) had an out of bounds error.\n";
    EXPECT_EQ(capture.err(), errors);
    EXPECT_EQ(t.auxFields.size(), 70u);
    // This zero is a successful read: the combat ID falls on the list's end word at bytes 300 to
    // 303, the last four in the pool.
    EXPECT_EQ(t.dumpFields(false, "combat ID [1]", ""), "  combat ID [1]: 0\n");
    EXPECT_EQ(t.dumpFields(false, "long range behavior [1]", ""), "  long range behavior [1]: None\n");
    EXPECT_EQ(t.dumpFields(false, "alarm fight timer [1]", ""), "  alarm fight timer [1]: 0\n");
    EXPECT_EQ(t.dumpFields(false, "profile name [0]", ""), "  profile name [0]: Striker_easy\n");
}

// Needs no level data. It finds the factory row by tag, builds a template from it and checks the
// field list that populateSample makes.
TEST(TemplateBINA_OBJC_CMBT, TheSampleHasOneProfileWithItsValueNames)
{
    const auto rows = GetFactoryTable(FactoryBINA_OBJC);
    const FactoryEntry* row = FindFactoryEntry(rows, TagFromText("CMBT"));
    ASSERT_NE(row, nullptr);
    // The index comes from the distance between the row and the start of the table, so the lookup
    // must have succeeded first; hence the fatal check above.
    const auto rowIndex = static_cast<size_t>(row - rows.data());
    const auto info = getFactoryEntryInfo(FactoryBINA_OBJC, rowIndex);
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->hasTemplate);
    EXPECT_TRUE(info->certified);

    std::unique_ptr<Template> t = makeDummyInstance(FactoryBINA_OBJC, rowIndex);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tagPath, "BINA/OBJC/CMBT");
    // The profiles start right behind the 12-byte header of tag, list size and version.
    EXPECT_EQ(t->variableArrayOffset, 12u);
    CaptureStreams capture;
    t->populateSample();
    t->populateSample(); // a list is built once
    EXPECT_EQ(capture.err(), "");
    std::vector<std::string> names;
    for (const Field* field : t->auxFields)
        names.emplace_back(field->name());
    // A sample holds the fields of both layouts side by side, so both combat IDs and the alpha 6
    // padding are listed. That gives 3 header fields, 33 for the single profile and the end word.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "BINA subtype tag", "OBJC list size", "OBJC version", "next object size [0]",
                         "OBJC subtype [0]", "object ID [0]", "object flags [0]", "position X [0]", "position Y [0]",
                         "position Z [0]", "rotation X [0]", "rotation Y [0]", "rotation Z [0]", "profile name [0]",
                         "combat ID [0]", "combat ID (A6) [0]", "long range behavior [0]",
                         "medium range behavior [0]", "short range behavior [0]", "medium retreat behavior [0]",
                         "long retreat behavior [0]", "medium range threshold [0]", "melee override behavior [0]",
                         "no gun behavior [0]", "short range threshold [0]", "pursuit distance [0]",
                         "panic hurt [0]", "panic gunfire [0]", "panic melee [0]", "panic sight [0]",
                         "padding (alpha 6) [0]", "alarm search distance [0]", "alarm enemy ignore distance [0]",
                         "alarm enemy attack distance [0]", "alarm damage threshold [0]", "alarm fight timer [0]",
                         "next object size [end]"}));

    // A missing field or one without value names gives an empty map, so the comparison fails with
    // a message instead of following a null pointer.
    auto typeNames = [&](std::string_view name) {
        const Field* field = AuxField(*t, name);
        return field && field->typeNames() ? *field->typeNames() : IdNameMap{};
    };
    // The five range and retreat behaviors share this table of 0 to 13, while melee override and
    // no gun each have a table of their own.
    const IdNameMap behaviors = {{0, "None"},           {1, "Stare"},          {2, "Hold And Fire"},
                                 {3, "Firing Charge"},  {4, "Melee"},          {5, "Barabbas Shoot"},
                                 {6, "Barabbas Advance"}, {7, "Barabbas Melee"}, {8, "SNinja Fireball"},
                                 {9, "SNinja Advance"}, {10, "SNinja Melee"},  {11, "Run For Alarm"},
                                 {12, "MMuro Melee"},   {13, "MMuro Thunderbolt"}};
    for (const char* name : {"long range behavior [0]", "medium range behavior [0]", "short range behavior [0]",
                             "medium retreat behavior [0]", "long retreat behavior [0]"})
        EXPECT_EQ(typeNames(name), behaviors) << name;
    EXPECT_EQ(typeNames("melee override behavior [0]"),
              (IdNameMap{{0, "No"}, {1, "If Punched"}, {2, "Canceled"}, {3, "Short Range"}, {4, "Medium Range"},
                         {5, "Always Melee"}}));
    EXPECT_EQ(typeNames("no gun behavior [0]"), (IdNameMap{{0, "Melee"}, {1, "Retreat"}, {2, "Run To Alarm"}}));
    const Field* flags = AuxField(*t, "object flags [0]");
    ASSERT_NE(flags, nullptr);
    // Only the presence of flag names is checked here; the dumps of the second profile above check
    // two of the texts.
    EXPECT_NE(flags->flagNames(), nullptr);
}
