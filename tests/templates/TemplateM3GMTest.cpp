// Geometry: the PlayStation 2 record differs from the others and keeps compressed vertex
// normals in the level's raw data.
#include "model/GameData.h"
#include "templates/TemplateM3GM.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "fixtures/TemplateFields.h"
#include "support/FileHandle.h"
#include "tasks/PS2DiscFolder.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

constexpr uint64_t kChecksum = 0x27A078E436;
constexpr uint64_t kPS2Checksum = 0x16C1058961;

const TemplateM3GM* Geometry(const GameData& data, size_t i)
{
    return dynamic_cast<const TemplateM3GM*>(data.instances().at(i).get());
}

// Raw data whose every byte tells its own offset apart from its neighbours'.
FixtureBytes PatternedRaw(size_t size)
{
    FixtureBytes raw(size);
    for (size_t i = 0; i < size; ++i)
        raw[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return raw;
}

// The data of an array that the geometry links to, holding no element: its header with a
// count of 0 (and a texture-coordinate array's 480 runtime bytes).
FixtureBytes EmptyArray(std::string_view tag)
{
    if (tag == "PNTA")
        return Bytes().zeros(56).data;
    if (tag == "TXCA")
        return Bytes().zeros(24 + 480).data;
    return Bytes().zeros(24).data;
}

} // namespace

TEST(TemplateM3GM, RecordLayoutPerVariant)
{
    // Main fields in declaration order, from "index" on; -1 where the variant lacks the field.
    const std::vector<int32_t> other = {0, 4, 8, -1, 12, 16, 20, 24, 28, 32, -1, -1, 36, 40};
    const std::vector<int32_t> ps2 = {0, 4, 8, 12, 16, -1, -1, 20, 24, -1, 28, 32, 36, 40};
    for (int format = 0; format < 5; ++format) {
        TemplateM3GM t("m", format);
        EXPECT_EQ(t.hasRawData, format == 4) << format;
        EXPECT_TRUE(t.hasLinks && t.certified);
        const FieldList declared = t.mainFields;
        t.layoutMainFields(format);
        EXPECT_EQ(t.getMainSize(), 44u) << format;
        const std::vector<int32_t>& expected = format == 4 ? ps2 : other;
        ASSERT_EQ(declared.size(), expected.size());
        for (size_t i = 0; i < declared.size(); ++i)
            EXPECT_EQ(declared[i]->offsetFor(format), expected[i]) << declared[i]->name() << " in " << format;
        // The blob is empty until it is read.
        t.layoutAuxFields(format);
        EXPECT_EQ(t.getRawDataSize(), 0u);
    }
}

TEST(TemplateM3GM, APlayStation2InstanceKeepsItsCompressedNormalsFromTheRawFile)
{
    // Two geometries on a disc: one whose normals lie at 0x1000 of the raw file, one whose
    // offset leaves fewer than 108 bytes before the end of it.
    const FixtureBytes raw = PatternedRaw(0x1100);
    const auto Packet = [](uint32_t rawOffset) {
        return Bytes().u32(0x10).u32(96).link(2).link(3).link(4).u32(48).u32(rawOffset).u32(0).link(2).data;
    };
    GameDataFixture fixture;
    fixture.variant = kPS2;
    fixture.instances = {
        {"M3GM", "M3GMrock", 0, Packet(0x1000)},
        {"M3GM", "M3GMedge", 0, Packet(0x10A0)},
        {"PNTA", "PNTApoints", 0, EmptyArray("PNTA")},
        {"TXCA", "TXCAuvs", 0, EmptyArray("TXCA")},
        {"IDXA", "IDXAstrips", 0, EmptyArray("IDXA")},
    };
    fixture.templates = {{kPS2Checksum, "M3GM", 2}};
    TempFolder temp;
    const std::string disc = temp.file("disc");
    WriteDiscFolder(disc, {DiscFile("level1_Final", "dat", fixture.build()), DiscFile("level1_Final", "raw", raw),
                           DiscFile("level1_Final", "sep", {0}), DiscFile("level1_palette", "pal", {0})});
    WritePS2LevelSounds(joinPath(disc, "SOUNDS"), 1, {}, {}, {});
    const OpenedGameData opened = OpenPS2DiscFile(disc);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;

    const TemplateM3GM* rock = Geometry(*opened.data, 0);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(BlobBytesOf(rock->compressedNormals), FixtureBytes(raw.begin() + 0x1000, raw.begin() + 0x106C));
    EXPECT_EQ(rock->dumpFields(true, "", ""),
              "  index (0x0): 0\n"
              "  level (0x4): 0\n"
              "  geometry flags (runtime) (0x8): 16\n"
              "  number of faces (0xC): 96\n"
              "  PNTA (vertex points) (0x10): index #2 (PNTApoints)\n"
              "  TXCA (texture UVs) (0x14): index #3 (TXCAuvs)\n"
              "  IDXA (triangle strips) (0x18): index #4 (IDXAstrips)\n"
              "  number of vertices (0x1C): 48\n"
              "  compressed normals raw offset (0x20): 0x1000\n"
              "  TXMP (texture) (0x24): unused\n"
              "  GMAN (unused) (0x28): index #2 (PNTApoints)\n"
              "  compressed vertex normals (PS2) (0x0): 108 bytes of data (10 17 1E 25 2C 33 ...)\n");

    // Normals that would run past the raw file are not read: the blob keeps its zero bytes and
    // loading goes on.
    const TemplateM3GM* edge = Geometry(*opened.data, 1);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(BlobBytesOf(edge->compressedNormals), FixtureBytes(108, 0));
    EXPECT_EQ(FieldAs<FieldLink>(*edge, "TXCA (texture UVs)").targetName(), "TXCAuvs");
}

TEST(TemplateM3GM, OtherVariantsLinkToNormalArraysAndReadNoRawData)
{
    struct Case { const char* what; Variant variant; };
    for (const Case& c : {Case{"PC 1.0", kPC10}, Case{"PC 1.1", kPC11}}) {
        GameDataFixture fixture;
        fixture.variant = c.variant;
        fixture.instances = {
            {"M3GM", "M3GMcrate", 0,
             Bytes().u32(0).link(1).link(2).link(2).link(3).link(4).link(4).u32(0).u32(0).data},
            {"PNTA", "PNTApoints", 0, EmptyArray("PNTA")},
            {"VCRA", "VCRAnormals", 0, EmptyArray("VCRA")},
            {"TXCA", "TXCAuvs", 0, EmptyArray("TXCA")},
            {"IDXA", "IDXAindexes", 0, EmptyArray("IDXA")},
        };
        fixture.templates = {{kChecksum, "M3GM", 1}};
        TempFolder temp;
        // Raw and separate files with more than enough bytes for normals at offset 0.
        temp.write("level3.raw", PatternedRaw(256));
        temp.write("level3.sep", PatternedRaw(256));
        const OpenedGameData opened = OpenGameData(temp.write("level3.dat", fixture.build()), 9);
        ASSERT_EQ(opened.data->loadStage(), 8) << c.what << opened.err;
        EXPECT_EQ(opened.err, "") << c.what;
        const TemplateM3GM* crate = Geometry(*opened.data, 0);
        ASSERT_NE(crate, nullptr) << c.what;
        EXPECT_EQ(FieldAs<FieldLink>(*crate, "TXCA (texture UVs)").offsetFor(crate->formatVersion), 24) << c.what;
        EXPECT_EQ(FieldAs<FieldLink>(*crate, "TXCA (texture UVs)").targetName(), "TXCAuvs") << c.what;
        EXPECT_EQ(FieldAs<FieldLink>(*crate, "VCRA 2 (face normals)").targetName(), "VCRAnormals") << c.what;
        EXPECT_EQ(FieldAs<FieldLink>(*crate, "IDXA (normal indexes)").targetName(), "IDXAindexes") << c.what;
        EXPECT_TRUE(BlobBytesOf(crate->compressedNormals).empty()) << c.what;
        EXPECT_EQ(crate->dumpFields(false, "compressed-", ""), "") << c.what;
    }
}
