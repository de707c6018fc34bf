// Melee profile lists: profiles whose techniques and moves are counted in their own bytes,
// loaded from whole level files, the limits on those counts, and the sample the catalogue
// tasks list.
#include "model/CreateFunctions.h"
#include "templates/TemplateBINA_OBJC_MELE.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "model/FactoryTables.h"
#include "model/TemplateFactory.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>
#include <vector>

namespace {

struct Technique {
    std::string name;
    uint32_t flags = 0, weight = 0, importance = 0, repeatDelay = 0, moveCount = 0, firstMove = 0;
};

struct Move {
    uint32_t type = 0;
    float params[3] = {};
};

// A profile as the game writes it. Techniques and moves that the counts call for beyond the
// records given are written as zeros; size 0 makes the size word what the counts need.
struct Profile {
    uint32_t objectId = 0, meleeId = 0;
    std::string name, className;
    uint32_t chances[6] = {}; // notice, dodge base, dodge additional, threshold, 1v1 block, group block
    float weights[7] = {};
    uint16_t minDazed = 0, maxDazed = 0;
    uint32_t attack = 0, evade = 0, maneuver = 0, moveCount = 0;
    std::vector<Technique> techniques;
    std::vector<Move> moves;
    uint32_t size = 0;
    bool withRecords = true; // false: the fixed part only, whatever the counts say
};

Bytes& Text64(Bytes& b, const std::string& text)
{
    b.chars(text);
    return b.zeros(64 - text.size());
}

Bytes& F32(Bytes& b, float value)
{
    return b.u32(std::bit_cast<uint32_t>(value));
}

// The profile's bytes after its size word in Windows alpha 6 (no 1v1 block chance, no maneuver
// count, no repeat delay) or in the retail layout.
FixtureBytes ProfileBody(const Profile& p, bool alpha6)
{
    Bytes b;
    b.tag("MELE").u32(p.objectId).u32(0).zeros(24);
    b.u32(p.meleeId);
    Text64(b, p.name);
    Text64(b, p.className);
    for (int c = 0; c < 6; ++c)
        if (!(alpha6 && c == 4))
            b.u32(p.chances[c]);
    for (float w : p.weights)
        F32(b, w);
    b.u16(p.minDazed).u16(p.maxDazed).u32(p.attack).u32(p.evade);
    if (!alpha6)
        b.u32(p.maneuver);
    b.u32(p.moveCount);
    const uint64_t techniqueCount = p.withRecords ? uint64_t{p.attack} + p.evade + (alpha6 ? 0 : p.maneuver) : 0;
    for (uint64_t j = 0; j < techniqueCount; ++j) {
        const Technique t = j < p.techniques.size() ? p.techniques[j] : Technique{};
        Text64(b, t.name).u32(t.flags).u32(t.weight).u32(t.importance);
        if (!alpha6)
            b.u32(t.repeatDelay);
        b.u32(t.moveCount).u32(t.firstMove);
    }
    for (uint32_t k = 0; p.withRecords && k < p.moveCount; ++k) {
        const Move m = k < p.moves.size() ? p.moves[k] : Move{};
        b.u32(m.type);
        for (float f : m.params)
            F32(b, f);
    }
    if (p.size > b.size())
        b.zeros(p.size - b.size());
    return b.data;
}

// An OBJC list of the profiles at byte `at` of a pool: header, each size word and profile, the
// zero word.
FixtureBytes ListPool(size_t at, const std::vector<Profile>& profiles, bool alpha6)
{
    Bytes b;
    b.zeros(at);
    b.tag("OBJC").u32(0).u32(26);
    for (const Profile& p : profiles) {
        const FixtureBytes body = ProfileBody(p, alpha6);
        b.u32(p.size != 0 ? p.size : static_cast<uint32_t>(body.size())).append(body);
    }
    b.u32(0);
    return b.data;
}

FixtureBytes Packet(uint32_t auxSize, uint32_t auxOffset)
{
    Bytes b;
    b.u32(auxSize).u32(auxOffset);
    return b.data;
}

// Where the list lies in its pool.
constexpr uint32_t listAt = 32;

// Reads a PC 1.1 list of the profiles, given as a pool, the way the loader does.
std::unique_ptr<Template> ReadList(const FixtureBytes& pool)
{
    auto t = createTemplateBINA_OBJC_MELE("melee \"1\"", 3);
    Bytes packet;
    packet.u32(0x0100).u32(0).append(Packet(static_cast<uint32_t>(pool.size() - listAt), listAt));
    t->readInstanceData(packet.data);
    t->readRawData(pool);
    return t;
}

// profiles profiles that share the techniques and moves between them, the last taking what is
// left over; the techniques are split between attack, evade and maneuver.
std::vector<Profile> ManyProfiles(uint32_t profiles, uint32_t techniques, uint32_t moves)
{
    std::vector<Profile> list(profiles);
    for (uint32_t i = 0; i < profiles; ++i) {
        const bool last = i + 1 == profiles;
        const uint32_t t = techniques / profiles + (last ? techniques % profiles : 0);
        list[i].attack = t / 2;
        list[i].evade = t / 4;
        list[i].maneuver = t - t / 2 - t / 4;
        list[i].moveCount = moves / profiles + (last ? moves % profiles : 0);
    }
    return list;
}

std::vector<std::string> FieldNames(const Template& t)
{
    std::vector<std::string> names;
    for (const Field* field : t.auxFields)
        names.emplace_back(field->name());
    return names;
}

const Field* FindField(const Template& t, std::string_view name)
{
    for (const Field* field : t.auxFields)
        if (field->name() == name)
            return field;
    return nullptr;
}

std::string Text(const Template& t, std::string_view name)
{
    const Field* field = FindField(t, name);
    return field ? field->toString() : "(no field " + std::string(name) + ")";
}

constexpr uint32_t Code(uint32_t category, uint32_t n)
{
    return (category << 28) + n;
}

// Two profiles: 2 attack, 1 evade, no maneuver techniques and 5 moves (584 bytes in the retail
// layout), then 1 maneuver technique (none in Windows alpha 6) and 2 moves.
std::vector<Profile> TwoProfiles()
{
    Profile first;
    first.objectId = 7;
    first.meleeId = 12;
    first.name = "Striker";
    first.className = "striker_easy_1";
    first.chances[0] = 80, first.chances[1] = 40, first.chances[2] = 20, first.chances[3] = 3;
    first.chances[4] = 55, first.chances[5] = 66;
    first.weights[0] = 1.5f, first.weights[6] = -2.25f;
    first.minDazed = 30, first.maxDazed = 90;
    first.attack = 2, first.evade = 1, first.moveCount = 5;
    first.techniques = {{"Punch combo", 5, 10, 2, 120, 2, 0}, {"Kick", 0x8, 11, 3, 0, 2, 2}, {"Dodge", 2, 4, 1, 60, 1, 4}};
    first.moves = {{Code(1, 4), {1.0f, 2.0f, 3.0f}}, {Code(3, 0), {}}, {84, {}}, {Code(4, 24), {0.5f, 0, 0}}, {0, {}}};

    Profile second;
    second.objectId = 8;
    second.meleeId = 13;
    second.name = "Circler";
    second.maneuver = 1, second.moveCount = 2;
    second.techniques = {{"Circle", 1, 1, 1, 5, 2, 0}};
    second.moves = {{Code(2, 2), {}}, {Code(2, 13), {}}};
    return {first, second};
}

// A level whose one BINA instance is the list of the two profiles, in the raw file for Windows
// alpha 6 and in the separate file for PC 1.1.
OpenedGameData LoadTwoProfiles(TempFolder& temp, Variant variant)
{
    const bool alpha6 = variant == kWinA6;
    const FixtureBytes pool = ListPool(listAt, TwoProfiles(), alpha6);
    // The other companion file holds bytes that no profile has.
    const FixtureBytes other(pool.size(), 0xEE);
    temp.write("level.raw", alpha6 ? pool : other);
    temp.write("level.sep", alpha6 ? other : pool);
    GameDataFixture fixture;
    fixture.variant = variant;
    fixture.instances = {{"BINA", "melee", 0, Packet(static_cast<uint32_t>(pool.size() - listAt), listAt)}};
    fixture.templates = {{alpha6 ? 0xDB41u : 0x15E11u, "BINA", 1}};
    return OpenGameData(temp.write("level.dat", fixture.build()), 9);
}

} // namespace

TEST(TemplateBINA_OBJC_MELE, APC11LevelReadsTwoProfilesWithTheirTechniquesAndMoves)
{
    TempFolder temp;
    const OpenedGameData opened = LoadTwoProfiles(temp, kPC11);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    EXPECT_EQ(opened.err, "");
    ASSERT_EQ(opened.data->instances().size(), 1u);
    const Template& t = *opened.data->instances()[0];
    ASSERT_NE(dynamic_cast<const TemplateBINA_OBJC_MELE*>(&t), nullptr);
    EXPECT_EQ(t.tagPath, "BINA/OBJC/MELE");
    EXPECT_TRUE(t.certified);

    // Header, profile 0 (33 fields in 32 orders: two of them share one, and 3 techniques and 5
    // moves), profile 1 (1 technique, 2 moves), the end word.
    EXPECT_EQ(t.auxFields.size(), 3u + (33 + 3 * 7 + 5 * 4) + (33 + 7 + 2 * 4) + 1);
    // Profile 0 takes 584 bytes after its size word, profile 1 240 + 88 + 32.
    EXPECT_EQ(t.getRawDataSize(), 12u + (4 + 584) + (4 + 360) + 4);

    EXPECT_EQ(t.dumpFields(true, "- [0]", ""), "  next object size [0] (0xC): 584\n"
                                              "  OBJC subtype [0] (0x10): MELE\n"
                                              "  object ID [0] (0x14): 7\n"
                                              "  object flags [0] (0x18): \n"
                                              "  position X [0] (0x1C): 0.00000\n"
                                              "  position Y [0] (0x20): 0.00000\n"
                                              "  position Z [0] (0x24): 0.00000\n"
                                              "  rotation X [0] (0x28): 0.00000\n"
                                              "  rotation Y [0] (0x2C): 0.00000\n"
                                              "  rotation Z [0] (0x30): 0.00000\n"
                                              "  melee ID [0] (0x34): 12\n"
                                              "  profile name [0] (0x38): Striker\n"
                                              "  character class name [0] (0x78): striker_easy_1\n"
                                              "  notice chance [0] (0xB8): 80\n"
                                              "  dodge base chance [0] (0xBC): 40\n"
                                              "  dodge additional chance [0] (0xC0): 20\n"
                                              "  dodge additional threshold [0] (0xC4): 3\n"
                                              "  1v1 block chance [0] (0xC8): 55\n"
                                              "  group block chance [0] (0xCC): 66\n"
                                              "  weight: can't be blocked [0] (0xD0): 1.50000\n"
                                              "  weight: must change stance [0] (0xD4): 0.00000\n"
                                              "  weight: unblockable [0] (0xD8): 0.00000\n"
                                              "  weight: causes stagger [0] (0xDC): 0.00000\n"
                                              "  weight: causes block-stun [0] (0xE0): 0.00000\n"
                                              "  weight: can be totally blocked [0] (0xE4): 0.00000\n"
                                              "  throw-into-danger weight [0] (0xE8): -2.25000\n"
                                              "  min dazed frames [0] (0xEC): 30\n"
                                              "  max dazed frames [0] (0xEE): 90\n"
                                              "  num. attack techniques [0] (0xF0): 2\n"
                                              "  num. evade techniques [0] (0xF4): 1\n"
                                              "  num. maneuver techniques [0] (0xF8): 0\n"
                                              "  num. moves [0] (0xFC): 5\n");
    EXPECT_EQ(t.dumpFields(true, "-[0][0]", ""), "  technique name [0][0] (0x100): Punch combo\n"
                                                 "  technique flags [0][0] (0x140): interruptible, fearless\n"
                                                 "  technique weight [0][0] (0x144): 10\n"
                                                 "  technique importance [0][0] (0x148): 2\n"
                                                 "  repeat delay [0][0] (0x14C): 120\n"
                                                 "  num. moves in technique [0][0] (0x150): 2\n"
                                                 "  first move index [0][0] (0x154): 0\n"
                                                 "  move [0][0] (0x208): Position: Jump Up\n"
                                                 "  move param 1 [0][0] (0x20C): 1.00000\n"
                                                 "  move param 2 [0][0] (0x210): 2.00000\n"
                                                 "  move param 3 [0][0] (0x214): 3.00000\n");
    EXPECT_EQ(Text(t, "technique name [0][2]"), "Dodge");
    EXPECT_EQ(Text(t, "technique flags [0][1]"), "unknown bits 1000");
    EXPECT_EQ(Text(t, "technique flags [0][2]"), "generous direction");
    EXPECT_EQ(Text(t, "move [0][1]"), "Evade: Jump Forwards");
    // 84 is category 0 with n = 84, which no move has: the text of id 0.
    EXPECT_EQ(Text(t, "move [0][2]"), "Attack: P");
    EXPECT_EQ(Text(t, "move [0][3]"), "Throw: Tackle");
    EXPECT_EQ(Text(t, "move param 1 [0][3]"), "0.50000");

    // Profile 1 starts after profile 0's last move.
    EXPECT_EQ(t.dumpFields(true, "next object size -", ""), "  next object size [0] (0xC): 584\n"
                                                            "  next object size [1] (0x258): 360\n"
                                                            "  next object size [end] (0x3C4): 0\n");
    EXPECT_EQ(Text(t, "profile name [1]"), "Circler");
    EXPECT_EQ(Text(t, "num. maneuver techniques [1]"), "1");
    EXPECT_EQ(Text(t, "technique name [1][0]"), "Circle");
    EXPECT_EQ(Text(t, "move [1][0]"), "Maneuver: Circle Left");
    EXPECT_EQ(Text(t, "move [1][1]"), "Maneuver: Barabbas Wave");

    // Orders: profile 0 from 4, its techniques from 4 + 32, its moves from 4 + 32 + 21,
    // profile 1 from 4 + 73, the end word after profile 1's 32 + 7 + 8.
    struct Order { const char* name; int32_t order; };
    for (const Order& o : {Order{"next object size [0]", 4}, Order{"num. moves [0]", 35},
                           Order{"technique name [0][0]", 36}, Order{"first move index [0][2]", 56},
                           Order{"move [0][0]", 57}, Order{"move param 3 [0][4]", 76},
                           Order{"next object size [1]", 77}, Order{"move [1][1]", 77 + 32 + 7 + 4},
                           Order{"next object size [end]", 77 + 47}}) {
        const Field* field = FindField(t, o.name);
        ASSERT_NE(field, nullptr) << o.name;
        EXPECT_EQ(field->orderFor(3), o.order) << o.name;
    }
}

TEST(TemplateBINA_OBJC_MELE, AWindowsAlpha6LevelReadsTheShorterRecords)
{
    TempFolder temp;
    const OpenedGameData opened = LoadTwoProfiles(temp, kWinA6);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    EXPECT_EQ(opened.err, "");
    const Template& t = *opened.data->instances()[0];
    EXPECT_EQ(t.tagPath, "BINA/OBJC/MELE");

    // The counts lie at 224, 228 and 232 after the size word; profile 1 has no technique here,
    // since its one technique is a maneuver.
    EXPECT_EQ(t.getRawDataSize(), 12u + (4 + 232 + 3 * 84 + 5 * 16) + (4 + 232 + 2 * 16) + 4);
    EXPECT_EQ(FindField(t, "technique name [1][0]"), nullptr);
    EXPECT_EQ(Text(t, "move [1][1]"), "Maneuver: Barabbas Wave");

    EXPECT_EQ(t.dumpFields(true, "-chance-[0]", ""), "  notice chance [0] (0xB8): 80\n"
                                                     "  dodge base chance [0] (0xBC): 40\n"
                                                     "  dodge additional chance [0] (0xC0): 20\n"
                                                     "  group chance (alpha) [0] (0xC8): 66\n");
    EXPECT_EQ(t.dumpFields(true, "num. -s [0]", ""), "  num. attack techniques [0] (0xEC): 2\n"
                                                   "  num. evade techniques [0] (0xF0): 1\n"
                                                   "  num. moves [0] (0xF4): 5\n");
    EXPECT_EQ(t.dumpFields(true, "technique name [0][1]", ""), "  technique name [0][1] (0x14C): Kick\n");
    EXPECT_EQ(Text(t, "first move index [0][1]"), "2");
    EXPECT_EQ(t.dumpFields(false, "repeat delay-", ""), "");
    EXPECT_EQ(t.dumpFields(false, "1v1 block chance-", ""), "");
    EXPECT_EQ(t.dumpFields(false, "group block chance-", ""), "");
    EXPECT_EQ(Text(t, "move [0][0]"), "Position: Jump Up");
}

TEST(TemplateBINA_OBJC_MELE, CountsBeyondTheLimitsBuildNoObjectFields)
{
    const std::string warning = "Warning: MELE instance \"melee \\\"1\\\"\" reports implausible technique or move counts (";
    const std::string rest = "); the data format may be unsupported. Populating this template's fields will be "
                             "skipped.\n";
    Profile huge;
    huge.attack = huge.evade = huge.maneuver = huge.moveCount = 0xFFFFFFFF;
    huge.size = 240;
    huge.withRecords = false;
    Profile sixThousand;
    sixThousand.attack = 6000;
    sixThousand.size = 240;
    sixThousand.withRecords = false;

    struct Case { const char* what; std::vector<Profile> profiles; std::string counts; };
    const Case cases[] = {
        {"one technique too many", ManyProfiles(250, 10001, 30000), "10001 and 30000"},
        {"one move too many", ManyProfiles(250, 10000, 30001), "10000 and 30001"},
        {"two profiles of 6000 techniques", {sixThousand, sixThousand}, "12000 and 0"},
        // The totals are formed in 64 bits.
        {"counts of 2^32 - 1", {huge}, "12884901885 and 4294967295"},
    };
    for (const Case& c : cases) {
        CaptureStreams capture;
        const auto t = ReadList(ListPool(listAt, c.profiles, false));
        EXPECT_EQ(capture.err(), warning + c.counts + rest) << c.what;
        // Only the list header is read.
        EXPECT_EQ(FieldNames(*t), (std::vector<std::string>{"BINA subtype tag", "OBJC list size", "OBJC version"}))
            << c.what;
        EXPECT_EQ(Text(*t, "OBJC version"), "26") << c.what;
    }
}

TEST(TemplateBINA_OBJC_MELE, CountsAtTheLimitsAreRead)
{
    CaptureStreams capture;
    const auto t = ReadList(ListPool(listAt, ManyProfiles(250, 10000, 30000), false));
    EXPECT_EQ(capture.err(), "");
    ASSERT_EQ(t->auxFields.size(), 3u + 250 * 33 + 10000 * 7 + 30000 * 4 + 1);
    const uint32_t listBytes = 12 + 250 * (4 + 240) + 10000 * 88 + 30000 * 16 + 4;
    EXPECT_EQ(t->getRawDataSize(), listBytes);
    const Field* end = FindField(*t, "next object size [end]");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->offsetFor(3), static_cast<int32_t>(listBytes - 4));
    EXPECT_EQ(Text(*t, "num. maneuver techniques [249]"), "10");
    EXPECT_NE(FindField(*t, "move [249][119]"), nullptr);
}

TEST(TemplateBINA_OBJC_MELE, ProfilesAreFoundByTheirSizeWords)
{
    // A profile with room to spare: the next one's counts are still read where it begins.
    std::vector<Profile> roomy = TwoProfiles();
    roomy[0].size = 584 + 16;
    CaptureStreams capture;
    auto t = ReadList(ListPool(listAt, roomy, false));
    EXPECT_EQ(capture.err(), "");
    EXPECT_NE(FindField(*t, "technique name [1][0]"), nullptr);
    EXPECT_NE(FindField(*t, "move [1][1]"), nullptr);
    EXPECT_EQ(FindField(*t, "move [1][2]"), nullptr);

    // A profile whose counts need more bytes than its size word gives it (6 moves do not fit in
    // 584 bytes) is laid out by its counts all the same: its last move covers the next size
    // word, and the next profile's fields follow its own. The next profile's counts are still
    // read where its size word puts it.
    std::vector<Profile> cramped = TwoProfiles();
    cramped[0].size = 584;
    cramped[0].moveCount = 6;
    cramped[0].withRecords = false;
    t = ReadList(ListPool(listAt, cramped, false));
    // Laid out 16 bytes later, the next profile ends past the list: the last three move
    // parameters and the end word are not read.
    std::string pastTheEnd;
    for (int i = 0; i < 4; ++i)
        pastTheEnd += "Error: ReadNum (span type) had an out of bounds error.\n";
    EXPECT_EQ(capture.err(), pastTheEnd);
    EXPECT_EQ(t->auxFields.size(), 3u + (33 + 3 * 7 + 6 * 4) + (33 + 7 + 2 * 4) + 1);
    const Field* sixthMove = FindField(*t, "move [0][5]");
    ASSERT_NE(sixthMove, nullptr);
    EXPECT_EQ(sixthMove->offsetFor(3), 12 + 4 + 240 + 3 * 88 + 5 * 16);
    EXPECT_EQ(sixthMove->toString(), "Attack: P"); // the next size word, 360, names no move
    const Field* nextSize = FindField(*t, "next object size [1]");
    ASSERT_NE(nextSize, nullptr);
    EXPECT_EQ(nextSize->offsetFor(3), 12 + 4 + 584 + 16);
    EXPECT_NE(FindField(*t, "technique name [1][0]"), nullptr);
    EXPECT_NE(FindField(*t, "move [1][1]"), nullptr);
    EXPECT_EQ(FindField(*t, "move [1][2]"), nullptr);
}

TEST(TemplateBINA_OBJC_MELE, CountsOutsideTheDataCountAsZero)
{
    // The list ends inside the fixed part of its only profile, before the counts.
    FixtureBytes pool = ListPool(listAt, {TwoProfiles()[0]}, false);
    pool.resize(listAt + 12 + 4 + 200);
    CaptureStreams capture;
    const auto t = ReadList(pool);
    EXPECT_NE(capture.err().find("Warning: Failure to read next object size in array.\n"), std::string::npos);
    EXPECT_EQ(capture.err().find("implausible"), std::string::npos);
    // The profile's own 33 fields and the end word, without techniques or moves.
    EXPECT_EQ(t->auxFields.size(), 3u + 33 + 1);
    EXPECT_EQ(Text(*t, "profile name [0]"), "Striker");
    EXPECT_EQ(Text(*t, "num. moves [0]"), "0");
}

TEST(TemplateBINA_OBJC_MELE, TheSampleHasOneProfileWithOneTechniqueAndOneMove)
{
    auto t = createTemplateBINA_OBJC_MELE("<temp>", 3);
    CaptureStreams capture;
    t->populateSample();
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(FieldNames(*t),
              (std::vector<std::string>{
                  "BINA subtype tag", "OBJC list size", "OBJC version", "next object size [0]", "OBJC subtype [0]",
                  "object ID [0]", "object flags [0]", "position X [0]", "position Y [0]", "position Z [0]",
                  "rotation X [0]", "rotation Y [0]", "rotation Z [0]", "melee ID [0]", "profile name [0]",
                  "character class name [0]", "notice chance [0]", "dodge base chance [0]",
                  "dodge additional chance [0]", "dodge additional threshold [0]", "1v1 block chance [0]",
                  "group block chance [0]", "group chance (alpha) [0]", "weight: can't be blocked [0]",
                  "weight: must change stance [0]", "weight: unblockable [0]", "weight: causes stagger [0]",
                  "weight: causes block-stun [0]", "weight: can be totally blocked [0]",
                  "throw-into-danger weight [0]", "min dazed frames [0]", "max dazed frames [0]",
                  "num. attack techniques [0]", "num. evade techniques [0]", "num. maneuver techniques [0]",
                  "num. moves [0]", "technique name [0][0]", "technique flags [0][0]", "technique weight [0][0]",
                  "technique importance [0][0]", "repeat delay [0][0]", "num. moves in technique [0][0]",
                  "first move index [0][0]", "move [0][0]", "move param 1 [0][0]", "move param 2 [0][0]",
                  "move param 3 [0][0]", "next object size [end]"}));

    const IdNameMap* flags = FindField(*t, "technique flags [0][0]")->flagNames();
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(*flags, (IdNameMap{{0, "interruptible"}, {1, "generous direction"}, {2, "fearless"}}));

    const auto* move = dynamic_cast<const FieldTypeCode32*>(FindField(*t, "move [0][0]"));
    ASSERT_NE(move, nullptr);
    const IdNameMap* moveTypeNames = move->typeNames();
    const IdValueMap* moveTypeValues = move->valueMap();
    ASSERT_NE(moveTypeNames, nullptr);
    ASSERT_NE(moveTypeValues, nullptr);
    ASSERT_EQ(moveTypeNames->size(), 167u);
    ASSERT_EQ(moveTypeValues->size(), 167u);
    // The first and last move of each category with its code.
    struct Type { int32_t id; uint32_t code; const char* name; };
    for (const Type& type : {Type{0, 0, "Attack: P"}, Type{83, 83, "Attack: JR-K"},
                             Type{84, Code(1, 0), "Position: Run Forward"}, Type{103, Code(1, 19), "Position: RunJump Back"},
                             Type{104, Code(2, 0), "Maneuver: Advance"}, Type{117, Code(2, 13), "Maneuver: Barabbas Wave"},
                             Type{118, Code(3, 0), "Evade: Jump Forwards"}, Type{141, Code(3, 23), "Evade: Slide Right"},
                             Type{142, Code(4, 0), "Throw: P Front"}, Type{166, Code(4, 24), "Throw: Tackle"}}) {
        EXPECT_EQ(moveTypeNames->at(type.id), type.name) << type.id;
        EXPECT_EQ(moveTypeValues->at(type.id), type.code) << type.id;
    }

    // The catalogue sees the class as certified.
    const auto rows = GetFactoryTable(FactoryBINA_OBJC);
    const FactoryEntry* entry = FindFactoryEntry(FactoryBINA_OBJC, TagFromText("MELE"));
    ASSERT_NE(entry, nullptr);
    const auto info = getFactoryEntryInfo(FactoryBINA_OBJC, static_cast<size_t>(entry - rows.data()));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->hasTemplate);
    EXPECT_TRUE(info->certified);
}
