// Sounds: the three header forms, their value names, and the sample bytes taken from the raw
// data of a level or from the sound files of a PlayStation 2 level.
#include "templates/TemplateSNDD.h"

#include "model/FactoryTables.h"
#include "model/GameData.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "fixtures/TemplateFields.h"
#include "support/CaptureStreams.h"
#include "support/FileHandle.h"
#include "tasks/PS2DiscFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A field of the template by name, to set its value.
template <typename F>
F& Mutable(Template& t, std::string_view name)
{
    // FieldAs hands back a const reference, so the cast removes only that const; t itself arrives
    // as a non-const reference, which is what makes writing through the result legitimate.
    return const_cast<F&>(FieldAs<F>(t, name));
}

// Fetches instance i as a sound. An index past the end throws from at(), while an instance of
// another class comes back as a null pointer, so callers check the result before using it. The
// GameData keeps ownership.
TemplateSNDD* Sound(const GameData& data, size_t i)
{
    return dynamic_cast<TemplateSNDD*>(data.instances().at(i).get());
}

// Builds count consecutive byte values from first, wrapping after 0xFF. Sequence(6, 0x40) gives 40
// 41 42 43 44 45, so a byte found in a blob tells which offset it was read from; giving two files
// different starting values also tells which file.
FixtureBytes Sequence(size_t count, uint8_t first)
{
    FixtureBytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

// The 64 bytes after the packet header of a PC 1.0 sound: an MS ADPCM wave format header
// whose coefficients are 1a = 256, 1b = -1, 2a = 512, 2b = -2, ... 7b = -7.
FixtureBytes WindowsSound(uint32_t rawSize, uint32_t rawOffset)
{
    // The fields up to the pair count take 26 bytes, the seven pairs 28, and the duration, size
    // and offset 10, which makes 64. With the 8 bytes of index and level in front, the record is
    // 72 bytes, and each field sits 8 bytes further on than it does in this buffer.
    Bytes b;
    b.u32(0x8)     // sound flags: complex header
        .u16(2)    // sound format: MS ADPCM
        .u16(2)    // number of channels
        .u32(22050) // sample rate
        .u32(22311) // avg. byte rate
        .u16(1024) // block size
        .u16(4)    // bits per sample
        .u16(32)   // coefficient block size
        .u16(2036) // samples per block
        .u16(7);   // coefficient pair count
    // The negative coefficient is stored as its 16-bit two's complement, so -1 goes in as 0xFFFF.
    // The dump expected further down prints it as -1 again, which holds only if the field is read
    // as signed.
    for (int pair = 1; pair <= 7; ++pair)
        b.u16(static_cast<uint16_t>(256 * pair)).u16(static_cast<uint16_t>(-pair));
    b.u16(90).u32(rawSize).u32(rawOffset); // duration (ticks), raw part size, raw offset
    return b.data;
}

// The 16 bytes after the packet header of a Mac beta 4, PC 1.1 or PlayStation 2 sound; the
// word after the duration is the padding, or the PlayStation 2 sound index.
FixtureBytes ShortSound(uint32_t flags, uint16_t duration, uint16_t paddingOrIndex, uint32_t rawSize,
                        uint32_t rawOffset)
{
    // The 4 + 2 + 2 + 4 + 4 bytes follow the 8 bytes of index and level, so the flags land at
    // offset 8, the duration at 12, the shared word at 14, the raw size at 16 and the raw offset
    // at 20 of a 24-byte record.
    Bytes b;
    b.u32(flags).u16(duration).u16(paddingOrIndex).u32(rawSize).u32(rawOffset);
    return b.data;
}

// Writes the three files of one level under a common stem and returns the path of the .dat file,
// which is the one the tests open. Unless a test passes its own separate data, the .sep file holds
// a single zero byte.
std::string WriteLevel(TempFolder& temp, const GameDataFixture& fixture, const FixtureBytes& raw,
                       const FixtureBytes& sep = {0})
{
    temp.write("level1_Final.raw", raw);
    temp.write("level1_Final.sep", sep);
    return temp.write("level1_Final.dat", fixture.build());
}

} // namespace

// Checks, for each variant, where every listed field falls in the record. An expected offset of -1
// means that the variant's form does not contain the field: PlayStation 2, for example, has the
// sound index at 14, where the Mac and PC 1.1 forms have padding.
TEST(TemplateSNDD, EachHeaderFormLaysOutItsOwnRecord)
{
    struct Case {
        int variant;
        uint32_t mainSize;
        // Pairs a getter with the expected offset. Getters let fields found by name and fields
        // reached as members of TemplateSNDD stand in the same table.
        std::vector<std::pair<std::function<const Field&(const TemplateSNDD&)>, int32_t>> offsets;
    };
    const auto named = [](const char* name) {
        // The explicit return type matters: without it the lambda would deduce a plain Field and
        // return a copy instead of the template's own field. Capturing the bare pointer is enough
        // because the names passed in are string literals.
        return [name](const TemplateSNDD& t) -> const Field& { return FieldAs<Field>(t, name); };
    };
    const auto flags = named("sound flags");
    const auto format = named("sound format");
    const auto channels = named("number of channels");
    const auto coef1a = named("coef. pair 1a");
    const auto coef7b = named("coef. pair 7b");
    const auto duration = named("duration (ticks)");
    const auto padding = named("padding");
    const auto index = [](const TemplateSNDD& t) -> const Field& { return t.soundIndex; };
    const auto size = [](const TemplateSNDD& t) -> const Field& { return t.rawPartSize; };
    const auto offset = [](const TemplateSNDD& t) -> const Field& { return t.rawOffset; };
    // In the PC 1.0 row, the first coefficient at 34 plus seven pairs of 4 bytes gives 62 for the
    // duration, and 7b starts 2 bytes before it, at 60. The raw offset at 68 is the last 4 bytes,
    // hence the size of 72.
    const Case cases[] = {
        {kPC10, 72, {{flags, 8}, {format, 12}, {channels, 14}, {coef1a, 34}, {coef7b, 60}, {duration, 62},
                     {padding, -1}, {index, -1}, {size, 64}, {offset, 68}}},
        {kMacB4, 24, {{flags, 8}, {format, -1}, {coef7b, -1}, {duration, 12}, {padding, 14}, {index, -1},
                      {size, 16}, {offset, 20}}},
        {kPC11, 24, {{flags, 8}, {format, -1}, {coef1a, -1}, {duration, 12}, {padding, 14}, {index, -1},
                     {size, 16}, {offset, 20}}},
        {kPS2, 24, {{flags, 8}, {format, -1}, {channels, -1}, {duration, 12}, {padding, -1}, {index, 14},
                    {size, 16}, {offset, 20}}},
    };
    for (const Case& c : cases) {
        TemplateSNDD t("s", c.variant);
        // No level is loaded here, so the test lays out the main and auxiliary fields itself
        // before it asks for sizes and offsets.
        t.layoutMainFields(c.variant);
        t.layoutAuxFields(c.variant);
        EXPECT_EQ(t.getMainSize(), c.mainSize) << c.variant;
        for (const auto& [field, expected] : c.offsets)
            EXPECT_EQ(field(t).offsetFor(c.variant), expected) << c.variant << " " << field(t).name();
        // Every field of the three forms is listed and written.
        for (const auto* list : {&t.mainFields, &t.auxFields})
            for (const Field* field : *list)
                EXPECT_TRUE(field->visibleFlag() && field->exportedFlag()) << c.variant << " " << field->name();
        // The blob belongs to the auxiliary fields, whose offsets count from their own start, so
        // it is at 0 and not behind the main record.
        EXPECT_EQ(t.soundDataBlob.offsetFor(c.variant), 0) << c.variant;
        EXPECT_EQ(t.getRawDataSize(), 0u) << c.variant;
        EXPECT_TRUE(t.certified);
        // The two flags exclude each other: PlayStation 2 sounds have sound data, the other three
        // variants raw data. They correspond to the two readers used below, readSoundData and
        // readRawData.
        EXPECT_EQ(t.hasSoundData, c.variant == kPS2);
        EXPECT_EQ(t.hasRawData, c.variant != kPS2);
    }
}

TEST(TemplateSNDD, FlagAndFormatNamesFollowTheVariant)
{
    struct Case {
        int variant;
        uint32_t flags;
        std::string flagsText;
    };
    // Bits with a name are listed from the lowest up, and what is left over is printed in binary.
    // 0x14 is 0x4 + 0x10: the first is "simple header", the second has no name and appears as
    // 10000. The value 3 reads "compressed, stereo" on Mac and PC 1.1 but "unknown bits 11" on
    // PlayStation 2, which names neither bit.
    const Case cases[] = {
        {kPC10, 0xF, "unknown (0x1), unknown (0x2), simple header, complex header"},
        {kPC10, 0x14, "simple header, unknown bits 10000"},
        {kMacB4, 3, "compressed, stereo"},
        {kPC11, 3, "compressed, stereo"},
        {kPC11, 2, "stereo"},
        {kPS2, 3, "unknown bits 11"},
    };
    for (const Case& c : cases) {
        // The variant given to the constructor is enough to select the flag names; no layout call
        // is needed before toString().
        TemplateSNDD t("s", c.variant);
        auto& soundFlags = Mutable<FieldFlagSet32>(t, "sound flags");
        soundFlags.value() = c.flags;
        EXPECT_EQ(soundFlags.toString(), c.flagsText) << c.variant << " " << c.flags;
    }
    // PC 1.0 is used because it is the variant whose record contains a sound format, as the
    // offsets in the first test show.
    TemplateSNDD t("s", kPC10);
    auto& soundFormat = Mutable<FieldTypeCode16>(t, "sound format");
    soundFormat.value() = 2;
    EXPECT_EQ(soundFormat.toString(), "MS ADPCM");
    soundFormat.value() = 1;
    EXPECT_EQ(soundFormat.toString(), "linear PCM");
}

TEST(TemplateSNDD, TheFactoryMakesASoundForEverySupportedVariant)
{
    const FactoryEntry* row = FindFactoryEntry(FactoryMain, TagFromText("SNDD"));
    ASSERT_NE(row, nullptr);
    // The row's create function is called on the next line, so a null pointer has to end the test
    // here.
    ASSERT_NE(row->create, nullptr);
    const std::unique_ptr<Template> t = row->create("SNDDbeep", kPC11);
    ASSERT_NE(dynamic_cast<TemplateSNDD*>(t.get()), nullptr);
    // Only the instance name and the variant were passed to create, so the tag path must have been
    // filled in while the sound was being made.
    EXPECT_EQ(t->tagPath, "SNDD");
    EXPECT_EQ(t->instanceName, "SNDDbeep");
}

// Follows a PC 1.0 sound through a whole load: the header comes from the .dat file, and its size 6
// and offset 4 then select the bytes 4 to 9 of the .raw file. The four 0xEE bytes in front would
// show up in the blob if the offset were ignored.
TEST(TemplateSNDD, AWindowsSoundReadsItsWaveHeaderAndItsSamplesFromTheRawFile)
{
    // Raw file: 4 bytes of something else, then the 6 sample bytes of the sound.
    FixtureBytes raw = {0xEE, 0xEE, 0xEE, 0xEE};
    const FixtureBytes samples = Sequence(6, 0x40);
    raw.insert(raw.end(), samples.begin(), samples.end());

    GameDataFixture fixture;
    fixture.variant = kPC10;
    fixture.instances = {{"SNDD", "SNDDwave", 0, WindowsSound(6, 4)}};
    fixture.templates = {{0x370578, "SNDD", 1}};
    TempFolder temp;
    const auto opened = OpenGameData(WriteLevel(temp, fixture, raw), 9);
    // A level that did not load this far may not have the instance read below, so the test stops
    // here instead of going on.
    ASSERT_EQ(opened.data->loadStage(), 8);
    EXPECT_EQ(opened.err, "");
    TemplateSNDD* t = Sound(*opened.data, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(BlobBytesOf(t->soundDataBlob), samples);
    EXPECT_EQ(t->getRawDataOffset(), 4u);
    // The samples are the auxiliary data of a sound, so for a variant that keeps them in the raw
    // file both offsets are the same.
    EXPECT_EQ(t->getAuxDataOffset(), 4u);
    // Comparing the complete text pins the order, offset and formatting of every field at once.
    // Index and level are not part of what WindowsSound builds, and the blob's offset starts again
    // at 0x0 because it is counted within the auxiliary data.
    EXPECT_EQ(t->dumpFields(true, "", ""),
              "  index (0x0): 0\n"
              "  level (0x4): 0\n"
              "  sound flags (0x8): complex header\n"
              "  sound format (0xC): MS ADPCM\n"
              "  number of channels (0xE): 2\n"
              "  sample rate (0x10): 22050\n"
              "  avg. byte rate (0x14): 22311\n"
              "  block size (0x18): 1024\n"
              "  bits per sample (0x1A): 4\n"
              "  coefficient block size (0x1C): 32\n"
              "  samples per block (0x1E): 2036\n"
              "  coefficient pair count (0x20): 7\n"
              "  coef. pair 1a (0x22): 256\n"
              "  coef. pair 1b (0x24): -1\n"
              "  coef. pair 2a (0x26): 512\n"
              "  coef. pair 2b (0x28): -2\n"
              "  coef. pair 3a (0x2A): 768\n"
              "  coef. pair 3b (0x2C): -3\n"
              "  coef. pair 4a (0x2E): 1024\n"
              "  coef. pair 4b (0x30): -4\n"
              "  coef. pair 5a (0x32): 1280\n"
              "  coef. pair 5b (0x34): -5\n"
              "  coef. pair 6a (0x36): 1536\n"
              "  coef. pair 6b (0x38): -6\n"
              "  coef. pair 7a (0x3A): 1792\n"
              "  coef. pair 7b (0x3C): -7\n"
              "  duration (ticks) (0x3E): 90\n"
              "  raw part size (0x40): 6 bytes\n"
              "  raw offset (0x44): 0x4\n"
              "  sound data blob (0x0): 6 bytes of data (40 41 42 43 44 45 ...)\n");
}

TEST(TemplateSNDD, MacAndPC11SoundsKeepTheirPaddingAndReadTheRawFileNotTheSeparateOne)
{
    for (const Variant variant : {kMacB4, kPC11}) {
        // The raw bytes run from 0x10 and the separate ones from 0x90. The sound takes 3 bytes at
        // offset 5, so 15 16 17 proves the raw file was read; the separate file would have given
        // 95 96 97.
        const FixtureBytes raw = Sequence(8, 0x10);
        GameDataFixture fixture;
        fixture.variant = variant;
        fixture.instances = {{"SNDD", "SNDDshort", 0, ShortSound(3, 45, 0xBBAA, 3, 5)}};
        fixture.templates = {{0x411EB, "SNDD", 1}};
        TempFolder temp;
        const auto opened = OpenGameData(WriteLevel(temp, fixture, raw, Sequence(8, 0x90)), 9);
        ASSERT_EQ(opened.data->loadStage(), 8);
        EXPECT_EQ(opened.err, "");
        TemplateSNDD* t = Sound(*opened.data, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(FieldAs<FieldFlagSet32>(*t, "sound flags").toString(), "compressed, stereo");
        EXPECT_EQ(FieldAs<FieldU16>(*t, "duration (ticks)").value(), 45);
        // The padding is kept as bytes in file order, and the word 0xBBAA is written with its low
        // byte first, so AA comes before BB.
        EXPECT_EQ(FieldAs<FieldPadding>(*t, "padding").value(), (ByteArray{0xAA, 0xBB}));
        // This form has no sound index; the word at offset 14 went to the padding, and the index
        // keeps its value of 0.
        EXPECT_EQ(t->soundIndex.value(), 0);
        EXPECT_EQ(t->rawPartSize.value(), 3u);
        EXPECT_EQ(BlobBytesOf(t->soundDataBlob), (ByteArray{0x15, 0x16, 0x17}));
        // The fixed size counts the 24-byte record and the 3 sample bytes together.
        EXPECT_EQ(t->getFixedSize(), 24u + 3u);
    }
}

TEST(TemplateSNDD, SampleDataPastTheEndOfTheRawFileIsReportedAndNotRead)
{
    // A raw file of 8 bytes: a sound that ends on its last byte, one a byte further, one whose
    // offset lies past the end, one whose 32-bit end would wrap around to within the file, and
    // one with no sample data at all.
    const FixtureBytes raw = Sequence(8, 0x60);
    GameDataFixture fixture;
    fixture.variant = kPC11;
    // The end of the data is compared with the file's 8 bytes: 5 + 3 = 8 is accepted, because an
    // end equal to the size is still inside, while 5 + 4 = 9 is refused. A size of 0 at offset 2
    // raises no error.
    fixture.instances = {
        {"SNDD", "SNDDwhole", 0, ShortSound(0, 1, 0, 3, 5)},
        {"SNDD", "SNDDoneOver", 0, ShortSound(0, 1, 0, 4, 5)},
        {"SNDD", "SNDDfarOff", 0, ShortSound(0, 1, 0, 1, 9)},
        {"SNDD", "SNDDwrapping", 0, ShortSound(0, 1, 0, 0x20, 0xFFFFFFF0)},
        {"SNDD", "SNDDsilent", 0, ShortSound(0, 1, 0, 0, 2)},
    };
    TempFolder temp;
    const auto opened = OpenGameData(WriteLevel(temp, fixture, raw), 9);
    // Refused samples do not stop the load: it reaches the same stage as for a good level, and the
    // errors come out in the order of the instances.
    ASSERT_EQ(opened.data->loadStage(), 8);
    EXPECT_EQ(opened.err,
              "Error: Instance \"SNDDoneOver\" claims sound data that extends beyond the end of the raw data.\n"
              "Error: Instance \"SNDDfarOff\" claims sound data that extends beyond the end of the raw data.\n"
              "Error: Instance \"SNDDwrapping\" claims sound data that extends beyond the end of the raw data.\n");
    // One entry for each instance, in the same order. Refused sounds and the silent one look alike
    // here, both with an empty blob; the dumps at the end tell them apart.
    const std::vector<ByteArray> blobs = {{0x65, 0x66, 0x67}, {}, {}, {}, {}};
    for (size_t i = 0; i < blobs.size(); ++i) {
        TemplateSNDD* t = Sound(*opened.data, i);
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(BlobBytesOf(t->soundDataBlob), blobs[i]) << t->instanceName;
        // The header is read and shown all the same.
        EXPECT_EQ(FieldAs<FieldU16>(*t, "duration (ticks)").value(), 1) << t->instanceName;
    }
    // A sound whose data was refused shows no sample field.
    EXPECT_EQ(Sound(*opened.data, 1)->dumpFields(false, "sound data blob", ""), "");
    // A size of 0 is a valid sound, so its field is still shown, with nothing between the
    // parentheses. Code that tests only for an empty blob would confuse this with a refusal.
    EXPECT_EQ(Sound(*opened.data, 4)->dumpFields(false, "sound data blob", ""),
              "  sound data blob: 0 bytes of data ()\n");
}

TEST(TemplateSNDD, ALargeRawPartKeepsItsFirstTenMillionBytes)
{
    constexpr uint32_t kClaimed = FieldDataBlob::kMaxReservedSize + 5;
    // The data starts at offset 1, so one more byte than claimed makes the sound end exactly at
    // the end of the pool. The bounds check then passes, and only the size limit is left to act.
    ByteArray pool(kClaimed + 1, 0);
    pool[1] = 0x7A;
    pool[FieldDataBlob::kMaxReservedSize] = 0x7B; // last byte kept
    // The first byte beyond the limit. Bytes 1 to 10000000 are kept, so the blob must end with the
    // 0x7B before it, and finding 0x7C would mean the copy is one byte off.
    pool[FieldDataBlob::kMaxReservedSize + 1] = 0x7C;
    TemplateSNDD t("SNDDlong", kPC11);
    t.rawPartSize.value() = kClaimed;
    t.rawOffset.value() = 1;
    // The capture has to exist before readRawData runs, since the warning is written during that
    // call.
    CaptureStreams capture;
    t.readRawData(pool);
    EXPECT_EQ(capture.err(), "Warning: FieldDataBlob::setReservedSize() was asked to allocate 10000005 bytes of "
                             "space. Capping to 10000000.\n");
    // The size is asserted first because front() and back() are undefined on an empty array.
    ASSERT_EQ(BlobBytesOf(t.soundDataBlob).size(), FieldDataBlob::kMaxReservedSize);
    EXPECT_EQ(BlobBytesOf(t.soundDataBlob).front(), 0x7A);
    EXPECT_EQ(BlobBytesOf(t.soundDataBlob).back(), 0x7B);
}

namespace {

// A PlayStation 2 disc with one level, level13_Final, whose instances are the given sounds, and
// the level's sound files:
//   disc/INDEX.DIR, disc/1 .. disc/4, disc/SOUNDS/LEVEL13/SOUND.DAT, SOUND.RAW, SOUND.SEP
struct PS2Disc {
    // temp must stay declared before disc: members are initialized in the order of declaration,
    // and the initializer of disc calls temp.file().
    TempFolder temp;
    std::string disc = temp.file("disc");

    PS2Disc(const std::vector<FixtureInstance>& sounds, const std::vector<SoundRecord>& table,
            const FixtureBytes& soundRaw, const FixtureBytes& soundSep)
    {
        GameDataFixture fixture;
        fixture.variant = kPS2;
        fixture.instances = sounds;
        // The count in the template row is taken from the list of sounds, so it stays in step with
        // the instances however many a test passes.
        fixture.templates = {{0x411EB, "SNDD", static_cast<uint32_t>(sounds.size())}};
        WriteDiscFolder(disc, {DiscFile("level13_Final", "dat", fixture.build()), DiscFile("level13_Final", "raw"),
                               DiscFile("level13_Final", "sep"), DiscFile("level13_palette", "pal")});
        // The 13 has to match the level13 in the file names above, since it decides which LEVEL
        // folder receives the sound files.
        WritePS2LevelSounds(joinPath(disc, "SOUNDS"), 13, table, soundRaw, soundSep);
    }

    OpenedGameData open() const
    {
        return OpenPS2DiscFile(disc);
    }
};

// Raw size and offset are left at 0 in the instance. The sound index is the only link to the
// samples, whose size and place come from the SOUND.DAT record with that index.
FixtureInstance PS2Sound(std::string name, uint16_t soundIndex)
{
    return {"SNDD", std::move(name), 0, ShortSound(0x3, 30, soundIndex, 0, 0)};
}

} // namespace

TEST(TemplateSNDD, APlayStation2SoundTakesItsSamplesFromTheLevelsSoundFiles)
{
    // SOUND.SEP holds 10 bytes, SOUND.RAW 7. Sound 4 lies in SOUND.SEP at 6 (4 bytes, to its
    // last byte); the first record with offset 0 lies in SOUND.SEP at 0 too; the later ones lie
    // in SOUND.RAW one after another: sound 2 at 0 (3 bytes), sound 3 at 3 (4 bytes, to the
    // last byte). Sound 5 claims 5 bytes of SOUND.SEP at 6, sound 6 the bytes 7 and 8 of SOUND.RAW.
    const FixtureBytes sep = Sequence(10, 0xA0);
    const FixtureBytes raw = Sequence(7, 0x30);
    // Each record is index, size, offset. The order matters for records with offset 0: the first
    // goes to SOUND.SEP, and the later ones are placed in SOUND.RAW by a running total of sizes,
    // so sound 2 is at 0, sound 3 at 3 and sound 6 at 7. Sound 6 then ends at 7 + 2 = 9, past the
    // 7 bytes of SOUND.RAW, and sound 5 at 6 + 5 = 11, past the 10 of SOUND.SEP. Moving a
    // zero-offset record changes where the others are found.
    const std::vector<SoundRecord> table = {
        {4, 4, 6}, {1, 2, 0}, {2, 3, 0}, {3, 4, 0}, {5, 5, 6}, {6, 2, 0},
    };
    // The instances are in a different order from the table, and index 9 has no record, so a sound
    // finds its samples by index and not by position.
    PS2Disc disc({PS2Sound("SNDDsep", 4), PS2Sound("SNDDfirstZero", 1), PS2Sound("SNDDraw", 2),
                  PS2Sound("SNDDrawLast", 3), PS2Sound("SNDDmissing", 9), PS2Sound("SNDDpastSep", 5),
                  PS2Sound("SNDDpastRaw", 6)},
                 table, raw, sep);
    const auto opened = disc.open();
    ASSERT_EQ(opened.data->loadStage(), 8);
    EXPECT_EQ(opened.err,
              "Error: Sound index 9 for instance \"SNDDmissing\" was not found in the level's SOUND.DAT table.\n"
              "Error: Sound index 5 for instance \"SNDDpastSep\" claims data that extends beyond the end of "
              "SOUND.SEP.\n"
              "Error: Sound index 6 for instance \"SNDDpastRaw\" claims data that extends beyond the end of "
              "SOUND.RAW.\n");
    struct Expected {
        uint16_t index;
        ByteArray blob;
        // Whether the blob has a place in the layout. A sound whose samples were not found or were
        // refused has offset -1, and a sound that was read has 0.
        bool laidOut;
    };
    const Expected expected[] = {
        {4, {0xA6, 0xA7, 0xA8, 0xA9}, true}, {1, {0xA0, 0xA1}, true}, {2, {0x30, 0x31, 0x32}, true},
        {3, {0x33, 0x34, 0x35, 0x36}, true}, {9, {}, false},          {5, {}, false},
        {6, {}, false},
    };
    ASSERT_EQ(opened.data->instances().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        TemplateSNDD* t = Sound(*opened.data, i);
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(t->soundIndex.value(), expected[i].index) << t->instanceName;
        EXPECT_EQ(BlobBytesOf(t->soundDataBlob), expected[i].blob) << t->instanceName;
        EXPECT_EQ(t->soundDataBlob.offsetFor(kPS2), expected[i].laidOut ? 0 : -1) << t->instanceName;
        // The header does not depend on the sound files, so the flags are checked for the failed
        // sounds as well.
        EXPECT_EQ(FieldAs<FieldFlagSet32>(*t, "sound flags").toString(), "unknown bits 11") << t->instanceName;
    }
    // The sound pools are gone once the instances have their copies.
    EXPECT_TRUE(opened.data->ps2SoundRaw().empty());
    EXPECT_TRUE(opened.data->ps2SoundSeparate().empty());
}

TEST(TemplateSNDD, APlayStation2SoundIsBoundedByItsFileAndByTheBlobLimit)
{
    // Calls the reader directly, without a disc. The same template serves both blocks, so the
    // second also shows that a refused read does not prevent a later good one.
    TemplateSNDD t("SNDDps2", kPS2);
    t.soundIndex.value() = 7;
    {
        // An offset near 2^32 whose 32-bit end would wrap around into the file.
        const ByteArray sep(16, 0x11);
        // An entry is size, offset, and whether the data lies in SOUND.RAW. 0x20 + 0xFFFFFFF0 is
        // 0x100000010; cut to 32 bits it is 0x10, exactly the 16 bytes of the file, so the sum has
        // to be made in a wider type for the entry to be refused.
        const PS2SoundTable table = {{7, PS2SoundEntry{0x20, 0xFFFFFFF0, false}}};
        CaptureStreams capture;
        t.readSoundData({}, sep, table);
        EXPECT_EQ(capture.err(), "Error: Sound index 7 for instance \"SNDDps2\" claims data that extends beyond the "
                                 "end of SOUND.SEP.\n");
        EXPECT_TRUE(BlobBytesOf(t.soundDataBlob).empty());
    }
    {
        constexpr uint32_t kClaimed = FieldDataBlob::kMaxReservedSize + 1;
        // The claimed 10000001 bytes start at offset 2 and end exactly at the end of the array, so
        // the bounds check accepts them and the limit cuts off one byte, the 0x53 at the very end.
        ByteArray raw(kClaimed + 2, 0);
        raw[2] = 0x51;
        raw[FieldDataBlob::kMaxReservedSize + 1] = 0x52; // last byte kept
        raw[FieldDataBlob::kMaxReservedSize + 2] = 0x53;
        const PS2SoundTable table = {{7, PS2SoundEntry{kClaimed, 2, true}}};
        CaptureStreams capture;
        t.readSoundData(raw, {}, table);
        EXPECT_EQ(capture.err(), "Warning: FieldDataBlob::setReservedSize() was asked to allocate 10000001 bytes of "
                                 "space. Capping to 10000000.\n");
        ASSERT_EQ(BlobBytesOf(t.soundDataBlob).size(), FieldDataBlob::kMaxReservedSize);
        EXPECT_EQ(BlobBytesOf(t.soundDataBlob).front(), 0x51);
        EXPECT_EQ(BlobBytesOf(t.soundDataBlob).back(), 0x52);
        // No layout function was called on this template, so the offset of 0 comes from
        // readSoundData itself, and it is set for shortened data too.
        EXPECT_EQ(t.soundDataBlob.offsetFor(kPS2), 0);
    }
}
