// Stage 7: creating, reading and linking one template per instance descriptor.
#include "model/FactoryTables.h"
#include "model/GameData.h"
#include "model/Template.h"
#include "model/TemplateCatchAll.h"
#include "templates/TemplateONCC.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/SharedBytesLevels.h"
#include "support/CaptureStreams.h"
#include "support/FileHandle.h"
#include "tasks/PS2DiscFolder.h"
#include "templates/AnimationFixture.h"
#include "fixtures/TemplateFields.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

struct Loaded {
    std::unique_ptr<GameData> data;
    std::string out, err;
};

Loaded Load(const std::string& path)
{
    CaptureStreams capture;
    auto data = std::make_unique<GameData>(path, 9);
    return {std::move(data), capture.out(), capture.err()};
}

const TemplateCatchAll* CatchAll(const GameData& data, size_t i)
{
    return dynamic_cast<const TemplateCatchAll*>(data.instances().at(i).get());
}

// Writes a level file with its companions (every companion needs at least one byte).
std::string WriteLevel(TempFolder& temp, const std::string& stem, const FixtureBytes& level,
                       const FixtureBytes& raw = {0}, const FixtureBytes& sep = {0})
{
    temp.write(stem + ".raw", raw);
    temp.write(stem + ".sep", sep);
    return temp.write(stem + ".dat", level);
}

FixtureBytes Words(std::initializer_list<uint32_t> words)
{
    Bytes b;
    for (uint32_t w : words)
        b.u32(w);
    return b.data;
}

} // namespace

TEST(InstanceLoading, EveryDescriptorGetsATemplateInDescriptorOrder)
{
    GameDataFixture fixture;
    fixture.variant = kPC11;
    fixture.instances = {
        {"ABNA", "ABNAfirst", 0, {1, 2, 3, 4}},
        {"TXMP", "", kUnnamed, {5, 6}},
        {"TXMP", "TXMPplaceholder", kPlaceholder, {}},
        // A whole character class record and the 8 bytes that pad it to a multiple of 32.
        {"ONCC", "ONCCchar", 0, FixtureBytes(3224, 7)},
    };
    fixture.templates = {{0x1, "ABNA", 1}, {0x891187581, "TXMP", 2}, {0x4A5AAC759EF, "ONCC", 1}};
    TempFolder temp;
    const Loaded loaded = Load(WriteLevel(temp, "level1", fixture.build()));
    const GameData& data = *loaded.data;
    ASSERT_EQ(data.loadStage(), 8);
    ASSERT_EQ(data.instances().size(), 4u);

    // The ONCC checksum is the one its class expects in PC 1.1, so the class reads it; the
    // others are kept as blobs.
    struct Expected { const char* tag; const char* name; uint32_t index; bool unnamed, placeholder, catchAll; FixtureBytes blob; };
    const Expected expected[] = {
        {"ABNA", "ABNAfirst", 0, false, false, true, {1, 2, 3, 4}},
        {"TXMP", "unnamed TXMP", 1, true, false, true, {5, 6}},
        {"TXMP", "TXMPplaceholder", 2, false, true, true, {}},
        {"ONCC", "ONCCchar", 3, false, false, false, {}},
    };
    for (size_t i = 0; i < 4; ++i) {
        const Template* t = data.instances().at(i).get();
        EXPECT_EQ(t->tagPath, expected[i].tag);
        EXPECT_EQ(t->instanceName, expected[i].name);
        EXPECT_EQ(t->index.value(), expected[i].index);
        EXPECT_EQ(t->isUnnamed, expected[i].unnamed);
        EXPECT_EQ(t->isPlaceholder, expected[i].placeholder);
        EXPECT_EQ(t->formatVersion, 3);
        if (expected[i].catchAll) {
            ASSERT_NE(CatchAll(data, i), nullptr) << i;
            EXPECT_EQ(BlobBytesOf(CatchAll(data, i)->dataBlob), expected[i].blob);
        }
    }
    EXPECT_NE(dynamic_cast<const TemplateONCC*>(data.instances().at(3).get()), nullptr);
    // The placeholder is not read at all: its fields were never laid out.
    EXPECT_EQ(CatchAll(data, 2)->index.offsetFor(3), -1);
    // The TXMP checksum is wrong for PC 1.1: one advisory for the two TXMP instances.
    EXPECT_EQ(loaded.err, "Advisory: Template \"TXMP\" checksum 0x891187581 is not recognized for this format; "
                          "it will be stored as raw binary data.\n");
    // The companion pools are released once every instance is created.
    EXPECT_TRUE(data.rawBytes().empty());
    EXPECT_TRUE(data.separateBytes().empty());
}

TEST(InstanceLoading, PacketStartsAtMostEightBytesBeforeTheDataOffset)
{
    // A data offset of 3 keeps only 3 bytes of header before it: the packet starts at the data
    // block itself, on the first instance's header.
    GameDataFixture fixture;
    fixture.variant = kPC10;
    fixture.instances = {{"ABNA", "first", 0, {0xA1, 0xA2, 0xA3, 0xA4}}, {"ABNA", "second", 0, {0xB1, 0xB2}}};
    FixtureLayout layout;
    Bytes bytes;
    bytes.data = fixture.build(&layout);
    bytes.putU32(layout.instanceTable + 20 + 4, 3);
    TempFolder temp;
    temp.write("level.raw", FixtureBytes{0});
    const Loaded loaded = Load(temp.write("level.dat", bytes.data));
    ASSERT_EQ(loaded.data->loadStage(), 8);
    const TemplateCatchAll* second = CatchAll(*loaded.data, 1);
    EXPECT_EQ(second->index.value(), 0u); // the first packet's index word
    EXPECT_EQ(BlobBytesOf(second->dataBlob), (FixtureBytes{0xA1, 0xA2}));
}

TEST(InstanceLoading, BadPacketsStopTheStage)
{
    struct Case { const char* what; uint32_t dataOffset, dataSize; std::string err; };
    const Case cases[] = {
        {"empty packet", 8, 0, "Error: Failed to create data span for instance.\n"},
        {"packet past the end", 8, 100000,
         "Error: Instance \"second\" claims to have data that extends beyond the end of the file.\n"},
        // In 32 bits the data block offset plus this offset would wrap around into the file.
        {"offset past 4 GiB", 0xFFFFFFF8, 4,
         "Error: Instance \"second\" claims to have data that extends beyond the end of the file.\n"},
    };
    for (const Case& c : cases) {
        GameDataFixture fixture;
        fixture.variant = kPC10;
        fixture.instances = {{"ABNA", "first", 0, {1}}, {"ABNA", "second", 0, {2}}, {"ABNA", "third", 0, {3}}};
        FixtureLayout layout;
        Bytes bytes;
        bytes.data = fixture.build(&layout);
        bytes.putU32(layout.instanceTable + 20 + 4, c.dataOffset);
        bytes.putU32(layout.instanceTable + 20 + 12, c.dataSize);
        TempFolder temp;
        temp.write("level.raw", FixtureBytes{0});
        const Loaded loaded = Load(temp.write("level.dat", bytes.data));
        EXPECT_EQ(loaded.data->loadStage(), 7) << c.what;
        EXPECT_EQ(loaded.err, c.err) << c.what;
        // The instances made so far stay; the pools are not released.
        EXPECT_EQ(loaded.data->instances().size(), 1u) << c.what;
        EXPECT_FALSE(loaded.data->rawBytes().empty()) << c.what;
    }
}

namespace {

// A pool with a BINA part at each of the given offsets: its sub-tag, and for OBJC the first
// object's size word at +12 and its sub-type tag at +16.
struct BinaPart { uint32_t at; const char* subTag; uint32_t firstSize; const char* objectTag; };

FixtureBytes BinaPool(const std::vector<BinaPart>& parts, size_t size)
{
    Bytes pool;
    pool.zeros(size);
    for (const BinaPart& p : parts) {
        pool.putU32(p.at, TagFromText(p.subTag));
        pool.putU32(p.at + 12, p.firstSize);
        pool.putU32(p.at + 16, TagFromText(p.objectTag));
    }
    return pool.data;
}

// BINA instances whose packets point at the parts; a BINA checksum that no class knows makes
// each distinct sub-tag show in one advisory.
GameDataFixture BinaFixture(Variant variant, const std::vector<BinaPart>& parts)
{
    GameDataFixture fixture;
    fixture.variant = variant;
    for (size_t i = 0; i < parts.size(); ++i)
        fixture.instances.push_back({"BINA", "BINA" + std::to_string(i), 0, Words({0, parts[i].at})});
    fixture.templates = {{0x1, "BINA", static_cast<uint32_t>(parts.size())}};
    return fixture;
}

std::string ChecksumAdvisory(const std::string& tagText)
{
    return "Advisory: Template \"" + tagText
           + "\" checksum 0x1 is not recognized for this format; it will be stored as raw binary data.\n";
}

} // namespace

TEST(InstanceLoading, BinaTagPathsComeFromTheSubTagInTheRightPool)
{
    const std::vector<BinaPart> parts = {
        {32, "PAR3", 0, "...."},
        {64, "OBJC", 0, "CHAR"},  // an empty object list: BINA/OBJC
        {96, "OBJC", 40, "CHAR"}, // BINA/OBJC/CHAR
        {160, "PAR3", 0, "...."}, // a second PAR3: no second advisory
    };
    const std::string advisories = ChecksumAdvisory("PAR3") + ChecksumAdvisory("OBJC") + ChecksumAdvisory("CHAR");
    const FixtureBytes pool = BinaPool(parts, 200);

    struct Case { const char* what; Variant variant; bool inSep; };
    for (const Case& c : {Case{"PC 1.1 reads the separate file", kPC11, true},
                          Case{"PC 1.0 reads the raw file", kPC10, false}}) {
        TempFolder temp;
        const FixtureBytes level = BinaFixture(c.variant, parts).build();
        const std::string path = c.inSep ? WriteLevel(temp, "level", level, {0}, pool) : WriteLevel(temp, "level", level, pool);
        const Loaded loaded = Load(path);
        ASSERT_EQ(loaded.data->loadStage(), 8) << c.what;
        EXPECT_EQ(loaded.err, advisories) << c.what;
        // No class knows the BINA checksum 0x1: the instances stay catch-alls tagged BINA.
        for (const auto& t : loaded.data->instances())
            EXPECT_EQ(t->tagPath, "BINA") << c.what;
    }
}

TEST(InstanceLoading, BinaInAnInstanceFileReadsItsSubTagFromTheAuxBlock)
{
    GameDataFixture fixture = BinaFixture(kPC10, {{16, "OBJC", 20, "CMBT"}});
    fixture.withAux = true;
    fixture.aux = BinaPool({{16, "OBJC", 20, "CMBT"}}, 64);
    TempFolder temp;
    const Loaded loaded = Load(temp.write("char.onix", fixture.build()));
    ASSERT_EQ(loaded.data->loadStage(), 8);
    EXPECT_EQ(loaded.err, ChecksumAdvisory("CMBT"));
    EXPECT_TRUE(loaded.data->auxBytes().empty());
}

TEST(InstanceLoading, CompanionFilesAloneHaveNoInstances)
{
    TempFolder temp;
    const Loaded loaded = Load(temp.write("level.raw", FixtureBytes{1, 2, 3}));
    EXPECT_EQ(loaded.data->loadStage(), 8);
    EXPECT_TRUE(loaded.data->instances().empty());
}

TEST(InstanceLoading, APlayStation2LevelKeepsOnlyItsPaletteAndSoundTable)
{
    // disc/INDEX.DIR lists the level, its raw, separate and palette files; the sounds of level
    // 13 lie in disc/SOUNDS/LEVEL13.
    TempFolder temp;
    const std::string disc = temp.file("disc");
    GameDataFixture fixture;
    fixture.variant = kPS2;
    fixture.instances = {{"ABNA", "thing", 0, {1, 2}}};
    WriteDiscFolder(disc, {DiscFile("level13_Final", "dat", fixture.build()), DiscFile("level13_Final", "raw", {1}),
                           DiscFile("level13_Final", "sep", {2}), DiscFile("level13_palette", "pal", {7, 8, 9})});
    WritePS2LevelSounds(joinPath(disc, "SOUNDS"), 13, {{1, 2, 0}}, {0x10, 0x11}, {0x20, 0x21});
    PS2FileContext context{PS2DiscFolder::lookUpPS2FileName(disc, 1).value_or(""), PS2DiscFolder::buildPS2FileMap(disc),
                           PS2DiscFolder::findSoundsFolder(disc)};

    CaptureStreams capture;
    GameData data(joinPath(disc, "1"), 9, context);
    ASSERT_EQ(data.loadStage(), 8) << capture.err();
    EXPECT_EQ(data.instances().size(), 1u);
    EXPECT_TRUE(data.rawBytes().empty());
    EXPECT_TRUE(data.separateBytes().empty());
    EXPECT_TRUE(data.ps2SoundRaw().empty());
    EXPECT_TRUE(data.ps2SoundSeparate().empty());
    EXPECT_EQ(data.paletteBytes(), (FixtureBytes{7, 8, 9}));
    EXPECT_EQ(data.ps2SoundTable().size(), 1u);
}

TEST(InstanceLoading, WhatInstancesMakeOfSharedBytesIsBoundedByTheFiles)
{
    // Each level's instances read the same bytes, or none: the load stops at the instance
    // whose templates, with those before it, would pass the budget.
    TempFolder temp;
    const std::regex budgetError("Error: Instance \"[^\"]+\" holds data that, with the data of the instances before "
                                 "it, is far more than the file and its companion files hold\\.\n");
    for (const SharedBytesLevel& level : WriteSharedBytesLevels(temp.path())) {
        const Loaded loaded = Load(temp.file(level.stem + ".dat"));
        EXPECT_EQ(loaded.data->loadStage(), 7) << level.what;
        EXPECT_TRUE(std::regex_search(loaded.err, budgetError)) << level.what << "\n" << loaded.err;
    }
}

TEST(InstanceLoading, ALevelAsDenseAsTheGamesOwnLoadsFarInsideItsBudget)
{
    // The densest records of real levels: an index array of a megabyte (250,000 fields) and an
    // animation of 19 bones with a keyframe in each of its 400 frames (four fields of every
    // seven bytes; the 16-bit track starts reach no further than 64 KB).
    constexpr uint32_t indexes = 250000;
    constexpr uint16_t bones = 19, frames = 400;
    Bytes indexData;
    indexData.zeros(20).u32(indexes);
    for (uint32_t i = 0; i < indexes; ++i)
        indexData.u32(i);
    AnimationHeader header;
    header.frames = frames;
    header.bodyParts = bones;
    header.compression = 6;
    header.offsets[TemplateTRAM::Rotation] = 16;
    Bytes raw;
    raw.zeros(16);
    constexpr uint32_t track = 2 * bones, trackBytes = 7 * frames - 1;
    for (uint16_t bone = 0; bone < bones; ++bone)
        raw.u16(static_cast<uint16_t>(track + bone * trackBytes));
    for (uint16_t bone = 0; bone < bones; ++bone)
        for (uint16_t key = 0; key < frames; ++key) {
            raw.u16(key).u16(bone).u16(3);
            if (key + 1 < frames)
                raw.u8(1);
        }
    GameDataFixture fixture;
    fixture.variant = kPC10;
    fixture.instances = {{"IDXA", "IDXAstrips", 0, indexData.data},
                         {"TRAM", "TRAMdense", 0, AnimationPacket(kPC10, header)}};
    fixture.templates = {{0x2708F, "IDXA", 1}, {kTRAMChecksumRetail, "TRAM", 1}};
    TempFolder temp;
    const Loaded loaded = Load(WriteLevel(temp, "dense", fixture.build(), raw.data));
    ASSERT_EQ(loaded.data->loadStage(), 8) << loaded.err;
    EXPECT_EQ(loaded.err, "");
    const auto* animation = dynamic_cast<const TemplateTRAM*>(loaded.data->instances().at(1).get());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(CountRotationFields(*animation).intervals, size_t{bones} * (frames - 1));

    // Without the allowance the budget still has room for twice as much.
    const uint64_t input = static_cast<uint64_t>(loaded.data->size()) + raw.size() + 1;
    EXPECT_LE(2 * loaded.data->loadBudget().used(), input * LoadBudget::kBytesMultiple);
}
