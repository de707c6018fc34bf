// Opening game data files to the header, identification and descriptor-table stages.
#include "model/GameData.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "support/CaptureStreams.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Three-instance files are built in memory, often patched at known header or table offsets,
// written to a temporary folder and opened up to a chosen stage. The load stage reached tells how
// far a file got: 2 after identification, 3 after the header, then 4, 5 and 6 after the instance,
// name and template tables. Each failing case therefore expects the number of the last stage that
// succeeded, plus the exact error text, which is empty for many refusals. The later tests use the
// loaded tables to look up instance names and packets.
const std::string kInstanceLimits = "Error: Instance descriptor table dimensions exceed safety limits.\n";
// Shared by the name and template tables; only the instance table has a message of its own.
const std::string kDescriptorLimits = "Error: Descriptor table dimensions exceed safety limits.\n";

// Three instances: a named TXMP, an unnamed TXMP and a named ONCC, in one variant.
GameDataFixture ThreeInstances(Variant variant, FixtureBytes packing = PackingTag("VR31"))
{
    GameDataFixture fixture;
    fixture.variant = variant;
    fixture.packingVersion = std::move(packing);
    // The middle instance is unnamed, so there are three instances but two name entries, for
    // instances 0 and 2. Two TXMP and one ONCC give two template entries. The payloads of 4, 2 and
    // 1 bytes, each behind an 8-byte packet header, give data sizes of 12, 10 and 9, so entries
    // can be told apart by size.
    fixture.instances = {
        {"TXMP", "TXMPfoo", 0, {1, 2, 3, 4}, 0x1111222233334444, 0x5F000001},
        {"TXMP", "", kUnnamed, {5, 6}, 0x5555666677778888, 0x5F000002},
        {"ONCC", "ONCCbar", 0, {7}, 0x9999AAAABBBBCCCC, 0x5F000003},
    };
    return fixture;
}

} // namespace

// Three independent clues are combined: the checksum gives the variant, the suffix gives kind and
// bitness, and the packing version gives the creator, helped by the variant or the suffix. A file
// that fails one clue still reports what the others found.
TEST(GameDataIdentification, VariantKindBitnessAndCreatorComeFromChecksumSuffixAndPackingVersion)
{
    struct Case {
        std::string label, fileName;
        Variant variant;
        FixtureBytes packing;
        std::function<void(Bytes&)> patch;
        // Stage 3 means the header was accepted and 2 that it was refused. Format version 5 stands
        // for an unrecognised variant, kind 1 for a level and 5 for an instance file, bitness 1
        // for 32-bit and 2 for 64-bit. A 0 in kind, bitness or creator means unknown.
        int32_t stage, formatVersion, kind, bitness, creator;
    };
    const auto none = [](Bytes&) {};
    // VR31 alone does not settle the creator: it gives 2 with the PlayStation 2 checksum and 1
    // with the others tried here. VR34 counts only in character order and only under a 64-bit
    // suffix, while .onix is accepted with any four letters, here ABCD. The capital suffix row has
    // a valid checksum but still reports version 5, because no header is read for an unknown
    // suffix.
    const Case cases[] = {
        {"PC 1.1 level by Bungie", "a.dat", kPC11, PackingTag("VR31"), none, 3, 3, 1, 1, 1},
        {"PC 1.0 level", "a.dat", kPC10, PackingTag("VR31"), none, 3, 1, 1, 1, 1},
        {"Windows alpha 6 level", "a.dat", kWinA6, PackingTag("VR31"), none, 3, 0, 1, 1, 1},
        {"Mac beta 4 instance file", "a.oni", kMacB4, PackingTag("VR31"), none, 3, 2, 5, 1, 1},
        {"PlayStation 2 level by Rockstar", "a.dat", kPS2, PackingTag("VR31"), none, 3, 4, 1, 1, 2},
        {"level by OniSplit VR33", "a.dat", kPC11, PackingTag("VR33"), none, 3, 3, 1, 1, 3},
        {"instance file by OniSplit VR32", "a.oni", kPC11, PackingTag("VR32"), none, 3, 3, 5, 1, 3},
        {"unknown packing version", "a.dat", kPC11, PackingTag("VR34"), none, 2, 3, 1, 1, 0},
        {"checksum one bit off", "a.dat", kPC11, PackingTag("VR31"),
         [](Bytes& b) { b.data[0] ^= 1; }, 2, 5, 1, 1, 1},
        {"header size not 64", "a.dat", kPC11, PackingTag("VR31"),
         [](Bytes& b) { b.putU16(12, 60); }, 2, 3, 1, 1, 1},
        {"onix whatever its packing", "a.onix", kPC10, PackingTag("ABCD"), none, 3, 1, 5, 1, 4},
        {"odat by this program", "a.odat", kPC11, PackingChars("VR34"), none, 3, 3, 1, 2, 4},
        {"odat with VR34 in tag order", "a.odat", kPC11, PackingTag("VR34"), none, 2, 3, 1, 2, 0},
        {"ogr by this program", "a.ogr", kPS2, PackingChars("VR34"), none, 3, 4, 5, 2, 4},
        {"suffix in capitals is unknown", "a.DAT", kPC11, PackingTag("VR31"), none, 2, 5, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        Bytes bytes;
        bytes.data = ThreeInstances(c.variant, c.packing).build();
        // Patching follows the build, which would otherwise write correct values over it. Flipping
        // the lowest bit of byte 0 changes the 8-byte checksum by one, enough to lose the variant.
        c.patch(bytes);
        const std::string path = temp.write(c.fileName, bytes.data);
        const auto opened = OpenGameData(path, 3);
        const GameData& data = *opened.data;
        EXPECT_EQ(data.loadStage(), c.stage) << c.label;
        EXPECT_EQ(data.formatVersion(), c.formatVersion) << c.label;
        EXPECT_EQ(data.fileKind(), c.kind) << c.label;
        EXPECT_EQ(data.bitness(), c.bitness) << c.label;
        EXPECT_EQ(data.creator(), c.creator) << c.label;
        EXPECT_EQ(opened.out, "Opened " + path + ".\n") << c.label;
        // Refusals at this stage are silent; only the load stage shows them.
        EXPECT_EQ(opened.err, "") << c.label;
        EXPECT_TRUE(data.instanceDescriptors().empty()) << c.label; // stage count 3 stops here
    }
}

TEST(GameDataIdentification, HeaderFieldsAreReadInOffsetOrderAndShownByFileKind)
{
    TempFolder temp;
    FixtureHeader header;
    // This build is only for the header values; the file itself comes from a second, equal
    // fixture, so the test relies on equal fixtures giving equal files.
    ThreeInstances(kPC11).build(nullptr, &header);
    const auto opened = OpenGameData(temp.write("a.dat", ThreeInstances(kPC11).build()), 3);
    const GameData& level = *opened.data;

    const auto& fields = level.headerFields();
    // The loop below indexes two arrays of 17 by this count, so a wrong size must end the test
    // here.
    ASSERT_EQ(fields.size(), 17u);
    const char* names[] = {"total checksum", "packing version", "header size", "instance descriptor size",
                           "template descriptor size", "name descriptor size", "instance descriptor count",
                           "name descriptor count", "template descriptor count", "data block offset",
                           "data block size", "name block offset", "name block size", "aux data block offset",
                           "aux data block size", "highest data version", "highest content version"};
    // The gaps are the field widths: 8 bytes of checksum, 4 of packing version, four fields of 2
    // bytes and then 4 bytes each. The last field ends at 64, the header size a file must declare.
    const int32_t offsets[] = {0, 8, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60};
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i]->name(), names[i]);
        // Offsets are asked for by format version, and 3 is PC 1.1, the variant of this file.
        EXPECT_EQ(fields[i]->offsetFor(3), offsets[i]) << names[i];
        // In an ordinary level the first 13 fields are shown. The two aux fields and the two
        // version fields, numbers 13 to 16, are hidden.
        EXPECT_EQ(fields[i]->visibleFlag(), i < 13) << names[i];
    }
    EXPECT_EQ(level.totalChecksum.value(), TotalChecksum(kPC11));
    EXPECT_EQ(level.packingVersion.toString(), "VR31");
    EXPECT_EQ(level.instanceDescriptorCount.value(), 3u);
    // Two, not three, because the unnamed instance has no name entry.
    EXPECT_EQ(level.nameDescriptorCount.value(), 2u);
    EXPECT_EQ(level.templateDescriptorCount.value(), 2u);
    EXPECT_EQ(level.dataBlockOffset.value(), header.dataBlockOffset);
    EXPECT_EQ(level.nameBlockSize.value(), header.nameBlockSize);

    // The same content under an instance file suffix turns the visibility round: the aux fields
    // are shown and the version field checked here stays hidden.
    GameDataFixture instanceFile = ThreeInstances(kPC11);
    instanceFile.withAux = true;
    instanceFile.aux = {9, 9};
    const auto onix = OpenGameData(temp.write("a.onix", instanceFile.build()), 3);
    EXPECT_TRUE(onix.data->auxDataBlockOffset.visibleFlag());
    EXPECT_TRUE(onix.data->auxDataBlockSize.visibleFlag());
    EXPECT_FALSE(onix.data->highestDataVersion.visibleFlag());

    // The tool's own 64-bit files keep the packing version in file order and show their dates.
    const auto odat = OpenGameData(temp.write("a.odat", ThreeInstances(kPC11, PackingChars("VR34")).build()), 3);
    EXPECT_TRUE(odat.data->packingVersion.memoryOrder());
    EXPECT_EQ(odat.data->packingVersion.toString(), "VR34");
    EXPECT_TRUE(odat.data->highestDataVersion.visibleFlag());
    EXPECT_TRUE(odat.data->highestContentVersion.visibleFlag());
    EXPECT_FALSE(odat.data->auxDataBlockOffset.visibleFlag());
}

// The suffix alone identifies these files. The 32-bit ones pass through the remaining stages with
// nothing to do, while the 64-bit ones stop after identification.
TEST(GameDataIdentification, HeaderlessFilesPassOnlyWithTheGameSuffixes)
{
    struct Case {
        std::string fileName;
        int32_t stage, kind, bitness;
    };
    const Case cases[] = {
        {"a.raw", 8, 2, 1}, {"a.sep", 8, 3, 1}, {"a.pal", 8, 4, 1}, // every later stage does nothing
        {"a.oraw", 2, 2, 2}, {"a.osep", 2, 3, 2},                   // no header, so no variant
    };
    for (const auto& c : cases) {
        TempFolder temp;
        // 100 bytes would have room for a 64-byte header, so the result comes from the suffix and
        // not from the size.
        const auto opened = OpenGameData(temp.write(c.fileName, FixtureBytes(100, 0xAB)), 9);
        EXPECT_EQ(opened.data->loadStage(), c.stage) << c.fileName;
        EXPECT_EQ(opened.data->fileKind(), c.kind) << c.fileName;
        EXPECT_EQ(opened.data->bitness(), c.bitness) << c.fileName;
        // No checksum is looked up for these files, so the variant stays at the unrecognised
        // value, even for those that pass.
        EXPECT_EQ(opened.data->formatVersion(), 5) << c.fileName;
        EXPECT_TRUE(opened.data->instanceDescriptors().empty()) << c.fileName;
        EXPECT_TRUE(opened.data->rawBytes().empty()) << c.fileName;
        EXPECT_EQ(opened.err, "") << c.fileName;
    }
}

TEST(GameDataIdentification, FilesThatCannotHoldAHeaderOrDoNotOpen)
{
    TempFolder temp;
    FixtureBytes bytes = ThreeInstances(kPC11).build();
    // 40 bytes is short of the 64 a header takes.
    bytes.resize(40);
    const auto small = OpenGameData(temp.write("a.dat", bytes), 9);
    EXPECT_EQ(small.data->loadStage(), 2);
    EXPECT_EQ(small.err, "Advisory: File suffix indicates this is a level file or an instance file, but it is "
                         "too small to contain a header.\n");
    // The header size field sits at offset 12, inside the 40 bytes, yet it stays 0: a header that
    // does not fit whole is not read in part.
    EXPECT_EQ(small.data->headerSize.value(), 0u);

    // Only a path is made here, no file. Opening fails before the first stage completes, so the
    // load stage is 0 and the variant is unrecognised.
    const auto missing = OpenGameData(temp.file("missing.dat"), 9);
    EXPECT_EQ(missing.data->loadStage(), 0);
    EXPECT_EQ(missing.data->formatVersion(), 5);
}

TEST(GameDataIdentification, APlayStation2DiscFileTakesItsListedName)
{
    TempFolder temp;
    // The number on the disc has no suffix, so without a listed name nothing would mark this as a
    // level.
    const std::string numbered = temp.write("7", ThreeInstances(kPS2).build());
    struct Case {
        std::string listedName, stem, extension;
        int32_t stage;
    };
    // The split is made at the last dot, so "a.b.dat" has the stem "a.b". A name with no dot is
    // all stem and has an empty extension.
    const Case cases[] = {
        {"level1_Final.dat", "level1_Final", "dat", 3},
        {"a.b.dat", "a.b", "dat", 3},
        {"level1_Final", "level1_Final", "", 2}, // no suffix: no header is read
    };
    for (const auto& c : cases) {
        // The missing map and empty sounds folder do no harm, since stage count 3 ends long before
        // companions are looked for.
        const auto opened = OpenGameData(numbered, 3, PS2FileContext{c.listedName, nullptr, ""});
        const GameData& data = *opened.data;
        EXPECT_EQ(data.loadStage(), c.stage) << c.listedName;
        EXPECT_EQ(data.fileName(), c.listedName);
        EXPECT_EQ(data.stem(), c.stem);
        EXPECT_EQ(data.extension(), c.extension);
        // The listed name replaces the file name, stem and extension, but the path still leads to
        // the numbered file on disk.
        EXPECT_EQ(data.path(), numbered);
        EXPECT_EQ(opened.out, "Opened " + numbered + ".\nPlayStation 2 name lookup performed: real file name is "
                                  + c.listedName + ".\n");
    }
    // A failed lookup leaves the numbered name, which is no game data suffix.
    const auto unnamed = OpenGameData(numbered, 3, PS2FileContext{"", nullptr, ""});
    EXPECT_EQ(unnamed.data->fileName(), "7");
    EXPECT_EQ(unnamed.data->loadStage(), 2);
    // Without a listed name there is no second line about the lookup.
    EXPECT_EQ(unnamed.out, "Opened " + numbered + ".\n");
}

// In this variant an entry starts with the 8-byte template checksum and ends with the creation
// date, which pushes the tag to offset 8.
TEST(GameDataDescriptors, WindowsAlpha6EntriesAre32BytesWithChecksumAndDate)
{
    TempFolder temp;
    const auto opened = OpenGameData(temp.write("a.dat", ThreeInstances(kWinA6).build()), 6);
    const GameData& data = *opened.data;
    ASSERT_EQ(data.loadStage(), 6);
    ASSERT_EQ(data.instanceDescriptors().size(), 3u);
    // The second entry is used because its position depends on the stride: it starts at 64 + 32 =
    // 96, which puts the tag at 104 and the date at 124. The first entry would look right with a
    // wrong stride.
    const InstanceDescriptor& second = data.instanceDescriptors()[1];
    // The argument 0 is the format version of this variant.
    EXPECT_EQ(second.tag.offsetFor(0), 64 + 32 + 8);
    EXPECT_EQ(tagToString(second.tag.value()), "TXMP");
    EXPECT_EQ(second.templateChecksum.value(), 0x5555666677778888u);
    EXPECT_EQ(second.templateChecksum.offsetFor(0), 64 + 32);
    EXPECT_EQ(second.creationDate.value(), 0x5F000002u);
    EXPECT_EQ(second.creationDate.offsetFor(0), 64 + 32 + 28);
    EXPECT_EQ(second.descriptorFlags.value(), kUnnamed);
    // The size counts the 8-byte packet header as well as the 2 payload bytes.
    EXPECT_EQ(second.dataSize.value(), 8u + 2);
}

TEST(GameDataDescriptors, OtherVariantsRead20ByteEntriesWithoutChecksumOrDate)
{
    TempFolder temp;
    FixtureLayout layout;
    Bytes bytes;
    bytes.data = ThreeInstances(kPC11).build(&layout);
    // A name entry is 8 bytes, an index and then a pointer, so the pointer of entry 1 is 8 + 4 =
    // 12 bytes into the table. Fixture pointers are 0, so a recognisable value is planted to show
    // that the right one is read.
    bytes.putU32(layout.nameTable + 8 + 4, 0xABCD); // runtime pointer of name entry 1
    const auto opened = OpenGameData(temp.write("a.dat", bytes.data), 6);
    const GameData& data = *opened.data;
    ASSERT_EQ(data.loadStage(), 6);

    const auto& instances = data.instanceDescriptors();
    ASSERT_EQ(instances.size(), 3u);
    struct Row { std::string tag; uint32_t flags, dataSize; };
    // The data sizes are the payloads of 4, 2 and 1 bytes plus 8 for the packet header.
    const Row rows[] = {{"TXMP", 0, 12}, {"TXMP", kUnnamed, 10}, {"ONCC", 0, 9}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tagToString(instances[i].tag.value()), rows[i].tag) << i;
        EXPECT_EQ(instances[i].descriptorFlags.value(), rows[i].flags) << i;
        EXPECT_EQ(instances[i].dataSize.value(), rows[i].dataSize) << i;
        // The fixture does set a checksum and a date for each instance, but this variant has no
        // room for them, so they must read as 0 and not pick up neighbouring bytes.
        EXPECT_EQ(instances[i].templateChecksum.value(), 0u) << i;
        EXPECT_EQ(instances[i].creationDate.value(), 0u) << i;
        // The tag comes first here, with no checksum before it. For the third entry that means 64
        // + 40 = 104 for the tag and 120 for the flags.
        EXPECT_EQ(instances[i].tag.offsetFor(3), static_cast<int32_t>(64 + 20 * i)) << i;
        EXPECT_EQ(instances[i].descriptorFlags.offsetFor(3), static_cast<int32_t>(64 + 20 * i + 16)) << i;
    }

    const auto& names = data.nameDescriptors();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].index.value(), 0u);
    EXPECT_EQ(names[0].runtimePointer.value(), 0u);
    // Name entries hold the index of the instance they belong to. Instance 1 is unnamed and
    // skipped, so entry 1 points to instance 2.
    EXPECT_EQ(names[1].index.value(), 2u);
    EXPECT_EQ(names[1].runtimePointer.value(), 0xABCDu);
    EXPECT_EQ(names[1].runtimePointer.offsetFor(3), static_cast<int32_t>(layout.nameTable + 12));

    const auto& templates = data.templateDescriptors();
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(tagToString(templates[0].tag.value()), "TXMP");
    // Two instances share the TXMP template; ONCC has one.
    EXPECT_EQ(templates[0].numUsed.value(), 2u);
    EXPECT_EQ(tagToString(templates[1].tag.value()), "ONCC");
    // Template entries are 16 bytes with the use count in the last 4, so the second count is 28
    // bytes into the table.
    EXPECT_EQ(templates[1].numUsed.offsetFor(3), static_cast<int32_t>(layout.templateTable + 16 + 12));
}

TEST(GameDataDescriptors, TablesBeyondTheLimitsOrTheFileStopTheStageThatChecksThem)
{
    // Header offsets of the strides and counts.
    constexpr size_t instanceSize = 14, templateSize = 16, nameSize = 18;
    // Counts are 4 bytes wide and strides 2, so the patches below must use putU32 for these and
    // putU16 for the strides.
    constexpr size_t instanceCount = 20, nameCount = 24, templateCount = 28;
    // An instance table of 100001 entries of 20 bytes, all inside the file.
    const auto holdAllEntries = [](Bytes& b) { b.data.resize(std::max(b.data.size(), size_t{64 + 100001 * 20})); };
    // The limits are a stride of 64 and a count of 100000; one more of either is refused. A stride
    // of 0 keeps even a huge count inside the file, so those rows test the count limit alone. The
    // name table is sought behind the instance table, so widening the instance stride moves it:
    // three entries of 64 take 192 bytes where three of 20 take 60.
    struct Case {
        std::string label;
        std::function<void(Bytes&)> patch;
        int32_t stage;
        // Empty both for success and for a table that runs past the file or has no instances,
        // which stop the load without a message. Text is expected only when a limit is broken.
        std::string err;
    };
    // The instance and name tables are refused by the stage after the one that reads them, the
    // template table by its own; a table that runs past the file fails the stage that reads it.
    const Case cases[] = {
        {"all within", [](Bytes&) {}, 6, ""},
        {"instance stride 65", [](Bytes& b) { b.putU16(instanceSize, 65); }, 4, kInstanceLimits},
        {"instance stride 64 puts the name table past the file", [](Bytes& b) { b.putU16(instanceSize, 64); }, 4, ""},
        {"instance count 100001 runs past the file", [](Bytes& b) { b.putU32(instanceCount, 100001); }, 3, ""},
        {"instance count 100001 inside the file",
         [&](Bytes& b) { holdAllEntries(b); b.putU32(instanceCount, 100001); }, 4, kInstanceLimits},
        {"instance count 2^32-1 of stride 0",
         [](Bytes& b) { b.putU16(instanceSize, 0).putU32(instanceCount, 0xFFFFFFFF); }, 4, kInstanceLimits},
        {"no instances", [](Bytes& b) { b.putU32(instanceCount, 0); }, 3, ""},
        {"instance table past the file", [](Bytes& b) { b.putU32(instanceCount, 1000); }, 3, ""},
        {"name stride 65", [](Bytes& b) { b.putU16(nameSize, 65); }, 5, kDescriptorLimits},
        {"name count 100001 of stride 0",
         [](Bytes& b) { b.putU16(nameSize, 0).putU32(nameCount, 100001); }, 5, kDescriptorLimits},
        {"name table past the file", [](Bytes& b) { b.putU32(nameCount, 5000); }, 4, ""},
        {"template stride 65", [](Bytes& b) { b.putU16(templateSize, 65); }, 5, kDescriptorLimits},
        {"template count 100001 of stride 0",
         [](Bytes& b) { b.putU16(templateSize, 0).putU32(templateCount, 100001); }, 5, kDescriptorLimits},
        {"template count 2^32-1 of stride 0",
         [](Bytes& b) { b.putU16(templateSize, 0).putU32(templateCount, 0xFFFFFFFF); }, 5, kDescriptorLimits},
        {"template table past the file", [](Bytes& b) { b.putU32(templateCount, 5000); }, 5, ""},
        {"template table of stride 0 inside the file",
         [](Bytes& b) { b.putU16(templateSize, 0).putU32(templateCount, 100000); }, 6, ""},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        Bytes bytes;
        bytes.data = ThreeInstances(kPC11).build();
        c.patch(bytes);
        const auto opened = OpenGameData(temp.write("a.dat", bytes.data), 6);
        const GameData& data = *opened.data;
        EXPECT_EQ(data.loadStage(), c.stage) << c.label;
        EXPECT_EQ(opened.err, c.err) << c.label;
        // A count beyond the limit keeps no entries; a table refused by its limits is not read.
        const bool refused = !c.err.empty();
        // Holds whether the count was refused by the limit or the table ran past the file, so a
        // huge count from a damaged header never leaves a large table in memory.
        if (data.instanceDescriptorCount.value() > GameData::kMaxDescriptorCount) {
            EXPECT_TRUE(data.instanceDescriptors().empty()) << c.label;
        }
        // A refusal at stage 4 comes from the instance table's limits, which are checked before
        // the name table is read, so no names may exist by then.
        if (data.nameDescriptorCount.value() > GameData::kMaxDescriptorCount || (refused && c.stage == 4)) {
            EXPECT_TRUE(data.nameDescriptors().empty()) << c.label;
        }
        // The template stage checks the limits of both the name and template tables before it
        // reads, so breaking either one leaves the templates empty.
        if (refused && c.stage == 5) {
            EXPECT_TRUE(data.templateDescriptors().empty()) << c.label;
        }
    }
}

TEST(GameDataDescriptors, ALastEntryNarrowerThanItsStrideNeedsOnlyItsOwnBytes)
{
    // Template entries of 16 bytes at a stride of 20: the file may end right after the last
    // entry's 16 bytes, short of a whole stride.
    TempFolder temp;
    FixtureLayout layout;
    Bytes bytes;
    bytes.data = ThreeInstances(kPC11).build(&layout);
    // Offset 16 is the template stride and offset 28 the template count.
    bytes.putU16(16, 20).putU32(28, 2);
    // The last entry starts at 20 and needs 16 bytes, so 36 are enough where two full strides
    // would take 40. The cut also removes what followed the table, which shows that stage 6 does
    // not need those bytes.
    bytes.data.resize(layout.templateTable + 20 + 16);
    const auto opened = OpenGameData(temp.write("a.dat", bytes.data), 6);
    EXPECT_EQ(opened.data->loadStage(), 6);
    EXPECT_EQ(opened.err, "");
    ASSERT_EQ(opened.data->templateDescriptors().size(), 2u);
    // The stride, not the entry width, places the second entry: it starts at 20 and its use count
    // at 32.
    EXPECT_EQ(opened.data->templateDescriptors()[1].numUsed.offsetFor(kPC11),
              static_cast<int32_t>(layout.templateTable + 20 + 12));

    // One byte fewer and the last entry no longer fits.
    bytes.data.pop_back();
    // With 35 bytes left the second entry is one short, and the template stage fails without a
    // message.
    const auto cut = OpenGameData(temp.write("b.dat", bytes.data), 6);
    EXPECT_EQ(cut.data->loadStage(), 5);
    EXPECT_EQ(cut.err, "");
}

TEST(GameDataDescriptors, EntriesWiderThanTheirStrideEndTheTableAtTheLastOneInsideTheFile)
{
    // A stride of 4 fits three entries in the file, but each entry still reads its full width,
    // so in a file cut short the third one reaches past the end: two are read, the stage fails.
    struct Case {
        std::string label;
        // Header positions of this table's stride and count.
        size_t strideOffset, countOffset;
        // A function, because the template table's place is known only after the fixture has been
        // built.
        std::function<size_t(const FixtureLayout&)> tableStart;
        // Bytes one entry reads whatever the stride says: 20 for an instance, 16 for a template.
        size_t entryWidth;
        int32_t stage;
    };
    // The instance table follows directly on the 64-byte header. The expected stage is the one
    // before the table's own, 3 or 5, as reading the table fails.
    const Case cases[] = {
        {"instance table", 14, 20, [](const FixtureLayout&) { return size_t{64}; }, 20, 3},
        {"template table", 16, 28, [](const FixtureLayout& l) { return l.templateTable; }, 16, 5},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        FixtureLayout layout;
        Bytes bytes;
        bytes.data = ThreeInstances(kPC11).build(&layout);
        const size_t start = c.tableStart(layout);
        // The second entry's first number, little-endian.
        const uint32_t secondEntryWord = bytes.data[start + 4] | bytes.data[start + 5] << 8
                                       | bytes.data[start + 6] << 16 | uint32_t{bytes.data[start + 7]} << 24;
        bytes.putU16(c.strideOffset, 4).putU32(c.countOffset, 3);
        // The third entry starts at 8 and ends one byte past the file, while the second ends at 4
        // plus the width and still fits. For the instance table the file is 64 + 8 + 19 = 91 bytes
        // long: the second entry ends at 88 and the third would end at 92.
        bytes.data.resize(start + 2 * 4 + c.entryWidth - 1);
        const auto opened = OpenGameData(temp.write("a.dat", bytes.data), 6);
        const GameData& data = *opened.data;
        EXPECT_EQ(data.loadStage(), c.stage) << c.label;
        EXPECT_EQ(opened.err, "") << c.label;
        // Stage 3 marks the instance table row, since the two rows expect different stages.
        if (c.stage == 3) {
            ASSERT_EQ(data.instanceDescriptors().size(), 2u) << c.label;
            const InstanceDescriptor& second = data.instanceDescriptors()[1];
            // Entries overlap at this stride, so the second tag is read from bytes 4 to 7 of the
            // table, which belonged to the first entry when the file was built.
            EXPECT_EQ(second.tag.value(), secondEntryWord) << c.label;
            EXPECT_EQ(second.tag.offsetFor(3), static_cast<int32_t>(start + 4)) << c.label;
            EXPECT_EQ(second.descriptorFlags.offsetFor(3), static_cast<int32_t>(start + 4 + 16)) << c.label;
        } else {
            ASSERT_EQ(data.templateDescriptors().size(), 2u) << c.label;
            const TemplateDescriptor& second = data.templateDescriptors()[1];
            // The checksum is the first field of a template entry, so its offset is also where the
            // entry starts: 4 bytes in, even though an entry is 16 wide.
            EXPECT_EQ(second.templateChecksum.offsetFor(3), static_cast<int32_t>(start + 4)) << c.label;
            EXPECT_EQ(second.numUsed.offsetFor(3), static_cast<int32_t>(start + 4 + 12)) << c.label;
        }
    }
}

// A named instance gives its name from the name block, an unnamed one gives a text made from its
// tag, and an index outside the table gives a placeholder instead of an error.
TEST(GameDataDescriptors, InstanceNamesComeFromTheNameBlockOrTheTag)
{
    TempFolder temp;
    FixtureLayout layout;
    FixtureHeader header;
    Bytes bytes;
    bytes.data = ThreeInstances(kPC11).build(&layout, &header);
    bytes.data.pop_back(); // the last name loses its NUL and runs to the end of the file
    auto opened = OpenGameData(temp.write("a.dat", bytes.data), 6);
    GameData& data = *opened.data;
    ASSERT_EQ(data.loadStage(), 6);
    EXPECT_EQ(data.getInstanceName(0), "TXMPfoo");
    EXPECT_EQ(data.getInstanceName(1), "unnamed TXMP");
    // This name ends at the end of the file with no NUL, so the read has to be bounded by the file
    // size.
    EXPECT_EQ(data.getInstanceName(2), "ONCCbar");
    EXPECT_EQ(data.getInstanceName(3), "<lookup of instance index #3 failed>");
    // An index above 2^31 must be treated and printed as unsigned; as a signed number it would be
    // negative.
    EXPECT_EQ(data.getInstanceName(4000000000u), "<lookup of instance index #4000000000 failed>");

    // Name offsets outside the file give an empty name, also where a 32-bit sum would wrap
    // round to the start of the file.
    const size_t nameOffsetOf0 = layout.instanceTable + 8;
    // The name's place is the block offset plus this value. The first value lands past the end
    // because the block offset is added to the full file size. The last makes the sum exactly
    // 2^32, which 32 bits would turn into 0, the start of the file.
    for (uint32_t nameOffset : {static_cast<uint32_t>(bytes.size()), uint32_t(0xFFFFFFFF),
                                static_cast<uint32_t>(0x100000000 - header.nameBlockOffset)}) {
        // Each round patches a fresh copy, so only one bad offset is present at a time.
        Bytes patched = bytes;
        patched.putU32(nameOffsetOf0, nameOffset);
        auto reopened = OpenGameData(temp.write("b.dat", patched.data), 6);
        EXPECT_EQ(reopened.data->getInstanceName(0), "") << nameOffset;
    }
}

TEST(GameDataDescriptors, InstancePacketsMustLieInsideTheFile)
{
    TempFolder temp;
    FixtureLayout layout;
    FixtureHeader header;
    const FixtureBytes original = ThreeInstances(kPC11).build(&layout, &header);
    // The data offset and data size sit at 4 and 12 within a 20-byte instance entry.
    const size_t dataOffsetOf0 = layout.instanceTable + 4, dataSizeOf0 = layout.instanceTable + 12;

    auto opened = OpenGameData(temp.write("a.dat", original), 6);
    const auto packet = opened.data->getInstancePacket(0);
    ASSERT_TRUE(packet);
    // The packet includes its 8-byte header, so 4 payload bytes give 12 in all, the same as the
    // entry's data size.
    EXPECT_EQ(FixtureBytes(packet->begin(), packet->end()), (FixtureBytes{1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4}));
    // Index 3 is one past the last instance and gives no packet.
    EXPECT_FALSE(opened.data->getInstancePacket(3));

    struct Case {
        std::string label;
        std::function<void(Bytes&)> patch;
        bool inside;
        // Expected position of the packet in the file; it is not looked at when no packet is
        // expected.
        size_t start;
    };
    // A packet starts 8 bytes before the place its data offset names. The size rows test both
    // sides of the file's end: a packet may include the last byte but not one more. Size 0 gives
    // no packet, not an empty one. In the wrapping row, block offset plus data offset less 8 is
    // exactly 2^32, which 32 bits would take for the start of the file.
    const Case cases[] = {
        // A data offset below 8 cuts the packet header, so the packet starts at the block.
        {"data offset 3", [&](Bytes& b) { b.putU32(dataOffsetOf0, 3); }, true, layout.dataBlock},
        {"size to the end of the file",
         [&](Bytes& b) { b.putU32(dataSizeOf0, static_cast<uint32_t>(original.size() - layout.dataBlock)); }, true,
         layout.dataBlock},
        {"one byte more",
         [&](Bytes& b) { b.putU32(dataSizeOf0, static_cast<uint32_t>(original.size() - layout.dataBlock + 1)); },
         false, 0},
        {"size 0", [&](Bytes& b) { b.putU32(dataSizeOf0, 0); }, false, 0},
        {"offset wraps past 2^32",
         [&](Bytes& b) { b.putU32(dataOffsetOf0, static_cast<uint32_t>(0x100000000 - header.dataBlockOffset + 8)); },
         false, 0},
    };
    for (const auto& c : cases) {
        Bytes bytes;
        bytes.data = original;
        c.patch(bytes);
        auto reopened = OpenGameData(temp.write("b.dat", bytes.data), 6);
        const auto view = reopened.data->getInstancePacket(0);
        // Both the presence and the absence of a packet are checked; the view is used below only
        // when there is one.
        ASSERT_EQ(view.has_value(), c.inside) << c.label;
        if (view) {
            // Addresses are compared, not contents: the packet is a view into the file's cached
            // bytes and not a copy, so it must not be used after the game data is gone.
            EXPECT_EQ(view->data(), reopened.data->file().cache().data() + c.start) << c.label;
        }
    }
}
