// BINA containers: the packet with the aux data's size and position, the pool they read from
// in each variant, the particle class blob, and the class the factory picks for each path.
#include "model/CreateFunctions.h"
#include "templates/TemplateBINA.h"
#include "templates/TemplateBINA_OBJC.h"
#include "templates/TemplateBINA_PAR3.h"

#include "fixtures/FixtureWriter.h"
#include "model/FactoryTables.h"
#include "model/TemplateFactory.h"
#include "support/CaptureStreams.h"
#include "model/TemplateCatchAll.h"
#include "fixtures/TemplateFields.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The whole 16-byte packet as readInstanceData takes it: two leading words, then the size and the
// position. The dump shows the first word as index 18 (0x1201 without its low byte is 0x12) and
// the second as level 5 (0xA000000 shifted right by 25 bits).
ByteArray Packet(uint32_t auxSize, uint32_t auxOffset)
{
    Bytes b;
    b.u32(0x1201).u32(0xA000000).u32(auxSize).u32(auxOffset);
    return b.data;
}

} // namespace

TEST(TemplateBINA, ThePacketGivesTheSizeAndPositionOfTheAuxData)
{
    auto t = createTemplateBINA("container", 1);
    EXPECT_EQ(t->tagPath, "BINA");
    EXPECT_TRUE(t->hasRawData);
    EXPECT_TRUE(t->certified);
    EXPECT_FALSE(t->hasLinks || t->hasPaletteData || t->hasSoundData);

    CaptureStreams capture;
    // The packet has to be read before the pool, since it holds the size and position of the aux
    // data.
    t->readInstanceData(Packet(0x400, 0x1234));
    // A sub-tag without a class of its own reads no aux data.
    t->readRawData(ByteArray(0x2000, 0xAB));
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(t->getMainSize(), 16u);
    // The packet claims 1024 bytes, but this size counts what the aux fields take up, and a bare
    // container has none.
    EXPECT_EQ(t->getRawDataSize(), 0u);
    EXPECT_EQ(t->getAuxDataOffset(), 0x1234u);
    EXPECT_TRUE(t->auxFields.empty());
    EXPECT_EQ(t->dumpFields(true, "", ""), "  index (0x0): 18\n"
                                           "  level (0x4): 5\n"
                                           "  aux data size (0x8): 1024 bytes\n"
                                           "  aux data offset (0xC): 0x1234\n");
}

TEST(TemplateBINA, TheAuxDataIsInTheSeparateFileFromPC11On)
{
    // Indexed by format number, where 0 is Windows alpha 6 and 3 is PC 1.1.
    const bool inSep[] = {false, false, false, true, true};
    for (int format = 0; format < 5; ++format) {
        EXPECT_EQ(createTemplateBINA("b", format)->isRawDataInSep(), inSep[format]) << format;
        EXPECT_EQ(createTemplateBINA_OBJC("o", format)->isRawDataInSep(), inSep[format]) << format;
        EXPECT_EQ(createTemplateBINA_PAR3("p", format)->isRawDataInSep(), inSep[format]) << format;
    }
}

TEST(TemplateBINA_PAR3, KeepsTheWholeAuxDataAsOneBlob)
{
    // `blob` is the expected blob size, which follows the packet even where the pool is too short;
    // `read` tells whether the blob must hold pool bytes or zeros.
    struct Case { const char* what; uint32_t size, offset; size_t poolSize; size_t blob; bool read; };
    const Case cases[] = {
        {"1024 bytes", 1024, 32, 2048, 1024, true},
        {"empty", 0, 32, 2048, 0, false},
        {"up to the end of the pool", 16, 2032, 2048, 16, true},
        // Beyond the end it is not read, without a message, and keeps its zero bytes.
        {"one byte beyond the pool", 17, 2032, 2048, 17, false},
        {"offset beyond the pool", 8, 4096, 2048, 8, false},
    };
    for (const Case& c : cases) {
        Bytes pool;
        // Zeros up to the aux data, then each byte holds the low byte of its own position. From
        // 2032 on that gives 0xF0 to 0xFF, none of them zero, so a blob of 17 zeros proves that
        // not even the part inside the pool was copied.
        pool.zeros(c.offset < c.poolSize ? c.offset : c.poolSize);
        while (pool.size() < c.poolSize)
            pool.u8(static_cast<uint8_t>(pool.size()));
        // The tag replaces the first four bytes of the aux data where it fits: at 2032 it ends at
        // 2036, while offset 4096 lies outside the 2048 bytes and gets none.
        if (c.offset + 4 <= c.poolSize)
            pool.putU32(c.offset, TagFromText("PAR3"));

        auto t = createTemplateBINA_PAR3("particle", 3);
        EXPECT_EQ(t->tagPath, "BINA/PAR3") << c.what;
        EXPECT_TRUE(t->hasRawData) << c.what;
        EXPECT_FALSE(t->certified) << c.what;
        CaptureStreams capture;
        t->readInstanceData(Packet(c.size, c.offset));
        t->readRawData(pool.data);
        EXPECT_EQ(capture.err(), "") << c.what;
        const ByteArray blob = BlobBytesOf(dynamic_cast<TemplateBINA_PAR3&>(*t).particleData);
        // Has to hold before the comparison below, which walks the pool for as many bytes as the
        // blob has: 16 bytes from 2032 end exactly at 2048, and a longer blob would run past the
        // end.
        ASSERT_EQ(blob.size(), c.blob) << c.what;
        EXPECT_EQ(t->getRawDataSize(), c.blob) << c.what;
        if (c.read)
            EXPECT_TRUE(std::equal(blob.begin(), blob.end(), pool.data.begin() + c.offset)) << c.what;
        else
            EXPECT_EQ(std::count(blob.begin(), blob.end(), 0), static_cast<std::ptrdiff_t>(c.blob)) << c.what;
    }
    // The sub-tag as stored in the file: 'P', 'A', 'R', '3' from the least significant byte up.
    Bytes pool;
    pool.tag("PAR3").u32(5);
    auto t = createTemplateBINA_PAR3("particle", 1);
    // Size 8 at offset 0 takes in the tag and the word after it: the tag stays part of the blob.
    t->readInstanceData(Packet(8, 0));
    t->readRawData(pool.data);
    EXPECT_EQ(BlobBytesOf(dynamic_cast<TemplateBINA_PAR3&>(*t).particleData), (ByteArray{'3', 'R', 'A', 'P', 5, 0, 0, 0}));
}

TEST(TemplateBINA_PAR3, AnAuxDataSizeAboveTheBlobLimitIsCapped)
{
    auto t = createTemplateBINA_PAR3("particle", 4);
    CaptureStreams capture;
    // One byte above the limit of 10000000. The pool has just 16 bytes, so the size the blob
    // settles on is checked, not its content.
    t->readInstanceData(Packet(10000001, 0));
    t->readRawData(ByteArray(16));
    EXPECT_NE(capture.err().find("Warning: "), std::string::npos);
    EXPECT_EQ(dynamic_cast<TemplateBINA_PAR3&>(*t).particleData.reservedSize(), 10000000u);
}

TEST(TemplateBINA, TheFactoryPicksTheMostSpecificBinaClass)
{
    // `tagPath` belongs to the class that was picked, so it is shorter than `path` where the
    // factory had to fall back.
    struct Case { const char* path; const char* tagPath; bool objc, par3, certified; };
    const Case cases[] = {
        {"BINA/OBJC", "BINA/OBJC", true, false, true},
        // TRIG and WEAP objects have no class: the plain list reads them.
        {"BINA/OBJC/TRIG", "BINA/OBJC", true, false, true},
        {"BINA/OBJC/WEAP", "BINA/OBJC", true, false, true},
        {"BINA/PAR3", "BINA/PAR3", false, true, false},
        // ONIE has no class: the container alone.
        {"BINA/ONIE", "BINA", false, false, true},
    };
    for (const Case& c : cases) {
        std::set<std::string> unsupported, checksum;
        CaptureStreams capture;
        std::unique_ptr<Template> t = CreateTemplateForTagPath(c.path, "b", 3, 0x15E11, unsupported, checksum);
        ASSERT_NE(t, nullptr) << c.path;
        EXPECT_EQ(capture.err(), "") << c.path;
        // A fallback must stay within the BINA family: BINA/ONIE gets the container, not the
        // catch-all.
        EXPECT_EQ(dynamic_cast<TemplateCatchAll*>(t.get()), nullptr) << c.path;
        ASSERT_NE(dynamic_cast<TemplateBINA*>(t.get()), nullptr) << c.path;
        EXPECT_EQ(t->tagPath, c.tagPath) << c.path;
        EXPECT_EQ(dynamic_cast<TemplateBINA_OBJC*>(t.get()) != nullptr, c.objc) << c.path;
        EXPECT_EQ(dynamic_cast<TemplateBINA_PAR3*>(t.get()) != nullptr, c.par3) << c.path;
        EXPECT_EQ(t->certified, c.certified) << c.path;
    }

    // The catalogue sees BINA and OBJC as certified, PAR3 as supported only.
    struct Row { int table; const char* tag; bool certified; };
    for (const Row& r : {Row{FactoryMain, "BINA", true}, Row{FactoryBINA, "OBJC", true}, Row{FactoryBINA, "PAR3", false}}) {
        const auto rows = GetFactoryTable(r.table);
        const FactoryEntry* entry = FindFactoryEntry(r.table, TagFromText(r.tag));
        ASSERT_NE(entry, nullptr) << r.tag;
        // The info is looked up by row number, which is the entry's distance from the start of its
        // table; the null check has to come before that subtraction.
        auto info = getFactoryEntryInfo(r.table, static_cast<size_t>(entry - rows.data()));
        ASSERT_TRUE(info) << r.tag;
        EXPECT_TRUE(info->hasTemplate) << r.tag;
        EXPECT_EQ(info->certified, r.certified) << r.tag;
    }
}
