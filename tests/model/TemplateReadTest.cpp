/*
 * Checks how a Template fills itself from raw bytes: readInstanceData takes main fields and a
 * fixed-width array from a packet, readRawData takes aux fields and a variable-width object list
 * from a pool. Two small subclasses override the build hooks and record what the base class passes
 * them, so a test can see the count after capping while CaptureStreams holds the exact messages.
 * Fields are registered by address in mainFields or auxFields and must therefore outlive the
 * reads. The last tests cover sample population, base defaults and link resolution, where the
 * fields are laid out before the links are resolved.
 */
#include "model/Template.h"
#include "support/CaptureStreams.h"
#include "support/Format.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// Stores the value lowest byte first, so 0x1201 becomes 01 12 00 00. The buffer grows with zero
// bytes when it is too short; bytes already there are overwritten.
void Put32(ByteArray& bytes, size_t at, uint32_t value)
{
    if (bytes.size() < at + 4)
        bytes.resize(at + 4);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A template with a fixed-width array of one-byte elements whose 32-bit count sits at offset 8.
struct ArrayTemplate : Template {
    // The quote inside the name lets the capping warning show that names are escaped when printed.
    ArrayTemplate() : Template("TEST", "arr\"ay", 1)
    {
        // Offset 8 is the first byte after the two header words. The count field is laid out there
        // too, so the same bytes give both the array size and the field's value.
        fixedArrayCountOffset = 8;
        mainFields.push_back(&count);
    }
    void buildFixedWidthArray(uint32_t n) override
    {
        built = n;
        // The vector gets its full size before any address is taken, because a later reallocation
        // would leave dangling pointers in mainFields.
        elements.resize(n, FieldU8("element", 10, Visibility::Shown, Export::Value, uint8_t{0}, uint8_t{0}));
        for (FieldU8& e : elements)
            mainFields.push_back(&e);
    }
    FieldU32 count{"count", 2, Visibility::Shown, Export::Value, 0u, 0u};
    std::vector<FieldU8> elements;
    // Starting at -1 tells a hook that was never called from one called with a count of 0.
    int64_t built = -1;
};

// A template with a variable-width object list at offset 4 of its raw data part, which starts
// at byte 16 of the pool.
struct ListTemplate : Template {
    // Added to the aux data offset of 16, this puts the first size word at byte 20 of the pool.
    ListTemplate() : Template("TEST", "list", 1) { variableArrayOffset = 4; }
    uint64_t getAuxDataOffset() override { return 16; }
    void buildVariableWidthArray(uint32_t n, uint32_t lastSize, ByteView pool) override
    {
        calls.push_back({n, lastSize, pool.size()});
    }
    struct Call { uint32_t count; uint32_t lastSize; size_t poolSize; };
    std::vector<Call> calls;
};

// A pool whose list (at 16 + 4) holds objects of the given sizes, then a 0 word.
ByteArray ListPool(const std::vector<uint32_t>& sizes, bool terminate = true)
{
    // The filler is not zero, so a walk that started too early would meet a huge size instead of
    // what looks like an empty list.
    ByteArray pool(20, 0xEE);
    size_t at = 20;
    for (uint32_t size : sizes) {
        Put32(pool, at, size);
        at += 4;
        // A size above 10000 gets its size word but no body, since the walk is expected to stop at
        // that word.
        pool.resize(at + (size <= 10000 ? size : 0), 0xAB);
        at = pool.size();
    }
    // Without the closing 0 the pool ends right after the last object, and the read of the next
    // size runs out of bounds.
    if (terminate)
        Put32(pool, at, 0);
    return pool;
}

} // namespace

TEST(TemplateRead, HeaderWordsBecomeIndexAndLevel)
{
    Template t("TEST", "plain", 3);
    FieldU16 extra("extra", 2, Visibility::Shown, Export::Value, uint16_t{0}, uint16_t{0});
    t.mainFields.push_back(&extra);
    ByteArray packet;
    // The index sits above the low byte: 0x1201 >> 8 is 0x12, which is 18.
    Put32(packet, 0, 0x1201);
    // This word is 5 << 25, which reads back as level 5.
    Put32(packet, 4, 0xA000000);
    // Two bytes at offset 8, low byte first, give 0x1234 and bring the main size to 8 + 2 = 10.
    packet.push_back(0x34);
    packet.push_back(0x12);
    CaptureStreams capture;
    t.readInstanceData(packet);
    EXPECT_EQ(t.index.value(), 18u);
    EXPECT_EQ(t.level.value(), 5u);
    EXPECT_EQ(extra.value(), 0x1234);
    EXPECT_EQ(t.getMainSize(), 10u);
    EXPECT_EQ(capture.err(), "");
}

TEST(TemplateRead, AFieldBeyondThePacketIsReportedAndKeepsItsValue)
{
    Template t("TEST", "short", 1);
    FieldU32 tail("tail", 2, Visibility::Shown, Export::Value, 77u, 0u);
    t.mainFields.push_back(&tail);
    // The tail needs bytes 8 to 11 but the packet ends after byte 9. Its starting value of 77
    // differs from the packet's zeros, so a partial read would show.
    ByteArray packet(10, 0);
    CaptureStreams capture;
    t.readInstanceData(packet);
    EXPECT_EQ(tail.value(), 77u);
    EXPECT_EQ(capture.err(), "Error: ReadNum (span type) had an out of bounds error.\n");
}

TEST(TemplateRead, FixedLengthTextStopsAtItsLength)
{
    Template t("TEST", "text", 1);
    FieldString name("name", 2, Visibility::Shown, Export::Value, std::string{}, std::string{}, 4);
    FieldU8 after("after", 3, Visibility::Shown, Export::Value, uint8_t{0}, uint8_t{0});
    t.mainFields.push_back(&name);
    t.mainFields.push_back(&after);
    ByteArray packet(8, 0);
    // The text begins at offset 8. With a length of 4 the name takes bytes 8 to 11, and the next
    // field starts at byte 12, which holds 'e'.
    for (char c : std::string("abcdefgh"))
        packet.push_back(static_cast<uint8_t>(c));
    t.readInstanceData(packet);
    EXPECT_EQ(name.value(), "abcd");
    EXPECT_EQ(after.value(), 'e');

    // A shorter text inside its length still ends at its zero byte.
    packet[10] = 0;
    t.readInstanceData(packet);
    EXPECT_EQ(name.value(), "ab");
}

TEST(TemplateRead, FixedWidthArrayCountIsCappedOnlyByTheSafetyLimit)
{
    // Elements past the packet's end are made all the same, and each fails to read.
    struct Case { uint32_t count; size_t packetSize; int64_t built; size_t readErrors; std::string warning; };
    // Elements start at byte 12, so a 32-byte packet has room for 20 of them: a count of 25 gives
    // 5 failed reads, and 300001, capped at 300000, gives 299980. A count of exactly 300000 passes
    // without a warning.
    const Case cases[] = {
        {3, 15, 3, 0, ""},
        {0, 12, 0, 0, ""},
        {25, 32, 25, 5, ""},
        {300000, 12, 300000, 300000, ""},
        {300001, 12 + 300001, 300000, 0,
         "Warning: Fixed-width variable array size of 300001 in instance \"arr\\\"ay\" (#1) exceeds the safety "
         "limit of 300000; capped at 300000.\n"},
        {300001, 32, 300000, 299980,
         "Warning: Fixed-width variable array size of 300001 in instance \"arr\\\"ay\" (#1) exceeds the safety "
         "limit of 300000; capped at 300000.\n"},
    };
    const std::string readError = "Error: ReadNum (span type) had an out of bounds error.\n";
    for (const Case& c : cases) {
        ArrayTemplate t;
        ByteArray packet(c.packetSize, 0);
        // Index 1 in the header is what the warning prints as "(#1)".
        Put32(packet, 0, 0x101);
        Put32(packet, 8, c.count);
        CaptureStreams capture;
        t.readInstanceData(packet);
        EXPECT_EQ(t.built, c.built) << c.count;
        // The cap applies to the number of elements built; the count field keeps the number found
        // in the packet.
        EXPECT_EQ(t.count.value(), c.count);
        std::string expected;
        for (size_t i = 0; i < c.readErrors; ++i)
            expected += readError;
        // The read errors come first because the capping warning is written after the elements
        // have been read.
        EXPECT_EQ(capture.err(), expected + c.warning) << c.count << " in " << c.packetSize;
    }
}

TEST(TemplateRead, FixedWidthCountOutsideThePacketCountsAsZero)
{
    ArrayTemplate t;
    ByteArray packet(10, 0);
    CaptureStreams capture;
    t.readInstanceData(packet);
    // The hook still runs, with 0, rather than being skipped.
    EXPECT_EQ(t.built, 0);
    // The count field covers the same missing bytes and fails as well, so the message is searched
    // for instead of compared with the whole output.
    EXPECT_NE(capture.err().find("Error: ReadNum (span type) had an out of bounds error.\n"), std::string::npos);
}

TEST(TemplateRead, SixteenBitCountReadsTwoBytes)
{
    ArrayTemplate t;
    // A 32-bit read of the word below would give 327682 and be capped at 300000, so a result of 2
    // proves the narrower read.
    t.fixedArrayCountBits = 16;
    ByteArray packet(16, 0);
    Put32(packet, 8, 0x00050002); // 16-bit count 2, then bytes that a 32-bit read would include
    CaptureStreams capture;
    t.readInstanceData(packet);
    EXPECT_EQ(t.built, 2);
}

TEST(TemplateRead, VariableWidthListWalk)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> sizes;
        bool terminate;
        uint32_t count;
        uint32_t lastSize;
        // Counts the sizes the walk collected, before the cap; count above is the number after it.
        size_t sizesKept;
        std::string err;
    };
    std::vector<uint32_t> differentLast(300, 8);
    differentLast.push_back(12);
    // In the oversized case the size words lie at 20, 32 and 48. The walk accepts 8 and 12, meets
    // 10001 and stops, so two objects remain and the last size is 12, not the rejected one.
    const Case cases[] = {
        {"empty list", {}, true, 0, 0, 0, ""},
        {"three objects", {8, 12, 4}, true, 3, 4, 3, ""},
        {"oversized third object", {8, 12, 10001}, true, 2, 12, 2,
         "Warning: Next object size of 10001 exceeds object size safety limit of 10000.\n"},
        {"list runs off the pool", {8, 12}, false, 2, 12, 2,
         "Error: ReadNum (span type) had an out of bounds error.\n"
         "Warning: Failure to read next object size in array.\n"},
        {"300 objects", std::vector<uint32_t>(300, 4), true, 300, 4, 300, ""},
        {"301 objects", std::vector<uint32_t>(301, 4), true, 300, 4, 301,
         "Warning: Variable-width variable array size of 301 in instance \"list\" exceeds the safety limit of "
         "300; capping at 300.\n"},
        {"350 objects", std::vector<uint32_t>(350, 4), true, 300, 4, 350,
         "Warning: Variable-width variable array size of 350 in instance \"list\" exceeds the safety limit of "
         "300; capping at 300.\n"},
        // The last size is that of the whole list, not of the last object built.
        {"301 objects, the last one larger", differentLast, true, 300, 12, 301,
         "Warning: Variable-width variable array size of 301 in instance \"list\" exceeds the safety limit of "
         "300; capping at 300.\n"},
        {"an oversized object past the cap", [] {
             // The walk does not stop at the cap of 300: it reaches the 311th size, rejects it,
             // and reports that before the capping of the 310 it kept.
             std::vector<uint32_t> sizes(310, 4);
             sizes.push_back(10001);
             return sizes;
         }(), true, 300, 4, 310,
         "Warning: Next object size of 10001 exceeds object size safety limit of 10000.\n"
         "Warning: Variable-width variable array size of 310 in instance \"list\" exceeds the safety limit of "
         "300; capping at 300.\n"},
    };
    for (const Case& c : cases) {
        ListTemplate t;
        ByteArray pool = ListPool(c.sizes, c.terminate);
        CaptureStreams capture;
        t.readRawData(pool);
        // Even an empty list leads to one call. The assertion also guards the indexing of calls[0]
        // below.
        ASSERT_EQ(t.calls.size(), 1u) << c.what;
        EXPECT_EQ(t.calls[0].count, c.count) << c.what;
        EXPECT_EQ(t.calls[0].lastSize, c.lastSize) << c.what;
        // The hook receives a view of the whole pool, not just the part where the list begins.
        EXPECT_EQ(t.calls[0].poolSize, pool.size()) << c.what;
        EXPECT_EQ(t.variableArraySizes.size(), c.sizesKept) << c.what;
        EXPECT_EQ(capture.err(), c.err) << c.what;
    }
}

TEST(TemplateRead, VariableWidthWalkGoesToTheEndOfAHugeList)
{
    // 100000 objects of 4 bytes: every size is kept and counted, and 300 objects are built.
    ListTemplate t;
    ByteArray pool = ListPool(std::vector<uint32_t>(100000, 4));
    CaptureStreams capture;
    t.readRawData(pool);
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0].count, 300u);
    EXPECT_EQ(t.variableArraySizes.size(), 100000u);
    EXPECT_EQ(capture.err(), "Warning: Variable-width variable array size of 100000 in instance \"list\" exceeds "
                             "the safety limit of 300; capping at 300.\n");
}

TEST(TemplateRead, FirstObjectSizeOutsideThePoolIsAnEmptyList)
{
    ListTemplate t;
    // The first size word would be at byte 20, past the end of this pool. Unlike a failure later
    // in the list, this gives the read error without the second warning.
    ByteArray pool(10, 0);
    CaptureStreams capture;
    t.readRawData(pool);
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0].count, 0u);
    EXPECT_EQ(capture.err(), "Error: ReadNum (span type) had an out of bounds error.\n");
}

TEST(TemplateRead, AuxFieldsAreReadAfterTheAuxDataOffset)
{
    // Records the order of the hooks around the aux read.
    struct AuxTemplate : Template {
        AuxTemplate() : Template("TEST", "aux", 2)
        {
            // The fields are registered out of order; their order numbers 0, 1 and 2 decide the
            // layout, so first is read before second.
            auxFields = {&second, &first, &label};
        }
        uint64_t getAuxDataOffset() override { return 6; }
        void sizeAuxFields() override { log += "size;"; }
        // Logging the value shows that this hook runs once the fields are filled: 0x0201 is 513,
        // while an earlier call would log 0.
        void finishRawData() override { log += txt::format("finish {};", first.value()); }
        FieldU16 first{"first", 0, Visibility::Shown, Export::Value, uint16_t{0}, uint16_t{0}};
        FieldU32 second{"second", 1, Visibility::Shown, Export::Value, 0u, 0u};
        FieldString label{"label", 2, Visibility::Shown, Export::Value, std::string{}, std::string{}, 3};
        std::string log;
    };
    AuxTemplate t;
    // After six skipped bytes come 2 for first, 4 for second and 3 for label. The final 'w' stays
    // unread.
    ByteArray pool = {9, 9, 9, 9, 9, 9, 0x01, 0x02, 0x10, 0x20, 0x30, 0x40, 'x', 'y', 'z', 'w'};
    t.readRawData(pool);
    EXPECT_EQ(t.first.value(), 0x0201);
    EXPECT_EQ(t.second.value(), 0x40302010u);
    EXPECT_EQ(t.label.value(), "xyz");
    // The size is 2 + 4 + 3 = 9 and leaves out the 6 bytes before the aux data.
    EXPECT_EQ(t.getRawDataSize(), 9u);
    EXPECT_EQ(t.log, "size;finish 513;");
    // The field has taken over the format version given to the template's constructor.
    EXPECT_EQ(t.first.getFormatVersion(), 2);
}

TEST(TemplateRead, PopulateSampleBuildsOneElementOfEachArray)
{
    ArrayTemplate withArray;
    withArray.populateSample();
    EXPECT_EQ(withArray.built, 1);

    ListTemplate withList;
    withList.populateSample();
    ASSERT_EQ(withList.calls.size(), 1u);
    EXPECT_EQ(withList.calls[0].count, 1u);
    EXPECT_EQ(withList.calls[0].lastSize, 0u);
    // A sample has no pool behind it, so a build hook must cope with an empty view even when the
    // count is 1.
    EXPECT_EQ(withList.calls[0].poolSize, 0u);

    Template plain("TEST", "plain", 3);
    plain.populateSample();
    EXPECT_EQ(plain.mainFields.size(), 2u);
    EXPECT_TRUE(plain.auxFields.empty());
}

TEST(TemplateRead, BaseDefaults)
{
    Template t("TXMP", "name", 4);
    EXPECT_EQ(t.targetFormatVersion, 4);
    EXPECT_FALSE(t.hasFixedWidthArray());
    EXPECT_FALSE(t.isRawDataInSep());
    EXPECT_TRUE(t.convertToFormat(1));
    t.mainSize = 12;
    t.auxSize = 30;
    EXPECT_EQ(t.getFixedSize(), 42u);
    EXPECT_EQ(t.indexForWriting().orderFor(1), -1);
    EXPECT_EQ(t.levelForWriting().name(), "level (for writing)");
}

TEST(TemplateRead, ResolveLinksCoversPresentMainAndAuxFields)
{
    Template t("TEST", "links", 1);
    FieldLink mainLink("main link", 2, Visibility::Shown, Export::Value, 0u, 0u, 0u);
    // This field has no place in the layout for variant 1, so resolving must pass it over.
    FieldLink absentLink("absent link", ordersAlpha6Only(3), Visibility::Shown, Export::Value, 0u, 0u, 0u);
    FieldLink auxLink("aux link", 0, Visibility::Shown, Export::Value, 0u, 0u, 0u);
    t.mainFields.insert(t.mainFields.end(), {&mainLink, &absentLink});
    t.auxFields.push_back(&auxLink);
    // The layout calls settle which fields are present, so they come before resolveLinks.
    t.layoutMainFields(1);
    t.layoutAuxFields(1);
    // A raw link carries the index above its low byte; resolving turns (42 << 8) | 1, or 10753,
    // into 42.
    mainLink.value() = (42u << 8) | 1;
    absentLink.value() = (7u << 8) | 1;
    auxLink.value() = (9u << 8) | 1;

    t.resolveLinks(InstanceNameLookup{}); // an empty lookup does nothing
    EXPECT_EQ(mainLink.value(), (42u << 8) | 1);

    std::vector<uint32_t> asked;
    t.resolveLinks([&](uint32_t i) {
        asked.push_back(i);
        return "target " + std::to_string(i);
    });
    EXPECT_EQ(mainLink.value(), 42u);
    EXPECT_EQ(mainLink.targetName(), "target 42");
    EXPECT_EQ(auxLink.value(), 9u);
    EXPECT_EQ(absentLink.value(), (7u << 8) | 1); // not in this variant, so not resolved
    // Main links are looked up before aux links, and 7 is never asked for.
    EXPECT_EQ(asked, (std::vector<uint32_t>{42, 9}));
}
