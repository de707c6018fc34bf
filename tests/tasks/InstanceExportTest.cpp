// The ".onix" export: the bytes of the written files, the instances that the links pull in, the
// conversions on the way, and what the export reports.
#include "tasks/InstanceExport.h"

#include "fixtures/OpenGameData.h"
#include "images/TemplateTXMP.h"
#include "images/TextureFormat.h"
#include "model/GameData.h"
#include "model/Template.h"
#include "support/CaptureStreams.h"
#include "support/FileHandle.h"
#include "support/Format.h"
#include "support/OutputPolicies.h"
#include "tasks/GameDataManager.h"
#include "templates/AnimationFixture.h"
#include "templates/TemplateSNDD.h"
#include "tasks/TaskFixtures.h"
#include "fixtures/TemplateFields.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kPC10Checksum = 0x3BCDF33DC271F;
constexpr uint64_t kPC11Checksum = 0x3BCDF23C13061;
constexpr int kNoLink = -1;

// The header of an instance file as the export writes it.
void OnixHeader(Bytes& b, uint64_t checksum, uint32_t count, uint32_t d0, uint32_t dataSize, uint32_t n0,
                uint32_t nameSize, uint32_t a0, uint32_t auxSize)
{
    FixtureHeader h;
    h.totalChecksum = checksum;
    h.packingVersion = PackingTag("VR32");
    h.instanceCount = count;
    h.dataBlockOffset = d0;
    h.dataBlockSize = dataSize;
    h.nameBlockOffset = n0;
    h.nameBlockSize = nameSize;
    h.auxBlockOffset = a0;
    h.auxBlockSize = auxSize;
    WriteHeader(b, h);
}

void Descriptor(Bytes& b, std::string_view tag, uint32_t dataOffset, uint32_t nameOffset, uint32_t dataSize,
                uint32_t flags)
{
    b.tag(tag).u32(dataOffset).u32(nameOffset).u32(dataSize).u32(flags);
}

Bytes& LinkWord(Bytes& b, int target)
{
    return target == kNoLink ? b.u32(0) : b.link(static_cast<uint32_t>(target));
}

// A body set's five links, after the packet header.
FixtureBytes BodySet(std::array<int, 5> targets)
{
    Bytes b;
    for (int target : targets)
        LinkWord(b, target);
    return b.data;
}

// A body after the packet header: the runtime words and the file name the export writes as
// zeros, the part count it keeps, and three links.
FixtureBytes Body(uint16_t parts, std::array<int, 3> targets)
{
    Bytes b;
    b.u32(0x55).u16(parts).u16(0xEEEE);
    FixtureBytes name(64, 0);
    name[0] = 'b';
    name[1] = 'o';
    b.append(name).u32(0x11111111).u32(0x22222222).u32(0x33333333);
    for (int target : targets)
        LinkWord(b, target);
    return b.data;
}

// The same body as written: its ID, level 0, zeros for everything that is not exported.
FixtureBytes WrittenBody(uint32_t id, uint16_t parts, std::array<uint32_t, 3> linkWords)
{
    Bytes b;
    b.u32(id).u32(0).u32(0).u16(parts).u16(0).zeros(64).zeros(12);
    for (uint32_t word : linkWords)
        b.u32(word);
    return b.data;
}

FilterSettings NameFilter(std::string name)
{
    FilterSettings filter;
    filter.filterGiven = true;
    filter.name = std::move(name);
    return filter;
}

FilterSettings IndexFilter(int32_t first, int32_t last)
{
    FilterSettings filter;
    filter.filterGiven = true;
    filter.indexGiven = true;
    filter.indexStart = first;
    filter.indexEnd = last;
    return filter;
}

// One line per instance of a file: its name, "(placeholder)", or its link fields (the index of
// each link in use, "-" for an unused one).
std::vector<std::string> Summary(const GameData& data)
{
    std::vector<std::string> lines;
    for (const auto& instance : data.instances()) {
        std::string line = instance->tagPath + " " + instance->instanceName;
        if (instance->isPlaceholder) {
            lines.push_back(line + " (placeholder)");
            continue;
        }
        for (const Field* field : instance->mainFields) {
            if (field->kind() != FieldKind::Link)
                continue;
            const auto& link = static_cast<const FieldLink&>(*field);
            line += link.isLinkSet() ? " #" + std::to_string(link.value()) : std::string(" -");
        }
        lines.push_back(line);
    }
    return lines;
}

std::string Text(const FixtureBytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class InstanceExport : public testing::Test {
protected:
    ~InstanceExport() override { setOverwritePolicy(OverwritePolicy::Ask); }

    std::string writeLevel(const GameDataFixture& fixture, const FixtureBytes& raw = {0},
                           const FixtureBytes& sep = {0})
    {
        temp.write("level.raw", raw);
        temp.write("level.sep", sep);
        return temp.write("level.dat", fixture.build());
    }

    struct Run {
        std::string out, err;
    };
    // Opens the path and runs the export over it into the temporary folder (or `destination`).
    Run exportFrom(const std::string& path, const FilterSettings& filter, const std::string& outputName = "",
                   const std::string& input = "", std::string destination = "")
    {
        if (destination.empty())
            destination = temp.path();
        CaptureStreams capture(input);
        GameDataManager manager(kNoInlineImages, 1);
        manager.openFile(path, 9);
        manager.performTask(destination, outputName, TaskId::ExportOnix, filter, ListSettings{});
        return {capture.out(), capture.err()};
    }

    std::string written(const std::string& name) const { return temp.read(name + ".onix"); }

    // The written file, loaded again.
    OpenedGameData reload(const std::string& name) const { return OpenGameData(temp.file(name + ".onix"), 9); }

    TempFolder temp;
};

} // namespace

TEST_F(InstanceExport, ANamedInstanceWithoutLinksOrAuxData)
{
    GameDataFixture level;
    level.variant = kPC11;
    level.instances = {{"AKEV", "AKEVbrick", 0, FixtureBytes(24, 0x11)}};
    const std::string path = writeLevel(level);

    const Run run = exportFrom(path, NameFilter("AKEVbrick"));
    EXPECT_EQ(run.out, "Opened " + path + ".\nExporting instance(s) from level.dat which match the filter.\n"
                       "Exporting AKEVbrick...\nWrote instance to " + temp.file("AKEVbrick.onix") + ".\n");
    EXPECT_EQ(run.err, "");

    // 64 + 20 rounds up to the names at 96; 96 + 10 to the data at 128; its 32 bytes end at 160,
    // where the aux block begins with 32 zero bytes.
    Bytes expected;
    OnixHeader(expected, kPC10Checksum, 1, 128, 32, 96, 10, 160, 32);
    Descriptor(expected, "AKEV", 8, 0, 32, 0);
    expected.zeros(12).cstr("AKEVbrick").zeros(22);
    expected.u32(1).u32(0).append(FixtureBytes(24, 0x11));
    expected.zeros(32);
    EXPECT_EQ(written("AKEVbrick"), Text(expected.data));
}

TEST_F(InstanceExport, LinkedInstancesGetTheIDsOfTheWrittenFile)
{
    // The body set links to an unnamed body, to a named one, and to the unnamed one again.
    GameDataFixture level;
    level.variant = kPC11;
    level.instances = {
        {"TRBS", "TRBSmain", 0, BodySet({1, 2, 1, kNoLink, kNoLink})},
        {"TRCM", "", kUnnamed, Body(19, {kNoLink, kNoLink, kNoLink})},
        {"TRCM", "TRCMother", 0, Body(7, {kNoLink, kNoLink, kNoLink})},
    };
    const Run run = exportFrom(writeLevel(level), NameFilter("TRBSmain"));
    EXPECT_EQ(run.err, "");

    // Names at 128 (64 + 3 x 20 rounded up), data at 160: the body set's 28 bytes, then the
    // body's 104 from 32 on; the data ends at 296, the aux block starts at 320.
    Bytes expected;
    OnixHeader(expected, kPC10Checksum, 3, 160, 160, 128, 19, 320, 8);
    Descriptor(expected, "TRBS", 8, 0, 32, 0);
    Descriptor(expected, "TRCM", 40, 0, 128, kUnnamed);
    Descriptor(expected, "TRCM", 0, 9, 0, kPlaceholder);
    expected.zeros(4).cstr("TRBSmain").cstr("TRCMother").zeros(13);
    expected.u32(1).u32(0).u32(257).u32(513).u32(257).u32(0).u32(0).zeros(4);
    expected.append(WrittenBody(257, 19, {0, 0, 0}));
    expected.zeros(32);
    EXPECT_EQ(written("TRBSmain"), Text(expected.data));

    const auto loaded = reload("TRBSmain");
    ASSERT_EQ(loaded.data->loadStage(), 8) << loaded.err;
    EXPECT_EQ(loaded.err, "");
    EXPECT_EQ(Summary(*loaded.data), (std::vector<std::string>{"TRBS TRBSmain #1 #2 #1 - -", "TRCM unnamed TRCM - - -",
                                                               "TRCM TRCMother (placeholder)"}));
}

TEST_F(InstanceExport, AnUnnamedMainInstanceHasNoName)
{
    GameDataFixture level;
    level.variant = kPC10;
    level.instances = {
        {"AKEV", "AKEVgeometry", 0, FixtureBytes(8, 0x44)},
        {"TRCM", "", kUnnamed, Body(3, {0, kNoLink, kNoLink})},
    };
    const Run run = exportFrom(writeLevel(level), IndexFilter(1, 1));
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Exporting unnamed TRCM...\n"), std::string::npos) << run.out;

    // Names at 128, data at 160; the body ends at 264 and the aux block starts at 288.
    Bytes expected;
    OnixHeader(expected, kPC10Checksum, 2, 160, 128, 128, 13, 288, 8);
    Descriptor(expected, "TRCM", 8, 0, 128, kUnnamed);
    Descriptor(expected, "AKEV", 0, 0, 0, kPlaceholder);
    expected.zeros(24).cstr("AKEVgeometry").zeros(19);
    expected.append(WrittenBody(1, 3, {257, 0, 0}));
    expected.zeros(32);
    EXPECT_EQ(written("unnamed TRCM"), Text(expected.data));
}

TEST_F(InstanceExport, TheLinkWalkFollowsUnnamedInstancesAndTheTargetsOfTheFirstOnes)
{
    // 0 TRBSfirst -> 9                1 TRBSmain -> 2, 3
    // 2 (unnamed) -> 4, 5, 6           3 (unnamed) -> 7, 9
    // 4 TRCMnamed -> 8                 5 TRBSskip -> 10
    // 6 (unnamed) -> 11                9 (unnamed body set) -> 12
    // 7, 8, 10, 11, 12: unnamed bodies without links
    const std::array<int, 3> none = {kNoLink, kNoLink, kNoLink};
    GameDataFixture level;
    level.variant = kPC11;
    level.instances = {
        {"TRBS", "TRBSfirst", 0, BodySet({9, kNoLink, kNoLink, kNoLink, kNoLink})},
        {"TRBS", "TRBSmain", 0, BodySet({2, 3, kNoLink, kNoLink, kNoLink})},
        {"TRCM", "", kUnnamed, Body(1, {4, 5, 6})},
        {"TRCM", "", kUnnamed, Body(1, {7, 9, kNoLink})},
        {"TRCM", "TRCMnamed", 0, Body(1, {8, kNoLink, kNoLink})},
        {"TRBS", "TRBSskip", 0, BodySet({10, kNoLink, kNoLink, kNoLink, kNoLink})},
        {"TRCM", "", kUnnamed, Body(1, {11, kNoLink, kNoLink})},
        {"TRCM", "", kUnnamed, Body(1, none)},
        {"TRCM", "", kUnnamed, Body(1, none)},
        {"TRBS", "", kUnnamed, BodySet({12, kNoLink, kNoLink, kNoLink, kNoLink})},
        {"TRCM", "", kUnnamed, Body(1, none)},
        {"TRCM", "", kUnnamed, Body(1, none)},
        {"TRCM", "", kUnnamed, Body(1, none)},
    };
    const Run run = exportFrom(writeLevel(level), IndexFilter(0, 1));
    EXPECT_EQ(run.err, "");

    // Alone, the unnamed body set brings its body along.
    const auto first = reload("TRBSfirst");
    ASSERT_EQ(first.data->loadStage(), 8) << first.err;
    EXPECT_EQ(Summary(*first.data), (std::vector<std::string>{"TRBS TRBSfirst #1 - - - -",
                                                              "TRBS unnamed TRBS #2 - - - -",
                                                              "TRCM unnamed TRCM - - -"}));

    // Met two steps down, it is written without being walked: its body stays out and its link is
    // written unused, not with the ID it had in the file written before.
    const auto main = reload("TRBSmain");
    ASSERT_EQ(main.data->loadStage(), 8) << main.err;
    EXPECT_EQ(Summary(*main.data), (std::vector<std::string>{
                                       "TRBS TRBSmain #1 #2 - - -",
                                       "TRCM unnamed TRCM #5 #6 #7", // 2
                                       "TRCM unnamed TRCM #3 #4 -",  // 3, walked first
                                       "TRCM unnamed TRCM - - -",    // 7
                                       "TRBS unnamed TRBS - - - - -", // 9
                                       "TRCM TRCMnamed (placeholder)",
                                       "TRBS TRBSskip (placeholder)",
                                       "TRCM unnamed TRCM #9 - -", // 6
                                       "TRCM unnamed TRCM - - -",  // 8, reached through TRCMnamed
                                       "TRCM unnamed TRCM - - -",  // 11
                                   }));
}

TEST_F(InstanceExport, LinksInCyclesEndTheWalk)
{
    GameDataFixture level;
    level.variant = kPC11;
    level.instances = {
        {"TRBS", "TRBSmain", 0, BodySet({1, 0, kNoLink, kNoLink, kNoLink})},
        {"TRCM", "", kUnnamed, Body(1, {2, 1, 0})},
        {"TRCM", "", kUnnamed, Body(1, {1, 3, kNoLink})},
        {"TRBS", "", kUnnamed, BodySet({2, 3, 0, kNoLink, kNoLink})},
    };
    const Run run = exportFrom(writeLevel(level), NameFilter("TRBSmain"));
    EXPECT_EQ(run.err, "");
    const auto loaded = reload("TRBSmain");
    ASSERT_EQ(loaded.data->loadStage(), 8) << loaded.err;
    EXPECT_EQ(Summary(*loaded.data), (std::vector<std::string>{"TRBS TRBSmain #1 #0 - - -",
                                                               "TRCM unnamed TRCM #2 #1 #0",
                                                               "TRCM unnamed TRCM #1 #3 -",
                                                               "TRBS unnamed TRBS #2 #3 #0 - -"}));
}

TEST_F(InstanceExport, ALongChainOfUnnamedInstances)
{
    // Every link one step deeper: the walk keeps no frame of the machine's stack per step.
    constexpr int kChain = 40000;
    GameDataFixture level;
    level.variant = kPC11;
    level.instances.push_back({"TRBS", "TRBSmain", 0, BodySet({1, kNoLink, kNoLink, kNoLink, kNoLink})});
    for (int i = 1; i <= kChain; ++i)
        level.instances.push_back({"TRCM", "", kUnnamed, Body(1, {i < kChain ? i + 1 : kNoLink, kNoLink, kNoLink})});
    auto opened = OpenGameData(writeLevel(level), 9);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;

    CaptureStreams capture;
    const std::optional<ByteArray> built = BuildInstanceFile(*opened.data, 0);
    EXPECT_EQ(capture.err(), "");
    ASSERT_TRUE(built);
    const ByteArray& bytes = *built;
    ASSERT_GE(bytes.size(), 64u);
    EXPECT_EQ(bytes[20] | bytes[21] << 8 | bytes[22] << 16, kChain + 1); // instance descriptor count
    // The last body links to nothing; the one before it to the last, ID (kChain) x 256 + 1.
    const size_t lastLinks = bytes.size() - 32 - 12;
    EXPECT_EQ(ByteArray(bytes.begin() + lastLinks, bytes.begin() + lastLinks + 4), ByteArray(4, 0));
    const uint32_t beforeLast = uint32_t{kChain} * 256 + 1;
    const size_t previousLinks = lastLinks - 128;
    EXPECT_EQ(bytes[previousLinks] | bytes[previousLinks + 1] << 8 | bytes[previousLinks + 2] << 16, beforeLast);
}

TEST_F(InstanceExport, AuxDataOfSeveralInstancesFollowsTheData)
{
    // Two particle classes whose aux data (10 and 45 bytes) lies at 32 and 96 in the raw file.
    Bytes raw;
    raw.zeros(32).tag("PAR3").append(FixtureBytes(6, 0xA1)).zeros(96 - 42).tag("PAR3").append(FixtureBytes(41, 0xA2));
    GameDataFixture level;
    level.variant = kPC10;
    level.instances = {
        {"TRBS", "TRBSmain", 0, BodySet({1, 2, kNoLink, kNoLink, kNoLink})},
        {"BINA", "", kUnnamed, Bytes().u32(10).u32(32).data},
        {"BINA", "", kUnnamed, Bytes().u32(45).u32(96).data},
    };
    const Run run = exportFrom(writeLevel(level, raw.data), NameFilter("TRBSmain"));
    EXPECT_EQ(run.err, "");

    // The data ends at 240; the aux block starts at 256, its first aux data 32 bytes later and
    // the second at the next multiple of 32; the header's aux size ends with the file.
    Bytes expected;
    OnixHeader(expected, kPC10Checksum, 3, 160, 96, 128, 9, 256, 32 + 32 + 45);
    Descriptor(expected, "TRBS", 8, 0, 32, 0);
    Descriptor(expected, "BINA", 40, 0, 32, kUnnamed);
    Descriptor(expected, "BINA", 72, 0, 32, kUnnamed);
    expected.zeros(4).cstr("TRBSmain").zeros(23);
    expected.u32(1).u32(0).u32(257).u32(513).zeros(12).zeros(4);
    expected.u32(257).u32(0).u32(10).u32(32).zeros(16);
    expected.u32(513).u32(0).u32(45).u32(64);
    expected.zeros(16 + 32);
    expected.tag("PAR3").append(FixtureBytes(6, 0xA1)).zeros(22);
    expected.tag("PAR3").append(FixtureBytes(41, 0xA2));
    EXPECT_EQ(written("TRBSmain"), Text(expected.data));

    const auto loaded = reload("TRBSmain");
    ASSERT_EQ(loaded.data->loadStage(), 8) << loaded.err;
    EXPECT_EQ(loaded.err, "");
    ASSERT_EQ(loaded.data->instances().size(), 3u);
    EXPECT_EQ(loaded.data->instances()[2]->tagPath, "BINA/PAR3");
    EXPECT_EQ(loaded.data->instances()[2]->getRawDataSize(), 45u);
}

TEST_F(InstanceExport, ATexturesPixelsFollowTheAuxPadding)
{
    // A PC 1.1 texture of four RGB555 pixels, which lie at 16 in the separate file.
    Bytes record;
    record.zeros(128).u32(0).u16(2).u16(2).u32(static_cast<uint32_t>(TextureFormat::RGB555)).u32(0).u32(0);
    record.u32(0).u32(16).u32(0).u32(0).u32(0).zeros(8);
    const FixtureBytes pixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F};
    Bytes sep;
    sep.zeros(16).append(pixels);
    GameDataFixture level;
    level.variant = kPC11;
    level.instances = {{"TXMP", "TXMPbrick", 0, record.data}};
    const Run run = exportFrom(writeLevel(level, {0}, sep.data), NameFilter("TXMPbrick"));
    EXPECT_EQ(run.err, "");

    // In the PC 1.0 record of 172 bytes at 128, the pixels 32 bytes after the aux block at 320.
    const std::string bytes = written("TXMPbrick");
    ASSERT_EQ(bytes.size(), 320u + 32u + 8u);
    EXPECT_EQ(bytes.substr(48, 8), Text(Bytes().u32(320).u32(40).data)); // aux block offset and size
    EXPECT_EQ(bytes.substr(128 + 156, 8), Text(Bytes().u32(32).u32(0).data)); // raw and separate offsets
    EXPECT_EQ(bytes.substr(352), Text(pixels));
    const auto loaded = reload("TXMPbrick");
    ASSERT_EQ(loaded.data->loadStage(), 8) << loaded.err;
    EXPECT_EQ(loaded.err, "");
    const auto* texture = dynamic_cast<const TemplateTXMP*>(loaded.data->instances().at(0).get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(BlobBytesOf(texture->pixelData), pixels);
}

TEST_F(InstanceExport, SoundsOfMacOrPC11KeepTheirRecord)
{
    struct Case {
        Variant variant;
        uint64_t checksum;
        int format;        // of the record written
        uint32_t mainSize; // the written record's
    };
    const Case cases[] = {
        {kMacB4, kPC11Checksum, 3, 24},
        {kPC11, kPC11Checksum, 3, 24},
        {kPC10, kPC10Checksum, 1, 72},
    };
    setOverwritePolicy(OverwritePolicy::Overwrite);
    for (const Case& c : cases) {
        // The sample bytes 15 16 17 lie at 5 in the raw file.
        Bytes record;
        if (c.variant == kPC10)
            record.u32(0x8).u16(2).u16(2).u32(22050).u32(22311).u16(1024).u16(4).u16(32).u16(2036).u16(7).zeros(28)
                .u16(90).u32(3).u32(5);
        else
            record.u32(3).u16(45).u16(0xBBAA).u32(3).u32(5);
        GameDataFixture level;
        level.variant = c.variant;
        level.instances = {{"SNDD", "SNDDbeep", 0, record.data}};
        const FixtureBytes raw = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
        const Run run = exportFrom(writeLevel(level, raw), NameFilter("SNDDbeep"));
        EXPECT_EQ(run.err, "");

        const std::string bytes = written("SNDDbeep");
        ASSERT_GE(bytes.size(), 64u);
        EXPECT_EQ(bytes.substr(0, 8), Text(Bytes().u64(c.checksum).data));
        const auto loaded = reload("SNDDbeep");
        ASSERT_EQ(loaded.data->loadStage(), 8) << loaded.err;
        EXPECT_EQ(loaded.err, "");
        const Template& sound = *loaded.data->instances().at(0);
        EXPECT_EQ(loaded.data->formatVersion(), c.format);
        EXPECT_EQ(sound.getMainSize(), c.mainSize);
        ASSERT_NE(dynamic_cast<const TemplateSNDD*>(&sound), nullptr);
        EXPECT_EQ(BlobBytesOf(static_cast<const TemplateSNDD&>(sound).soundDataBlob), (ByteArray{0x15, 0x16, 0x17}));
        if (c.variant == kMacB4) {
            // The record at 128, the sample bytes 32 bytes into the aux block at 160.
            Bytes data;
            data.u32(1).u32(0).u32(3).u16(45).u16(0xBBAA).u32(3).u32(32);
            EXPECT_EQ(bytes.substr(128), Text(data.zeros(8 + 32).u8(0x15).u8(0x16).u8(0x17).data));
        }
    }
}

namespace {

// What an instance file must keep of an instance: its tag path; every main field that is
// exported and is not a link, "index", "level" or an offset (the export places the raw data
// anew, and the aux data read back shows where); and the bytes of every aux field as the export
// writes them.
std::vector<std::string> KeptByExport(const Template& t)
{
    std::vector<std::string> kept{t.tagPath};
    for (Field* field : t.mainFields) {
        if (field->currentOffset() < 0)
            break;
        const std::string name(field->name());
        if (!field->exportedFlag() || field->kind() == FieldKind::Link || field->kind() == FieldKind::Offset ||
            name == "index" || name == "level")
            continue;
        kept.push_back(name + ": " + field->toString());
    }
    for (Field* field : t.auxFields) {
        if (field->currentOffset() < 0)
            break;
        ByteArray bytes;
        if (field->exportedFlag())
            WriteNum(bytes, field->valueVariant(), field->byteSize());
        bytes.resize(field->byteSize(), 0);
        std::string hex;
        for (uint8_t byte : bytes)
            hex += txt::format(" {:02X}", byte);
        kept.push_back(std::string(field->name()) + ":" + hex);
    }
    return kept;
}

// A small animation of every raw-data section, moved so that its height track lies at byte 0
// of the raw data when `atZero` is set.
FixtureBytes SmallAnimationPacket(Variant variant, bool atZero, FixtureBytes& raw)
{
    SmallAnimation a = MakeSmallAnimation(false);
    const uint32_t shift = atZero ? a.header.offsets[TemplateTRAM::HeightTrack] : 0;
    for (uint32_t& offset : a.header.offsets)
        offset -= shift;
    raw.assign(a.raw.data.begin() + shift, a.raw.data.end());
    return AnimationPacket(variant, a.header);
}

// A texture of 2 x 2 RGB555 pixels at the raw and separate offsets (PC 1.0 has no material type).
FixtureBytes TextureRecord(Variant variant, uint32_t rawOffset, uint32_t sepOffset)
{
    Bytes record;
    record.zeros(128).u32(0).u16(2).u16(2).u32(static_cast<uint32_t>(TextureFormat::RGB555)).u32(0).u32(0);
    record.u32(rawOffset).u32(sepOffset).zeros(variant == kPC10 ? 8 : 12);
    return record.data;
}

// A Windows sound record (PC 1.0) or a Mac one of `size` bytes at `offset` of the raw file.
FixtureBytes SoundPacket(Variant variant, uint32_t size, uint32_t offset)
{
    Bytes record;
    if (variant == kPC10)
        record.u32(0x8).u16(2).u16(2).u32(22050).u32(22311).u16(1024).u16(4).u16(32).u16(2036).u16(7).zeros(28)
            .u16(90).u32(size).u32(offset);
    else
        record.u32(size).u16(45).u16(0xBBAA).u32(size).u32(offset);
    return record.data;
}

// A list of one character object whose bytes after its tag count up from 1.
FixtureBytes CharacterList()
{
    Bytes b;
    b.tag("OBJC").u32(4 + 544 + 4).u32(39).u32(544).tag("CHAR");
    for (uint32_t i = 0; i < 540; ++i)
        b.u8(static_cast<uint8_t>(i % 251 + 1));
    b.u32(0);
    return b.data;
}

FixtureBytes Prefixed(size_t zeros, const FixtureBytes& bytes)
{
    FixtureBytes out(zeros, 0);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

} // namespace

TEST_F(InstanceExport, RawDataComesBackWholeWhereverItStartedInTheSource)
{
    struct Case {
        std::string label;
        Variant variant;
        std::string tag;
        FixtureBytes record;
        FixtureBytes raw, sep;
        uint64_t checksum = 0;
    };
    const FixtureBytes samples = {0x15, 0x16, 0x17, 0x18, 0x19};
    const FixtureBytes pixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F};
    const FixtureBytes particle = Bytes().tag("PAR3").append(FixtureBytes(41, 0xA2)).data;
    const FixtureBytes characters = CharacterList();
    const auto size = [](const FixtureBytes& bytes) { return static_cast<uint32_t>(bytes.size()); };
    FixtureBytes animationAtZero, animationAt16;
    const FixtureBytes animationPacketAtZero = SmallAnimationPacket(kPC11, true, animationAtZero);
    const FixtureBytes animationPacketAt16 = SmallAnimationPacket(kPC10, false, animationAt16);
    const Case cases[] = {
        {"PC 1.0 sound at 0", kPC10, "SNDD", SoundPacket(kPC10, 5, 0), samples, {0}},
        {"Mac sound at 0", kMacB4, "SNDD", SoundPacket(kMacB4, 5, 0), samples, {0}},
        {"PC 1.1 sound at 3", kPC11, "SNDD", SoundPacket(kPC11, 5, 3), Prefixed(3, samples), {0}},
        {"PC 1.1 texture at 0 of the separate file", kPC11, "TXMP", TextureRecord(kPC11, 0, 0), {0},
         pixels},
        {"PC 1.0 texture at 16 of the raw file", kPC10, "TXMP", TextureRecord(kPC10, 16, 0),
         Prefixed(16, pixels), {0}},
        {"PC 1.0 particle class at 0", kPC10, "BINA", Bytes().u32(size(particle)).u32(0).data, particle, {0}},
        {"PC 1.1 particle class at 0 of the separate file", kPC11, "BINA",
         Bytes().u32(size(particle)).u32(0).data, {0}, particle},
        {"PC 1.0 character list at 0", kPC10, "BINA", Bytes().u32(size(characters)).u32(0).data, characters,
         {0}},
        {"PC 1.1 character list at 32 of the separate file", kPC11, "BINA",
         Bytes().u32(size(characters)).u32(32).data, {0}, Prefixed(32, characters)},
        {"PC 1.1 animation whose height track is at 0", kPC11, "TRAM", animationPacketAtZero, animationAtZero,
         {0}, kTRAMChecksumRetail},
        {"PC 1.0 animation at 16", kPC10, "TRAM", animationPacketAt16, animationAt16, {0},
         kTRAMChecksumRetail},
    };
    setOverwritePolicy(OverwritePolicy::Overwrite);
    for (const Case& c : cases) {
        GameDataFixture level;
        level.variant = c.variant;
        level.instances = {{c.tag, c.tag + "source", 0, c.record}};
        if (c.checksum != 0)
            level.templates = {{c.checksum, c.tag, 1}};
        const std::string path = writeLevel(level, c.raw, c.sep);
        const auto source = OpenGameData(path, 9);
        ASSERT_EQ(source.data->loadStage(), 8) << c.label << source.err;
        ASSERT_EQ(source.err, "") << c.label;
        const Template& read = *source.data->instances().at(0);
        ASSERT_GT(read.getRawDataSize(), 0u) << c.label;

        const Run run = exportFrom(path, NameFilter(c.tag + "source"));
        EXPECT_EQ(run.err, "") << c.label;
        const auto loaded = reload(c.tag + "source");
        ASSERT_EQ(loaded.data->loadStage(), 8) << c.label << loaded.err;
        EXPECT_EQ(loaded.err, "") << c.label;
        EXPECT_EQ(KeptByExport(*loaded.data->instances().at(0)), KeptByExport(read)) << c.label;
    }
}

TEST_F(InstanceExport, AnAlpha6CharacterClassIsWrittenInTheRetailRecord)
{
    // The alpha 6 record, every byte even so that no link is in use.
    FixtureBytes record(2456 - 8);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<uint8_t>(2 * i + 2);
    GameDataFixture level;
    level.variant = kWinA6;
    level.instances = {{"ONCC", "ONCCkonoko", 0, record}};
    const std::string path = writeLevel(level);
    const Run run = exportFrom(path, NameFilter("ONCCkonoko"));
    EXPECT_EQ(run.err, "");

    const auto source = OpenGameData(path, 9);
    const auto loaded = reload("ONCCkonoko");
    ASSERT_EQ(loaded.data->loadStage(), 8) << loaded.err;
    EXPECT_EQ(loaded.data->formatVersion(), 1);
    ASSERT_EQ(loaded.data->instanceDescriptors().size(), 1u);
    EXPECT_EQ(loaded.data->instanceDescriptors()[0].dataSize.value(), 3232u);
    const Template& written = *loaded.data->instances()[0];
    EXPECT_EQ(written.getMainSize(), 3224u);

    // The fields the retail record adds get the values of the conversion; those alpha 6 has
    // keep what was read.
    const auto named = [&](const Template& t, std::string_view name) -> const Field& {
        for (const Field* field : t.mainFields)
            if (field->name() == name)
                return *field;
        ADD_FAILURE() << name;
        return *t.mainFields.front();
    };
    EXPECT_EQ(named(written, "has overpower mode").toString(), "true");
    EXPECT_EQ(dynamic_cast<const FieldU16&>(named(written, "impact 15 type (runtime)")).value(), 65535);
    EXPECT_EQ(named(written, "death particle name").toString(), "");
    EXPECT_FALSE(named(written, "shadow texture").isLinkSet());
    const Template& read = *source.data->instances()[0];
    int compared = 0;
    for (const Field* field : read.mainFields) {
        if (field->orderFor(0) < 0 || field->orderFor(1) < 0 || !field->exportedFlag() || field->kind() == FieldKind::Link ||
            field->useDefaultOnExport() || field->name() == "index" || field->name() == "level")
            continue;
        EXPECT_EQ(named(written, field->name()).toString(), field->toString()) << field->name();
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

TEST_F(InstanceExport, WhatIsNotExportedAndWhy)
{
    GameDataFixture level;
    level.variant = kPC11;
    level.instances = {
        {"TXMP", "TXMPlater", kPlaceholder, {}},
        {"TRBS", "TRBSlost", 0, BodySet({99, kNoLink, kNoLink, kNoLink, kNoLink})},
    };
    const std::string path = writeLevel(level);
    const std::string heading = "Opened " + path + ".\nExporting instance(s) from level.dat which match the filter.\n";
    const std::string noMatch = "Failed to find any instances with the specified filter(s).\n";

    // A matching placeholder is passed over without a word.
    Run run = exportFrom(path, NameFilter("TXMPlater"));
    EXPECT_EQ(run.out, heading + noMatch);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(written("TXMPlater"), "<missing>");

    // A link to an index without an instance is reported and written unused.
    run = exportFrom(path, NameFilter("TRBSlost"));
    EXPECT_EQ(run.err, "Error: Failed to look up index num 99.\n");
    const auto lost = reload("TRBSlost");
    ASSERT_EQ(lost.data->loadStage(), 8) << lost.err;
    EXPECT_EQ(Summary(*lost.data), (std::vector<std::string>{"TRBS TRBSlost - - - - -"}));

    // Instance files are not exported from.
    GameDataFixture instanceFile = level;
    instanceFile.withAux = true;
    instanceFile.aux = {0};
    const std::string oni = temp.write("one.oni", instanceFile.build());
    run = exportFrom(oni, NameFilter("TRBSlost"), "again");
    EXPECT_EQ(run.out, "Opened " + oni + ".\n" + noMatch);
    EXPECT_EQ(run.err, "Advisory: You can only export instances from level data files.\n");
    EXPECT_EQ(written("again"), "<missing>");

    // A file that did not load is passed over.
    run = exportFrom(temp.write("broken.dat", std::string_view("short")), NameFilter("-"));
    EXPECT_EQ(run.out.find("Exporting"), std::string::npos) << run.out;
}

TEST_F(InstanceExport, AFileAboveTheSizeLimitIsNotWritten)
{
    // Two unnamed blocks of 6,000,000 bytes make the first file 12,000,264 bytes long; the
    // export goes on with the next instance.
    GameDataFixture level;
    level.variant = kPC11;
    level.instances = {
        {"TRBS", "TRBSbig", 0, BodySet({1, 2, kNoLink, kNoLink, kNoLink})},
        {"AKEV", "", kUnnamed, FixtureBytes(6000000, 0x5A)},
        {"AKEV", "", kUnnamed, FixtureBytes(6000000, 0xA5)},
        {"TRBS", "TRBSsmall", 0, BodySet({kNoLink, kNoLink, kNoLink, kNoLink, kNoLink})},
    };
    const std::string path = writeLevel(level);
    const Run run = exportFrom(path, NameFilter("TRBS-"));
    EXPECT_EQ(run.out, "Opened " + path + ".\nExporting instance(s) from level.dat which match the filter.\n"
                       "Exporting TRBSbig...\nExporting TRBSsmall...\nWrote instance to " +
                           temp.file("TRBSsmall.onix") + ".\n");
    EXPECT_EQ(run.err, "Error: Did not write file because its size of 11.44 MiB exceeded the safety threshold of "
                       "9.54 MiB.\n");
    EXPECT_EQ(written("TRBSbig"), "<missing>");

    auto opened = OpenGameData(path, 9);
    ASSERT_EQ(opened.data->loadStage(), 8);
    EXPECT_EQ(BuildInstanceFile(*opened.data, 0).value_or(ByteArray{}).size(), 12000264u);
}

namespace {

// A Windows alpha 6 animation of 19 bones of 6-byte rotations, whose height track lies at 0 and
// rotations at 12 bytes a frame; at 520 frames its last track would start past 65535 bytes, too
// far for the retail track header. Its first direct animation links to `target`.
FixtureBytes Alpha6Animation(uint16_t frames, int target, FixtureBytes& raw)
{
    AnimationHeader h;
    h.frames = frames;
    h.bodyParts = 19;
    h.compression = 6;
    h.offsets[TemplateTRAM::HorizontalVelocity] = 4u * frames;
    h.offsets[TemplateTRAM::Rotation] = 12u * frames;
    raw.assign(12u * frames + 6u * 19 * frames, 0x01);
    Bytes base;
    base.zeros(382 - 8);
    if (target != kNoLink)
        base.putU32(60 - 8, static_cast<uint32_t>(target) << 8 | 1);
    return AnimationPacket(kWinA6, h, base);
}

} // namespace

TEST_F(InstanceExport, AnInstanceThatCannotBeConvertedIsNotWritten)
{
    const std::string tooLarge = "Error: Rotation data for instance \"TRAMbig\" is too large for the track offsets "
                                 "of the retail format; it cannot be converted.\n";
    const std::string tooLargeUnnamed = "Error: Rotation data for instance \"unnamed TRAM\" is too large for the "
                                        "track offsets of the retail format; it cannot be converted.\n";
    FixtureBytes raw;
    const FixtureBytes big = Alpha6Animation(520, kNoLink, raw);
    GameDataFixture level;
    level.variant = kWinA6;
    level.templates = {{kTRAMChecksumAlpha6, "TRAM", 4}};
    // The big one alone; a small one linking to nothing; one linking to an unnamed big one.
    FixtureBytes unused;
    level.instances = {
        {"TRAM", "TRAMbig", 0, big},
        {"TRAM", "TRAMsmall", 0, Alpha6Animation(0, kNoLink, unused)},
        {"TRAM", "TRAMlinks", 0, Alpha6Animation(0, 3, unused)},
        {"TRAM", "", kUnnamed, big},
    };
    const std::string path = writeLevel(level, raw);
    const std::string heading = "Opened " + path + ".\nExporting instance(s) from level.dat which match the filter.\n";

    // Not written, not counted: with nothing else exported, nothing was found.
    Run run = exportFrom(path, NameFilter("TRAMbig"));
    EXPECT_EQ(run.out, heading + "Exporting TRAMbig...\nFailed to find any instances with the specified filter(s).\n");
    EXPECT_EQ(run.err, tooLarge);
    EXPECT_EQ(written("TRAMbig"), "<missing>");

    // A file already at the target path stays as it was, whatever the overwrite policy; the
    // export goes on with the next instance.
    setOverwritePolicy(OverwritePolicy::Overwrite);
    temp.write("TRAMbig.onix", std::string_view("kept"));
    run = exportFrom(path, NameFilter("TRAM-"));
    EXPECT_EQ(run.out, heading + "Exporting TRAMbig...\nExporting TRAMsmall...\nWrote instance to " +
                           temp.file("TRAMsmall.onix") + ".\nExporting TRAMlinks...\n");
    // An instance written into the file of another one cannot be converted either: that file
    // cannot be written as a whole, so it is not written at all.
    EXPECT_EQ(run.err, tooLarge + tooLargeUnnamed);
    EXPECT_EQ(written("TRAMbig"), "kept");
    EXPECT_EQ(written("TRAMlinks"), "<missing>");
    const auto small = reload("TRAMsmall");
    ASSERT_EQ(small.data->loadStage(), 8) << small.err;
    EXPECT_EQ(small.data->formatVersion(), 1);
}

TEST_F(InstanceExport, ATextureThatCannotBeConvertedIsNotWritten)
{
    // A PlayStation 2 texture of one pixel whose format has no retail counterpart.
    Bytes record;
    record.zeros(128).u32(0).u16(1).u16(1).u32(0).u32(static_cast<uint32_t>(TextureFormat::RGB555)).u32(0).u32(0);
    record.u32(0).u32(0x10).zeros(12);
    GameDataFixture level;
    level.variant = kPS2;
    level.instances = {{"TXMP", "TXMPodd", 0, record.data}};
    const std::string disc = temp.file("disc");
    WriteDiscFolder(disc, {
                              DiscFile("level1_Final", "dat", level.build()),
                              DiscFile("level1_Final", "raw", {0}),
                              DiscFile("level1_Final", "sep", FixtureBytes(0x12, 0x7F)),
                              DiscFile("level1_palette", "pal", FixtureBytes(1024, 0)),
                          });
    WritePS2LevelSounds(joinPath(disc, "SOUNDS"), 1, {}, {}, {});

    const Run run = exportFrom(joinPath(disc, "1"), NameFilter("-"));
    EXPECT_EQ(run.err, "Error: Unsupported PS2 texture format for conversion on instance \"TXMPodd\".\n");
    EXPECT_NE(run.out.find("Exporting TXMPodd...\nFailed to find any instances with the specified filter(s).\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(written("TXMPodd"), "<missing>");
}

TEST_F(InstanceExport, PlayStation2SoundsAreSkipped)
{
    GameDataFixture level;
    level.variant = kPS2;
    level.instances = {
        {"SNDD", "SNDDps2", 0, Bytes().u32(0).u16(1).u16(7).u32(3).u32(0).data},
        {"AKEV", "AKEVps2", 0, FixtureBytes(24, 0x11)},
    };
    const std::string disc = temp.file("disc");
    WriteDiscFolder(disc, {
                              DiscFile("level1_Final", "dat", level.build()),
                              DiscFile("level1_Final", "raw", {0}),
                              DiscFile("level1_Final", "sep", {0}),
                              DiscFile("level1_palette", "pal", {0}),
                          });
    WritePS2LevelSounds(joinPath(disc, "SOUNDS"), 1, {{7, 3, 0}}, {}, {1, 2, 3});

    const Run run = exportFrom(joinPath(disc, "1"), NameFilter("-"));
    EXPECT_EQ(run.err, "Advisory: Exporting PlayStation 2 sound data to instance files is not yet supported; "
                       "skipping \"SNDDps2\".\n");
    EXPECT_EQ(run.out.find("Exporting SNDDps2"), std::string::npos) << run.out;
    EXPECT_EQ(written("SNDDps2"), "<missing>");
    const auto texture = reload("AKEVps2");
    ASSERT_EQ(texture.data->loadStage(), 8) << texture.err;
    EXPECT_EQ(texture.data->formatVersion(), 1);
}
