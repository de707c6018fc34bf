// Textures: the record in each variant, how many pixel bytes a texture owns, where they are
// read from, the PlayStation 2 palette, and the conversion to PC 1.0.
#include "images/TemplateTXMP.h"
#include "images/TextureFormat.h"
#include "model/GameData.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "support/CaptureStreams.h"
#include "support/FileHandle.h"
#include "tasks/PS2DiscFolder.h"
#include "fixtures/TemplateFields.h"

#include <gtest/gtest.h>

namespace {

// Windows alpha 6 shares the first checksum with PC 1.0, and Mac beta 4 shares the second with PC
// 1.1, as the case list of the retail test pairs them.
constexpr uint64_t kPC10Checksum = 0x891187581;
constexpr uint64_t kMacPC11Checksum = 0x8911EEB5F;
constexpr uint64_t kPS2Checksum = 0x98E2E2E01;

constexpr uint32_t Code(TextureFormat format) { return static_cast<uint32_t>(format); }
constexpr uint32_t kHasMipmaps = 0x1;

// Index 2 becomes 0x201. The low byte of 1 keeps a link to instance 0 apart from an unused link,
// which is a zero word.
uint32_t LinkWord(uint32_t index) { return index << 8 | 1; }

// Tests fill this with brace lists in member order, so moving a member silently changes their
// meaning. The two links take finished link words, not indexes, and paletteIndex reaches the
// record only for the PlayStation 2.
struct Record {
    std::string name;
    uint32_t flags = 0;
    uint16_t width = 0, height = 0;
    uint32_t paletteIndex = 0;
    uint32_t code = 0;
    uint32_t animation = 0, envmap = 0;
    uint32_t rawOffset = 0, sepOffset = 0;
};

// A texture record after its 8-byte header in the variant's layout, in the 192-byte packet that
// levels store. The runtime words hold values that the tool keeps but does not show.
FixtureBytes TextureData(Variant variant, const Record& r)
{
    Bytes b;
    // The name is padded to its fixed 128 bytes. A longer one would make the unsigned subtraction
    // wrap.
    b.chars(r.name).zeros(128 - r.name.size()).u32(r.flags).u16(r.width).u16(r.height);
    // This extra word moves what follows by 4 bytes, so the format code stands at 148 instead of
    // 144.
    if (variant == kPS2)
        b.u32(r.paletteIndex);
    b.u32(r.code).u32(r.animation).u32(r.envmap).u32(r.rawOffset).u32(r.sepOffset);
    // Windows alpha 6 and PC 1.0 have no such word, which makes their record 172 bytes long
    // against 176 for Mac beta 4 and PC 1.1. The value is written low byte first, and the field
    // dump shows it in file order as 0xAABBCCDD.
    if (variant != kWinA6 && variant != kPC10)
        b.u32(0xDDCCBBAA); // material type
    b.u32(0x11).u32(0x22);
    return b.zeros(184 - b.size()).data;
}

// The pointer is null when the instance isn't a texture, and it isn't const because the conversion
// test changes the texture in place.
TemplateTXMP* Texture(const GameData& data, size_t i)
{
    return dynamic_cast<TemplateTXMP*>(data.instances().at(i).get());
}

// Bytes whose every value tells its offset apart from its neighbours'.
FixtureBytes Patterned(size_t size, uint8_t seed)
{
    // The step of 7 gives 256 different values before repeating, and i / 256 shifts each further
    // block. Seed 1 starts 1, 8, 15, so a read that is off by one byte can't match.
    FixtureBytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 256);
    return bytes;
}

// Four "RGB555" pixels: red, green, blue, white.
const FixtureBytes kFourPixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F};
const ByteArray kFourPixelsRGBA = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

// The first argument is taken by value, so the caller's bytes stay as they were. The copy
// overwrites and does not grow the buffer, so at plus the size of part must stay within it.
FixtureBytes WithAt(FixtureBytes bytes, size_t at, const FixtureBytes& part)
{
    std::copy(part.begin(), part.end(), bytes.begin() + static_cast<ptrdiff_t>(at));
    return bytes;
}

} // namespace

TEST(TemplateTXMP, RecordLayoutPerVariant)
{
    // Main fields in declaration order, from "index" on; -1 where the variant lacks the field.
    const std::vector<int32_t> pc = {0, 4, 8, 136, 140, 142, -1, 144, 148, 152, 156, 160, -1, 164, 168};
    // The material type at 164 pushes the last two fields from 164 and 168 to 168 and 172.
    const std::vector<int32_t> mac = {0, 4, 8, 136, 140, 142, -1, 144, 148, 152, 156, 160, 164, 168, 172};
    // The palette index at 144 moves the format code and all that follows by 4 against the Mac
    // layout.
    const std::vector<int32_t> ps2 = {0, 4, 8, 136, 140, 142, 144, 148, 152, 156, 160, 164, 168, 172, 176};
    const std::vector<int32_t>* expected[] = {&pc, &pc, &mac, &mac, &ps2};
    // Each size is the offset of the last field plus its 4 bytes, for example 168 + 4 = 172.
    const uint32_t sizes[] = {172, 172, 176, 176, 180};
    for (int format = 0; format < 5; ++format) {
        TemplateTXMP t("TXMPt", format);
        EXPECT_TRUE(t.hasLinks && t.hasRawData && t.certified) << format;
        EXPECT_EQ(t.hasPaletteData, format == 4) << format;
        // The list is copied before the layout call, so the comparison follows declaration order
        // whatever the layout does to mainFields.
        const FieldList declared = t.mainFields;
        t.layoutMainFields(format);
        EXPECT_EQ(t.getMainSize(), sizes[format]) << format;
        ASSERT_EQ(declared.size(), expected[format]->size());
        for (size_t i = 0; i < declared.size(); ++i)
            EXPECT_EQ(declared[i]->offsetFor(format), (*expected[format])[i]) << declared[i]->name() << " in " << format;
        ASSERT_EQ(t.auxFields.size(), 1u);
        EXPECT_EQ(t.auxFields[0], &t.pixelData);
    }
}

TEST(TemplateTXMP, PixelBytesOfEveryLevel)
{
    struct Case {
        const char* label;
        uint16_t width, height;
        uint32_t code, flags;
        uint32_t bytes;
        std::string err;
    };
    // 256 x 256 with mipmaps has 87381 pixels over its nine levels, at two bytes each 174762. DXT1
    // counts whole 8-byte blocks: 64 x 32 gives 1024 + 256 + 64 + 16 and then 8 for each of the
    // last three levels, 1384. Nine I1 pixels round up to 2 bytes. For 5 x 3 the count falls from
    // 15 to 3 to 1, not to the 2 pixels of a 2 x 1 level.
    const Case cases[] = {
        {"256 x 256 RGB555 with mipmaps", 256, 256, Code(TextureFormat::RGB555), kHasMipmaps, 174762, ""},
        {"64 x 32 DXT1 with mipmaps", 64, 32, Code(TextureFormat::DXT1), kHasMipmaps, 1384, ""},
        {"2 x 2 DXT1", 2, 2, Code(TextureFormat::DXT1), 0, 8, ""},
        {"3 x 3 I1", 3, 3, Code(TextureFormat::I1), 0, 2, ""},
        {"1 x 1 ARGB4444 with mipmaps: one further level", 1, 1, Code(TextureFormat::ARGB4444), kHasMipmaps, 4, ""},
        {"5 x 3 I8 with mipmaps: counts halve per halved side", 5, 3, Code(TextureFormat::I8), kHasMipmaps,
         15 + 3 + 1, ""},
        {"other flags make no mipmaps", 4, 4, Code(TextureFormat::I8), 0x3FFFE, 16, ""},
        {"4096 x 4096 passes the size check", 4096, 4096, Code(TextureFormat::I1), 0, 2097152, ""},
        {"4097 x 1", 4097, 1, Code(TextureFormat::I8), 0, 0,
         "Error: Texture dimensions for instance \"TXMPt\" (4097x1) exceed the maximum supported size of "
         "4096x4096.\n"},
        {"1 x 4097", 1, 4097, Code(TextureFormat::I8), 0, 0,
         "Error: Texture dimensions for instance \"TXMPt\" (1x4097) exceed the maximum supported size of "
         "4096x4096.\n"},
        {"code 18", 4, 4, 18, 0, 0, "Error: Unrecognized texture format!\n"},
        {"4096 x 4096 ARGB8888 is capped", 4096, 4096, Code(TextureFormat::ARGB8888), 0, 10000000,
         "Warning: FieldDataBlob::setReservedSize() was asked to allocate 67108864 bytes of space. Capping to "
         "10000000.\n"},
        {"a side of 0", 0, 16, Code(TextureFormat::ARGB8888), kHasMipmaps, 0, ""},
    };
    for (const Case& c : cases) {
        TemplateTXMP t("TXMPt", 3);
        t.width.value() = c.width;
        t.height.value() = c.height;
        t.compressionFormat.value() = c.code;
        t.formatFlags.value() = c.flags;
        CaptureStreams capture;
        // The byte count is worked out from the dimensions, format code and flags, so these must
        // be set before this call. A refused texture ends with 0 bytes, an oversized one with the
        // capped amount.
        t.sizeAuxFields();
        t.layoutAuxFields(3);
        EXPECT_EQ(capture.err(), c.err) << c.label;
        EXPECT_EQ(t.pixelData.reservedSize(), c.bytes) << c.label;
        EXPECT_EQ(t.getRawDataSize(), c.bytes) << c.label;
    }
}

TEST(TemplateTXMP, RetailLevelsReadPixelsFromTheRawOrTheSeparateFile)
{
    // A wall with mipmaps whose pixels (8 + 2 bytes) lie at 0x20 of the raw file, a sky whose raw offset is 0 and whose
    // pixels lie at 0x10 of the separate file (Mac and PC 1.1 only), and an edge whose pixels
    // would run past the end of the raw file.
    const FixtureBytes raw = WithAt(Patterned(0x40, 1), 0x20, kFourPixels);
    // Another seed than the raw file's, so pixels taken from the wrong file would differ.
    const FixtureBytes sep = Patterned(0x40, 2);
    struct Case {
        Variant variant;
        uint64_t checksum;
    };
    for (const Case& c : {Case{kWinA6, kPC10Checksum}, Case{kPC10, kPC10Checksum},
                          Case{kMacB4, kMacPC11Checksum}, Case{kPC11, kMacPC11Checksum}}) {
        const bool hasSep = c.variant == kMacB4 || c.variant == kPC11;
        GameDataFixture fixture;
        fixture.variant = c.variant;
        // The links go by position: the wall names instance 2 as its animation and instance 1 as
        // its envmap. The sky needs 3 x 2 x 3 = 18 bytes. The edge needs 16 from 0x38, which would
        // end at 0x48, past the 0x40 bytes of the raw file.
        fixture.instances = {
            {"TXMP", "TXMPwall", 0,
             TextureData(c.variant, {"wall", 0x201, 2, 2, 0, Code(TextureFormat::RGB555), LinkWord(2), LinkWord(1),
                                     0x20, 0})},
            {"TXMP", "TXMPsky", 0,
             TextureData(c.variant, {"", 0, 3, 2, 0, Code(TextureFormat::RGBBytes), 0, 0, 0, hasSep ? 0x10u : 0u})},
            {"TXAN", "TXANwall", 0, FixtureBytes(24, 0)}, // a record of no frames
            {"TXMP", "TXMPedge", 0,
             TextureData(c.variant, {"", 0, 2, 2, 0, Code(TextureFormat::ARGB8888), 0, 0, 0x38, 0})},
        };
        fixture.templates = {{c.checksum, "TXMP", 3}};
        // The checksum depends on the variant, so it is set on the finished list.
        for (FixtureInstance& instance : fixture.instances)
            instance.templateChecksum = c.checksum;
        TempFolder temp;
        temp.write("level1.raw", raw);
        // The separate file is written for all four variants, so the zero bytes expected for the
        // sky in Windows alpha 6 and PC 1.0 show that it is ignored there, not that it is absent.
        temp.write("level1.sep", sep);
        const OpenedGameData opened = OpenGameData(temp.write("level1.dat", fixture.build()), 9);
        const int format = static_cast<int>(c.variant);
        ASSERT_EQ(opened.data->loadStage(), 8) << format << opened.err;
        // The edge texture's pixels can't be read, yet the load reports nothing.
        EXPECT_EQ(opened.err, "") << format;

        const TemplateTXMP* wall = Texture(*opened.data, 0);
        ASSERT_NE(wall, nullptr) << format;
        EXPECT_EQ(BlobBytesOf(wall->pixelData), FixtureBytes(raw.begin() + 0x20, raw.begin() + 0x2A)) << format;
        // Only the first level is converted: 8 of the 10 bytes give four pixels, and the mipmap
        // plays no part.
        EXPECT_EQ(wall->getScaledRGBA(1), kFourPixelsRGBA) << format;
        // 0xA4 is 164, the offset where the two newer layouts hold the word that the older ones
        // lack.
        const std::string runtimeWord = hasSep ? "  material type (runtime) (0xA4): 0xAABBCCDD\n" : "";
        EXPECT_EQ(wall->dumpFields(true, "", ""),
                  "  index (0x0): 0\n"
                  "  level (0x4): 0\n"
                  "  name (unused) (0x8): wall\n"
                  "  texture format flags (0x88): has mipmaps, has envmap\n"
                  "  width (0x8C): 2\n"
                  "  height (0x8E): 2\n"
                  "  compression format (0x90): RGB555\n"
                  "  TXAN link (0x94): index #2 (TXANwall)\n"
                  "  envmap (0x98): index #1 (TXMPsky)\n"
                  "  pixel data offset (raw) (0x9C): 0x20\n"
                  "  pixel data offset (sep) (0xA0): 0x0\n" +
                      runtimeWord + "  pixel data (0x0): 10 bytes of data (00 7C E0 03 1F 00 ...)\n")
            << format;

        const TemplateTXMP* sky = Texture(*opened.data, 1);
        ASSERT_NE(sky, nullptr) << format;
        if (hasSep)
            EXPECT_EQ(BlobBytesOf(sky->pixelData), FixtureBytes(sep.begin() + 0x10, sep.begin() + 0x22)) << format;
        else // no separate file is read for these variants, so its pixels stay zero bytes
            EXPECT_EQ(BlobBytesOf(sky->pixelData), FixtureBytes(18, 0)) << format;

        // Pixels past the end of the raw file are not read: the blob keeps its zero bytes.
        const TemplateTXMP* edge = Texture(*opened.data, 3);
        ASSERT_NE(edge, nullptr) << format;
        EXPECT_EQ(BlobBytesOf(edge->pixelData), FixtureBytes(16, 0)) << format;
    }
}

TEST(TemplateTXMP, PlayStation2TexturesViewTheirPaletteAndConvertToPC10)
{
    // A palette file of four palettes; entry e of palette p holds red e, green p, blue 9 and
    // alpha 200. TXMPglow uses palette 3 and keeps its 4 x 4 indexes and mipmaps (16 + 4 + 1
    // bytes) at 0x10 of the separate file; TXMPbad asks for palette 4.
    FixtureBytes palettes(4096);
    for (size_t p = 0; p < 4; ++p)
        for (size_t e = 0; e < 256; ++e) {
            // A palette is 256 entries of 4 bytes, so entry 16 of palette 3 stands at 3072 + 64 =
            // 3136.
            const size_t at = p * 1024 + e * 4;
            palettes[at] = static_cast<uint8_t>(e);
            palettes[at + 1] = static_cast<uint8_t>(p);
            palettes[at + 2] = 9;
            palettes[at + 3] = 200;
        }
    // Each index equals its position, so a converted pixel tells which index it came from.
    FixtureBytes indexes(21);
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = static_cast<uint8_t>(i);
    // The 21 bytes end at 0x25, well inside the 0x40 bytes of the file.
    const FixtureBytes sep = WithAt(FixtureBytes(0x40, 0), 0x10, indexes);

    GameDataFixture fixture;
    fixture.variant = kPS2;
    // Palette 4 would begin at byte 4096, just where the palette file ends, so this is the
    // smallest index that is out of bounds.
    fixture.instances = {
        {"TXMP", "TXMPglow", 0,
         TextureData(kPS2, {"", kHasMipmaps, 4, 4, 3, Code(TextureFormat::RGB888PS2), 0, 0, 0, 0x10})},
        {"TXMP", "TXMPbad", 0,
         TextureData(kPS2, {"", 0, 1, 1, 4, Code(TextureFormat::ARGB8888PS2), 0, 0, 0, 0x10})},
    };
    fixture.templates = {{kPS2Checksum, "TXMP", 2}};
    TempFolder temp;
    const std::string disc = temp.file("disc");
    WriteDiscFolder(disc, {DiscFile("level1_Final", "dat", fixture.build()), DiscFile("level1_Final", "raw", {0}),
                           DiscFile("level1_Final", "sep", sep), DiscFile("level1_palette", "pal", palettes)});
    WritePS2LevelSounds(joinPath(disc, "SOUNDS"), 1, {}, {}, {});
    const OpenedGameData opened = OpenPS2DiscFile(disc);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    // The bad palette index is reported but does not stop the load; the texture stays in the list
    // without a palette.
    EXPECT_EQ(opened.err, "Error: Palette data offset for instance \"TXMPbad\" is out of bounds.\n");

    // The raw and separate bytes are gone; the palette view still reads the file's palette bytes.
    EXPECT_TRUE(opened.data->rawBytes().empty());
    EXPECT_TRUE(opened.data->separateBytes().empty());
    TemplateTXMP& glow = *Texture(*opened.data, 0);
    EXPECT_EQ(glow.paletteIndex.value(), 3u);
    EXPECT_EQ(BlobBytesOf(glow.pixelData), indexes);
    ASSERT_EQ(glow.paletteData.value().size(), 1024u);
    // The address is compared, not just the content: the texture looks into the palette bytes that
    // the game data owns, so the game data must outlive any use of this view.
    EXPECT_EQ(glow.paletteData.value().data(), opened.data->paletteBytes().data() + 3072);
    EXPECT_EQ(ByteArray(glow.paletteData.value().begin(), glow.paletteData.value().end()),
              ByteArray(palettes.begin() + 3072, palettes.end()));

    const TemplateTXMP& bad = *Texture(*opened.data, 1);
    EXPECT_TRUE(bad.paletteData.value().empty());
    {
        CaptureStreams capture;
        // A missing palette gives an empty result and a message, not pixels made from the bare
        // indexes.
        EXPECT_TRUE(bad.getScaledRGBA(1).empty());
        EXPECT_EQ(capture.err(), "Error: Palette data missing or too small for instance \"TXMPbad\".\n");
    }

    // Level 0 index 8 reads entry 16 of palette 3.
    const ByteArray rgba = glow.getScaledRGBA(1);
    ASSERT_EQ(rgba.size(), 64u);
    // Pixel 8 starts at byte 32. Indexes 8 to 15 and 16 to 23 trade places in the palette order,
    // hence red 16. The palette's alpha of 200 is dropped because the format has no alpha, so the
    // pixel is opaque.
    EXPECT_EQ(ByteArray(rgba.begin() + 32, rgba.begin() + 36), (ByteArray{16, 3, 9, 255}));

    // To PC 1.0: 21 indexes become 21 "RGB888" pixels, blue, green, red and a zero byte each.
    CaptureStreams capture;
    // The conversion expands the indexes of all three levels, 16 + 4 + 1, not only those of the
    // first.
    ASSERT_TRUE(glow.convertToFormat(1));
    EXPECT_EQ(capture.err(), "");
    const ByteArray converted = BlobBytesOf(glow.pixelData);
    ASSERT_EQ(converted.size(), 84u);
    for (size_t i = 3; i < converted.size(); i += 4)
        EXPECT_EQ(converted[i], 0) << i;
    // The same pixel as above, now in the stored order: blue 9, green 3, red 16, and 0 where the
    // alpha would be.
    EXPECT_EQ(ByteArray(converted.begin() + 32, converted.begin() + 36), (ByteArray{9, 3, 16, 0}));
    // The 1 x 1 level's one index, 20, reads entry 12.
    EXPECT_EQ(ByteArray(converted.end() - 4, converted.end()), (ByteArray{9, 3, 12, 0}));
    EXPECT_EQ(glow.compressionFormat.value(), Code(TextureFormat::RGB888));
    EXPECT_EQ(glow.getRawDataSize(), 84u);
    // PC 1.0 has no separate file, so the offset 0x10 moves to the raw field and the separate one
    // is cleared.
    EXPECT_EQ(glow.rawOffset.value(), 0x10u);
    EXPECT_EQ(glow.sepOffset.value(), 0u);
    EXPECT_EQ(glow.paletteIndex.value(), 0u);
    EXPECT_TRUE(glow.paletteData.value().empty());
    // The pixels no longer need a palette, so the index, the view and this flag are reset
    // together.
    EXPECT_FALSE(glow.hasPaletteData);
    EXPECT_EQ(glow.targetFormatVersion, 1);

    // A second conversion to PC 1.0 does nothing more.
    ASSERT_TRUE(glow.convertToFormat(1));
    // The size is unchanged, so the 84 bytes were not taken for indexes and expanded once more.
    EXPECT_EQ(BlobBytesOf(glow.pixelData).size(), 84u);
    EXPECT_EQ(capture.err(), "");
}

TEST(TemplateTXMP, ConversionToPC10)
{
    struct Case {
        const char* label;
        int formatVersion, target;
        uint32_t code;
        uint16_t width, height;
        uint32_t flags;
        uint32_t rawOffset, sepOffset;
        ByteArray pixels;
        // This is the length of the palette view given to the texture. 1024 is a full palette,
        // 1023 is one byte short, and 0 gives none.
        size_t paletteSize;
        bool succeeds;
        uint32_t rawAfter, sepAfter, codeAfter;
        size_t pixelBytesAfter;
        std::string err;
    };
    const uint32_t rgb555 = Code(TextureFormat::RGB555);
    const uint32_t psAlpha = Code(TextureFormat::ARGB8888PS2);
    const ByteArray fourIndexes = {0, 1, 2, 3};
    // A 2 x 2 texture with mipmaps has 4 + 1 indexes. This list fits exactly, while the four above
    // fall one short.
    const ByteArray fiveIndexes = {0, 1, 2, 3, 4};
    // When the raw offset is 0, the separate offset takes its place; a raw offset that is already
    // set wins, as in the last case, where 0x30 stays and 0x10 is dropped. A refused conversion
    // leaves offsets, code and pixel count as they were, so the columns after it repeat the input.
    const Case cases[] = {
        {"PC 1.1 pixels in the separate file move to the raw file", 3, 1, rgb555, 1, 1, 0, 0, 0x1000, {1, 2}, 0,
         true, 0x1000, 0, rgb555, 2, ""},
        {"PC 1.1 pixels in the raw file keep their offset", 3, 1, rgb555, 1, 1, 0, 0x40, 0, {1, 2}, 0, true, 0x40, 0,
         rgb555, 2, ""},
        {"Mac beta 4 likewise", 2, 1, rgb555, 1, 1, 0, 0, 0x20, {1, 2}, 0, true, 0x20, 0, rgb555, 2, ""},
        {"to Windows alpha 6: nothing changes", 3, 0, rgb555, 1, 1, 0, 0, 0x1000, {1, 2}, 0, true, 0, 0x1000,
         rgb555, 2, ""},
        {"PC 1.0 to PC 1.0", 1, 1, rgb555, 1, 1, 0, 0x40, 0, {1, 2}, 0, true, 0x40, 0, rgb555, 2, ""},
        {"to the PlayStation 2", 3, 4, rgb555, 1, 1, 0, 0, 0x1000, {1, 2}, 0, false, 0, 0x1000, rgb555, 2,
         "Advisory: Texture conversion to PS2 format not supported at this time.\n"},
        {"to Mac beta 4", 3, 2, rgb555, 1, 1, 0, 0, 0x1000, {1, 2}, 0, false, 0, 0x1000, rgb555, 2,
         "Advisory: Texture conversion to Mac format not supported at this time.\n"},
        {"PC 1.0 to PC 1.1", 1, 3, rgb555, 1, 1, 0, 0x40, 0, {1, 2}, 0, false, 0x40, 0, rgb555, 2,
         "Advisory: Texture conversion to Mac format not supported at this time.\n"},
        {"a PlayStation 2 texture of another format", 4, 1, rgb555, 1, 1, 0, 0, 0x10, {1, 2}, 1024, false, 0, 0x10,
         rgb555, 2, "Error: Unsupported PS2 texture format for conversion on instance \"TXMPt\".\n"},
        {"a PlayStation 2 texture without pixels", 4, 1, psAlpha, 2, 2, 0, 0, 0x10, {}, 1024, false, 0, 0x10,
         psAlpha, 0, "Error: No pixel data found for PS2 texture instance \"TXMPt\".\n"},
        {"a PlayStation 2 texture without its palette", 4, 1, psAlpha, 2, 2, 0, 0, 0x10, fourIndexes, 1023, false, 0,
         0x10, psAlpha, 4, "Error: Palette data missing or too small for PS2 texture instance \"TXMPt\".\n"},
        {"a PlayStation 2 texture one index short of its mipmap", 4, 1, psAlpha, 2, 2, kHasMipmaps, 0, 0x10,
         fourIndexes, 1024, false, 0, 0x10, psAlpha, 4,
         "Error: Pixel data too small while converting PS2 texture instance \"TXMPt\".\n"},
        {"a PlayStation 2 texture with alpha becomes ARGB8888", 4, 1, psAlpha, 2, 2, kHasMipmaps, 0x30, 0x10,
         fiveIndexes, 1024, true, 0x30, 0, Code(TextureFormat::ARGB8888), 20, ""},
    };
    // The textures below only view these bytes, so the palette must outlive them.
    ByteArray palette(1024, 0);
    for (size_t e = 0; e < 256; ++e)
        palette[4 * e + 3] = 64; // alpha 64 widens to 128
    for (const Case& c : cases) {
        TemplateTXMP t("TXMPt", c.formatVersion);
        t.compressionFormat.value() = c.code;
        t.width.value() = c.width;
        t.height.value() = c.height;
        t.formatFlags.value() = c.flags;
        t.rawOffset.value() = c.rawOffset;
        t.sepOffset.value() = c.sepOffset;
        t.pixelData.assign(c.pixels);
        t.paletteData.value() = ByteView(palette).first(c.paletteSize);
        CaptureStreams capture;
        EXPECT_EQ(t.convertToFormat(c.target), c.succeeds) << c.label;
        EXPECT_EQ(capture.err(), c.err) << c.label;
        EXPECT_EQ(t.rawOffset.value(), c.rawAfter) << c.label;
        EXPECT_EQ(t.sepOffset.value(), c.sepAfter) << c.label;
        EXPECT_EQ(t.compressionFormat.value(), c.codeAfter) << c.label;
        EXPECT_EQ(BlobBytesOf(t.pixelData).size(), c.pixelBytesAfter) << c.label;
        // The version follows the target only when something was converted. Going from 3 to 0
        // succeeds but leaves 3, and a refused conversion also keeps the old version.
        EXPECT_EQ(t.targetFormatVersion, c.succeeds ? c.target == 0 ? c.formatVersion : c.target : c.formatVersion)
            << c.label;
    }
    // The converted alpha texture keeps each pixel's alpha: blue, green, red, alpha.
    TemplateTXMP t("TXMPt", 4);
    t.compressionFormat.value() = psAlpha;
    t.width.value() = 1;
    t.height.value() = 1;
    t.pixelData.assign({1});
    // Index 1 reads entry 1, which starts at byte 4 with red, green and blue. Byte 7 still holds
    // the alpha of 64 set above, which comes out as 128.
    palette[4] = 10;
    palette[5] = 20;
    palette[6] = 30;
    // The view is set after the entry is filled in, but it would see later changes to the palette
    // too, since it refers to the same bytes.
    t.paletteData.value() = palette;
    ASSERT_TRUE(t.convertToFormat(1));
    EXPECT_EQ(BlobBytesOf(t.pixelData), (ByteArray{30, 20, 10, 128}));
}
