// The ten fixed-width arrays: a short header that ends in a count, then that many elements of
// one size, the same record in every variant.
#include "model/FactoryTables.h"
#include "model/GameData.h"
#include "model/TemplateFactory.h"
#include "templates/TemplatePNTA.h"
#include "templates/TemplateTRIA.h"
#include "templates/TemplateTXCA.h"
#include "templates/TemplateVCRA.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "fixtures/TemplateFields.h"
#include "support/CaptureStreams.h"
#include "support/Format.h"
#include "templates/FieldBytes.h"
#include "templates/InstanceFileFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <typeindex>
#include <vector>

namespace {

// The text one failed numeric read writes to the error stream. The tests compare the whole
// captured stream, so it has to match to the last character, newline included, and is repeated
// once for each field that fails.
constexpr const char* kReadError = "Error: ReadNum (span type) had an out of bounds error.\n";

// One main field as the record should place it.
struct Place {
    std::string name;
    int32_t offset;
    int32_t order;
    bool exported;
    // Compared with typeid of the field itself, so it is the exact dynamic type, and a class
    // derived from it would not match.
    std::type_index type;
};

// A field of the element record: its offset in the element.
struct ElementPlace {
    // Ends in an open bracket; ExpectedPlaces adds the element number and the closing bracket, so
    // "index [" becomes "index [2]".
    std::string prefix;
    int32_t offset;
    bool exported;
    std::type_index type;
};

// One array's layout, with offsets counted from the start of the packet, its 8-byte instance
// header included. In every row the elements start where the count ends: 28 plus 4 bytes is 32, 30
// plus 2 is 32, and 60 plus 4 is 64 for PNTA.
struct ArrayCase {
    std::string tag;
    uint64_t countOffset;
    uint64_t countBits;
    bool hasLinks;
    std::vector<Place> header; // after "index" and "level"
    int32_t elementStart;
    int32_t elementSize;
    // Stated by hand because it does not follow from the header: IDXA's count has order 3 and its
    // elements start at 4, but TXCA's start at 5 after the same header shape, and PNTA's at 15
    // after a count of order 13.
    int32_t firstOrder;
    std::vector<ElementPlace> element;
    uint32_t trailingSize = 0; // TXCA's runtime bytes after the elements
};

// Padding after the 8-byte instance header, then the count, which ends at byte 32.
std::vector<Place> CountHeader(int32_t paddingSize, const std::string& countName, std::type_index countType)
{
    // The padding size and the count type have to be chosen together: 20 bytes put a 32-bit count
    // at 28, and 22 bytes put a 16-bit count at 30, so both end at 32.
    return {{"padding", 8, 2, false, typeid(FieldPadding)}, {countName, 8 + paddingSize, 3, true, countType}};
}

// An element made only of 4-byte floats with no gaps, one per prefix in the order given, so the
// third starts at byte 8 of the element.
std::vector<ElementPlace> Floats(const std::vector<std::string>& prefixes)
{
    std::vector<ElementPlace> element;
    for (size_t k = 0; k < prefixes.size(); ++k)
        element.push_back({prefixes[k], static_cast<int32_t>(4 * k), true, typeid(FieldF32)});
    return element;
}

std::vector<ArrayCase> Cases()
{
    std::vector<Place> pointHeader = {{"padding", 8, 2, false, typeid(FieldPadding)}};
    const char* bounds[] = {"minimum x coordinate",   "minimum y coordinate",   "minimum z coordinate",
                            "maximum x coordinate",   "maximum y coordinate",   "maximum z coordinate",
                            "x coordinate of center", "y coordinate of center", "z coordinate of center",
                            "distance from center to each point"};
    // The ten floats take offsets 20 to 56 and orders 3 to 12, which is why the padding before
    // them is 12 bytes long and the count after them sits at 60 with order 13.
    for (int32_t k = 0; k < 10; ++k)
        pointHeader.push_back({bounds[k], 20 + 4 * k, 3 + k, true, typeid(FieldF32)});
    pointHeader.push_back({"point count", 60, 13, true, typeid(FieldU32)});

    const std::type_index u16 = typeid(FieldU16), u32 = typeid(FieldU32), link = typeid(FieldLink),
                          code = typeid(FieldTypeCode8);
    // Each row follows the member order of ArrayCase, and only TXCA gives a trailing size. An
    // element's field sizes add up to its element size: for TRAC 2 + 2 + 4 + 4 = 12, with the link
    // at byte 8.
    return {
        {"IDXA", 28, 32, false, CountHeader(20, "index count", u32), 32, 4, 4, {{"index [", 0, true, u32}}},
        {"PNTA", 60, 32, false, pointHeader, 64, 12, 15,
         Floats({"x coordinate [", "y coordinate [", "z coordinate ["})},
        {"TXCA", 28, 32, false, CountHeader(20, "texture coord count", u32), 32, 8, 5,
         Floats({"u coordinate [", "v coordinate ["}), 480},
        {"VCRA", 28, 32, false, CountHeader(20, "vector count", u32), 32, 12, 5,
         Floats({"x coordinate [", "y coordinate [", "z coordinate ["})},
        {"TRAC", 30, 16, true,
         {{"padding", 8, 2, false, typeid(FieldPadding)},
          {"TRAC link", 24, 3, true, link},
          {"runtime field", 28, 4, false, u16},
          {"animation count", 30, 5, true, u16}},
         32, 12, 7,
         {{"animation weight [", 0, true, u16},
          {"animation runtime 1 [", 2, false, u16},
          {"animation runtime 2 [", 4, false, u32},
          {"TRAM link [", 8, true, link}}},
        {"TRGA", 30, 16, true, CountHeader(22, "body part count", u16), 32, 4, 4, {{"part geometry [", 0, true, link}}},
        {"TRIA", 30, 16, false, CountHeader(22, "part index count", u16), 32, 4, 4,
         {{"parent bone (unused) [", 0, true, code},
          {"child bone [", 1, true, code},
          {"sibling bone [", 2, true, code},
          {"unused bone [", 3, false, code}}},
        {"TRMA", 30, 16, true, CountHeader(22, "texture count", u16), 32, 4, 4, {{"texture [", 0, true, link}}},
        {"TRSC", 30, 16, true, CountHeader(22, "aiming screen count", u16), 32, 4, 4,
         {{"aiming screen [", 0, true, link}}},
        {"TRTA", 30, 16, false, CountHeader(22, "part offset count", u16), 32, 12, 4,
         Floats({"x offset [", "y offset [", "z offset ["})},
    };
}

// Every main field of a case with count elements, in record order.
std::vector<Place> ExpectedPlaces(const ArrayCase& c, uint32_t count)
{
    // These two fields fill the 8-byte instance header, which is why the padding in every case
    // starts at offset 8.
    std::vector<Place> places = {{"index", 0, 0, true, typeid(FieldU32)}, {"level", 4, 1, true, typeid(FieldU32)}};
    places.insert(places.end(), c.header.begin(), c.header.end());
    const auto m = static_cast<int32_t>(c.element.size());
    for (int32_t i = 0; i < static_cast<int32_t>(count); ++i)
        for (int32_t k = 0; k < m; ++k) {
            // Offsets grow by the element size and orders by the number of fields in an element.
            // For TRAC's link in element 1, the offset is 32 + 12 + 8 = 52 and the order is 7 + 4
            // + 3 = 14.
            const ElementPlace& e = c.element[k];
            places.push_back({e.prefix + std::to_string(i) + "]", c.elementStart + c.elementSize * i + e.offset,
                              c.firstOrder + m * i + k, e.exported, e.type});
        }
    // The order is a fixed large number, not the next free one, so these bytes stay behind the
    // elements: three TXCA elements use only orders 5 to 10. The offset does move with the count,
    // from 32 with no elements to 56 with three.
    if (c.trailingSize != 0)
        places.push_back({"runtime coords", c.elementStart + c.elementSize * static_cast<int32_t>(count), 1000000,
                          false, typeid(FieldPadding)});
    return places;
}

// Bytes that differ from their neighbours, with the count written in at its place.
ByteArray ArrayPacket(size_t size, uint64_t countOffset, uint64_t countBits, uint32_t count)
{
    ByteArray packet(size);
    // Steps of 37 modulo 256 repeat only after 256 bytes, so a field read from a slightly wrong
    // offset holds other bytes than expected. The first bytes are 11, 48 and 85.
    for (size_t i = 0; i < size; ++i)
        packet[i] = static_cast<uint8_t>(i * 37 + 11);
    // Least significant byte first, over the pattern: a 16-bit count of 3 becomes the bytes 3 and
    // 0. The caller has to pass a size that reaches past the count, since nothing here checks it.
    for (uint64_t b = 0; b < countBits / 8; ++b)
        packet[countOffset + b] = static_cast<uint8_t>(count >> (8 * b));
    return packet;
}

// Lets a float be written through the 32-bit integer writer without changing its bits.
uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }

// The number of elements an array made: the main fields named by the prefix of its first field.
size_t ElementCount(const Template& t, std::string_view firstPrefix)
{
    // Adding the bool counts the matches. The prefix needs its open bracket, or "index" would also
    // match the header's "index" and "index count", and it has to name one field of the element,
    // or each element would count more than once.
    size_t count = 0;
    for (const Field* field : t.mainFields)
        count += field->name().starts_with(firstPrefix);
    return count;
}

} // namespace

// Runs each case through the five formats against one list of expected places, so the test also
// holds that neither offsets nor orders depend on the format.
TEST(FixedWidthArrays, EachReadsItsHeaderAndElementsInEveryVariant)
{
    constexpr uint32_t count = 3;
    for (const ArrayCase& c : Cases()) {
        SCOPED_TRACE(c.tag);
        const std::vector<Place> expected = ExpectedPlaces(c, count);
        // The packet is exactly as long as the record, for example 32 + 36 = 68 bytes for TRAC and
        // 32 + 24 + 480 = 536 for TXCA. That leaves nothing unread and lets the main size be
        // compared with the same number.
        const auto size = static_cast<uint32_t>(c.elementStart + c.elementSize * count + c.trailingSize);
        for (int format = 0; format < 5; ++format) {
            SCOPED_TRACE(format);
            std::unique_ptr<Template> t = CreateByTag(c.tag, format);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->tagPath, c.tag);
            EXPECT_TRUE(t->certified);
            EXPECT_EQ(t->hasLinks, c.hasLinks);
            EXPECT_FALSE(t->hasRawData || t->hasPaletteData || t->hasSoundData);
            EXPECT_TRUE(t->hasFixedWidthArray());
            EXPECT_EQ(t->fixedArrayCountOffset, c.countOffset);
            EXPECT_EQ(t->fixedArrayCountBits, c.countBits);

            const ByteArray packet = ArrayPacket(size, c.countOffset, c.countBits, count);
            CaptureStreams capture;
            t->readInstanceData(packet);
            EXPECT_EQ(capture.err(), "");
            EXPECT_EQ(t->getMainSize(), size);
            // Has to stop the test on a mismatch, because the loop below indexes the main fields
            // by positions taken from the expected list.
            ASSERT_EQ(t->mainFields.size(), expected.size());
            for (size_t j = 0; j < expected.size(); ++j) {
                const Field& field = *t->mainFields[j];
                const Place& place = expected[j];
                EXPECT_EQ(field.name(), place.name);
                EXPECT_EQ(field.offsetFor(format), place.offset) << place.name;
                EXPECT_EQ(field.orderFor(format), place.order) << place.name;
                EXPECT_EQ(field.exportedFlag(), place.exported) << place.name;
                EXPECT_TRUE(field.visibleFlag()) << place.name;
                EXPECT_EQ(std::type_index(typeid(field)), place.type) << place.name;
                // Every field from the header on holds the bytes at its place.
                if (j >= 2) {
                    // The value is turned back into bytes, so one comparison serves numbers, links
                    // and padding alike, and the number of bytes compared comes from the field
                    // itself. The index and level are checked for their place only.
                    const ByteArray held = HeldBytes(field);
                    const auto at = static_cast<size_t>(place.offset);
                    // Guards the iterators in the next statement, which would otherwise run past
                    // the packet if a field held too much.
                    ASSERT_LE(at + held.size(), packet.size()) << place.name;
                    EXPECT_EQ(held, ByteArray(packet.begin() + at, packet.begin() + at + held.size())) << place.name;
                }
            }
        }
    }
}

// Covers the two ways to get a record other than from a filled packet: a sample built without any
// packet, and a packet whose count is zero.
TEST(FixedWidthArrays, ASampleHasOneElementAndAnEmptyArrayOnlyItsHeader)
{
    for (const ArrayCase& c : Cases()) {
        SCOPED_TRACE(c.tag);
        std::unique_ptr<Template> sample = CreateByTag(c.tag, 3);
        ASSERT_NE(sample, nullptr);
        sample->populateSample();
        // The sample has read no packet, so its fields are laid out for the format here before its
        // size is compared.
        sample->layoutMainFields(3);
        EXPECT_EQ(sample->mainFields.size(), ExpectedPlaces(c, 1).size());
        // One element after the header, so 64 + 12 = 76 bytes for PNTA and 32 + 8 + 480 = 520 for
        // TXCA, whose runtime bytes belong to a sample too.
        EXPECT_EQ(sample->getMainSize(), static_cast<uint32_t>(c.elementStart + c.elementSize) + c.trailingSize);

        std::unique_ptr<Template> empty = CreateByTag(c.tag, 1);
        // The header, and for TXCA its 480 runtime bytes, which are present even with no elements.
        const ByteArray packet = ArrayPacket(c.elementStart + c.trailingSize, c.countOffset, c.countBits, 0);
        CaptureStreams capture;
        empty->readInstanceData(packet);
        EXPECT_EQ(capture.err(), "");
        EXPECT_EQ(empty->mainFields.size(), ExpectedPlaces(c, 0).size());
        EXPECT_EQ(empty->getMainSize(), packet.size());
    }
}

TEST(FixedWidthArrays, TextureCoordinatesEndInTheirRuntimeBytesWhateverTheCount)
{
    struct Case {
        uint32_t count;
        size_t packetSize;
        int32_t runtimeOffset;
        bool runtimeBytesRead;
    };
    // Ten elements of 8 bytes end at 32 + 80 = 112. The last case stops the packet right there,
    // and the missing runtime bytes are expected to cause no error.
    const Case cases[] = {
        {0, 32 + 480, 32, true},
        {10, 112 + 480, 112, true},
        // A packet without the runtime bytes: the elements are read, the runtime bytes stay zero.
        {10, 112, 112, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packetSize);
        TemplateTXCA t("TXCAuvs", 1);
        const ByteArray packet = ArrayPacket(c.packetSize, 28, 32, c.count);
        CaptureStreams capture;
        t.readInstanceData(packet);
        EXPECT_EQ(capture.err(), "");
        EXPECT_EQ(ElementCount(t, "u coordinate ["), c.count);
        const auto& runtimeCoords = FieldAs<FieldPadding>(t, "runtime coords");
        EXPECT_EQ(t.mainFields.back(), &runtimeCoords);
        EXPECT_EQ(runtimeCoords.offsetFor(1), c.runtimeOffset);
        // The size includes the runtime bytes even when the packet lacks them, so the 112-byte
        // packet still gives a main size of 592.
        EXPECT_EQ(t.getMainSize(), static_cast<uint32_t>(c.runtimeOffset) + 480);
        const ByteArray expected = c.runtimeBytesRead ? ByteArray(packet.begin() + c.runtimeOffset, packet.end())
                                                      : ByteArray(480, 0);
        EXPECT_EQ(runtimeCoords.value(), expected);
    }
}

TEST(FixedWidthArrays, AVectorCountIsReadWithItsFull32Bits)
{
    // Does not fit in 16 bits: reading only the low half of the count would give 70000 - 65536 =
    // 4464 elements.
    constexpr uint32_t count = 70000;
    Bytes packet;
    packet.u32(0).u32(0).zeros(20).u32(count);
    // The x value is the element's own number, so the last element shows that no element was
    // skipped or read twice. Whole numbers of this size are exact in a float, which allows the
    // equality checks below.
    for (uint32_t i = 0; i < count; ++i)
        packet.u32(FloatBits(static_cast<float>(i))).u32(FloatBits(0.5f)).u32(FloatBits(-1.0f));
    TemplateVCRA t("VCRAnormals", 3);
    CaptureStreams capture;
    t.readInstanceData(packet.data);
    EXPECT_EQ(capture.err(), "");
    ASSERT_EQ(ElementCount(t, "x coordinate ["), count);
    const auto& last = FieldAs<FieldF32>(t, "x coordinate [69999]");
    EXPECT_EQ(last.value(), 69999.0f);
    // This is 32 + 12 * 69999 = 840020.
    EXPECT_EQ(last.offsetFor(3), static_cast<int32_t>(32 + 12 * (count - 1)));
    EXPECT_EQ(FieldAs<FieldF32>(t, "z coordinate [69999]").value(), -1.0f);
}

TEST(FixedWidthArrays, PointArrayKeepsDeadSpaceAfterThePoints)
{
    // Five points end at byte 124; dead space is what lies past the next 32-byte boundary.
    const std::string advisory = "Advisory: Calculated dead space after PNTA exceeds safety limit; capping to 2000.\n";
    // Follows the advisory because two limits apply in turn: the first cuts the dead space to 2000
    // bytes, the second cuts the field that holds it to 1000.
    const std::string paddingWarning =
        "Warning: FieldPadding::setFixedSize() was asked to allocate 2000 bytes of space. Capping to 1000.\n";
    struct Case {
        size_t packetSize;
        uint32_t deadSpace; // 0 = none
        std::string err;
    };
    // Dead space is measured from 128, the boundary after 124: a 160-byte packet has 32 bytes and
    // a 3200-byte one has 3072, which is over both limits. In the 96-byte packet only 8 of the 15
    // coordinates fit after byte 64, so 7 reads fail.
    const Case cases[] = {
        {128, 0, ""},
        {160, 32, ""},
        {3200, 1000, advisory + paddingWarning},
        // The packet ends inside the points: the fields past it fail to read, no dead space.
        {96, 0, std::string(kReadError) + kReadError + kReadError + kReadError + kReadError + kReadError + kReadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packetSize);
        TemplatePNTA t("PNTApoints", 1);
        const ByteArray packet = ArrayPacket(c.packetSize, 60, 32, 5);
        CaptureStreams capture;
        t.readInstanceData(packet);
        EXPECT_EQ(capture.err(), c.err);
        EXPECT_EQ(ElementCount(t, "x coordinate ["), 5u);
        const Field* deadSpace = FindField(t, "dead space");
        EXPECT_EQ(deadSpace != nullptr, c.deadSpace != 0);
        // The size comes from the fields made, not from the packet: it is 124 for the 96-byte
        // packet, which is shorter, and also for the 128-byte one, whose last four bytes belong to
        // no field.
        EXPECT_EQ(t.getMainSize(), 124 + c.deadSpace);
        if (!deadSpace)
            continue;
        EXPECT_EQ(t.mainFields.back(), deadSpace);
        const auto& padding = FieldAs<FieldPadding>(t, "dead space");
        // The field starts right after the points, although its length was measured from 128. With
        // a 160-byte packet it therefore holds bytes 124 to 155 and not the last four.
        EXPECT_EQ(padding.offsetFor(1), 124);
        EXPECT_EQ(padding.value(), ByteArray(packet.begin() + 124, packet.begin() + 124 + c.deadSpace));
        EXPECT_FALSE(padding.exportedFlag());
        EXPECT_TRUE(padding.visibleFlag());
    }
}

// Without points the record ends at 64, which is itself a 32-byte boundary, so here the field's
// start and the point its length is measured from are the same and the 32 bytes reach exactly to
// the packet's end at 96.
TEST(FixedWidthArrays, PointArrayWithoutPointsMeasuresDeadSpaceFromItsCount)
{
    TemplatePNTA t("PNTAempty", 0);
    const ByteArray packet = ArrayPacket(96, 60, 32, 0);
    CaptureStreams capture;
    t.readInstanceData(packet);
    EXPECT_EQ(capture.err(), "");
    const auto& deadSpace = FieldAs<FieldPadding>(t, "dead space");
    ASSERT_EQ(t.mainFields.back(), &deadSpace);
    EXPECT_EQ(deadSpace.offsetFor(0), 64);
    EXPECT_EQ(deadSpace.fixedSize(), 32u);
    EXPECT_EQ(t.getMainSize(), 96u);
}

TEST(FixedWidthArrays, HierarchyBytesAreBodyPartCodes)
{
    Bytes packet;
    // The 8-byte header, 22 bytes of padding and the 16-bit count come to 32 bytes, then follow
    // two elements of four codes each.
    packet.u32(0).u32(0).zeros(22).u16(2).u8(0).u8(10).u8(18).u8(19).u8(1).u8(9).u8(255).u8(0);
    TemplateTRIA t("TRIAbody", 1);
    CaptureStreams capture;
    t.readInstanceData(packet.data);
    ASSERT_EQ(ElementCount(t, "parent bone (unused) ["), 2u);
    struct Case {
        std::string field;
        int32_t id;
        std::string text;
    };
    // The codes sit on both sides of the table's end: 18 is the last id, 19 the first one past it,
    // and 255, stored in the second element's sibling bone, the largest a byte can hold.
    const Case cases[] = {
        {"parent bone (unused) [0]", 0, "pelvis/none"},
        {"child bone [0]", 10, "head"},
        {"sibling bone [0]", 18, "right hand"},
        // A code past the table matches no id and shows as id 0.
        {"unused bone [0]", 0, "pelvis/none"},
        {"parent bone (unused) [1]", 1, "left thigh"},
        {"child bone [1]", 9, "neck"},
        {"sibling bone [1]", 0, "pelvis/none"},
    };
    for (const Case& c : cases) {
        const auto& field = FieldAs<FieldTypeCode8>(t, c.field);
        EXPECT_EQ(field.typeId(), c.id) << c.field;
        EXPECT_EQ(field.toString(), c.text) << c.field;
    }
    // The four fields of every element, in every instance, share one table of the body parts.
    const IdNameMap* boneNames = FieldAs<FieldTypeCode8>(t, "parent bone (unused) [0]").typeNames();
    ASSERT_NE(boneNames, nullptr);
    TemplateTRIA other("TRIAother", 3);
    // Makes one element without reading a packet, so the second instance has code fields to
    // compare.
    other.buildFixedWidthArray(1);
    for (const Template* instance : {static_cast<const Template*>(&t), static_cast<const Template*>(&other)})
        for (const Field* field : instance->mainFields) {
            if (const auto* code = dynamic_cast<const FieldTypeCode8*>(field)) {
                // Compares the addresses, not the contents, so an equal copy of the table would
                // fail.
                EXPECT_EQ(code->typeNames(), boneNames) << field->name();
            }
        }
    EXPECT_EQ(boneNames->size(), 19u);
    EXPECT_EQ(boneNames->at(14), "left hand");
}

TEST(FixedWidthArrays, LoadFromALevelFileWithTheirLinksResolved)
{
    Bytes collection;
    // Fixture data leaves out the 8-byte instance header, so 16 zero bytes bring the link to
    // offset 24, the runtime field to 28 and the count of 2 to 30. The link's number is a position
    // in the instance list below.
    collection.zeros(16).link(0).u16(238).u16(2);
    collection.u16(3).u16(17).u32(34).link(2);
    collection.u16(1).u16(51).u32(68).link(3);
    Bytes points; // two points, and 32 bytes of dead space past the boundary at 96
    points.zeros(12);
    for (float bound : {-1.0f, -2.0f, -3.0f, 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 3.75f})
        points.u32(FloatBits(bound));
    points.u32(2);
    points.u32(FloatBits(1.0f)).u32(FloatBits(2.0f)).u32(FloatBits(3.0f));
    points.u32(FloatBits(-1.0f)).u32(FloatBits(-2.0f)).u32(FloatBits(-3.0f));
    // Two points end at 64 + 24 = 88. Eight bytes reach the boundary at 96 and 32 more are the
    // dead space, which makes a packet of 128 bytes.
    points.zeros(96 - 88 + 32);
    // Subtracts the header because the position counts from the start of the fixture data.
    points.putU32(88 - 8, 0xDEADBEEF); // the first dead-space word, right after the points

    GameDataFixture fixture;
    fixture.variant = kPC10;
    // The order matters: the collection's links name TRACbase as 0, TRAMidle as 2 and TRAMrun as
    // 3, and the checks below fetch the collection as instance 1 and the point array as instance
    // 4.
    fixture.instances = {
        {"TRAC", "TRACbase", 0, Bytes().zeros(24).data},
        {"TRAC", "TRACkonoko", 0, collection.data},
        // Animations of no frames: a whole record of zeros and no raw data.
        {"TRAM", "TRAMidle", 0, Bytes().zeros(392 - 8).data},
        {"TRAM", "TRAMrun", 0, Bytes().zeros(392 - 8).data},
        {"PNTA", "PNTAbox", 0, points.data},
    };
    fixture.templates = {{0xF26E9FB2F, "TRAC", 2}, {0x37676C, "PNTA", 1}};
    TempFolder temp;
    temp.write("level1.raw", FixtureBytes{0});
    const OpenedGameData opened = OpenGameData(temp.write("level1.dat", fixture.build()), 9);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    EXPECT_EQ(opened.err, "");
    const auto& instances = opened.data->instances();

    EXPECT_EQ(instances[1]->dumpFields(true, "", ""),
              "  index (0x0): 1\n"
              "  level (0x4): 0\n"
              "  padding (0x8): 0x00000000000000000000...\n"
              "  TRAC link (0x18): index #0 (TRACbase)\n"
              "  runtime field (0x1C): 238\n"
              "  animation count (0x1E): 2\n"
              "  animation weight [0] (0x20): 3\n"
              "  animation runtime 1 [0] (0x22): 17\n"
              "  animation runtime 2 [0] (0x24): 34\n"
              "  TRAM link [0] (0x28): index #2 (TRAMidle)\n"
              "  animation weight [1] (0x2C): 1\n"
              "  animation runtime 1 [1] (0x2E): 51\n"
              "  animation runtime 2 [1] (0x30): 68\n"
              "  TRAM link [1] (0x34): index #3 (TRAMrun)\n");
    // TRACbase is all zeros, and a stored link of zero means no target. It differs from a link to
    // instance 0, which the collection above shows as index #0.
    EXPECT_EQ(instances[0]->dumpFields(false, "TRAC link", ""), "  TRAC link: unused\n");

    const auto* box = dynamic_cast<const TemplatePNTA*>(instances[4].get());
    ASSERT_NE(box, nullptr);
    // This is 88 + 32, eight less than the packet, because the dead space starts at 88 but is
    // measured from 96.
    EXPECT_EQ(box->getMainSize(), 120u);
    // The dash in a filter stands for any text: here names that end in "of center", below those
    // that start with "distance", then those of element 1.
    EXPECT_EQ(box->dumpFields(true, "-of center", ""),
              "  x coordinate of center (0x2C): 0.00000\n"
              "  y coordinate of center (0x30): 0.00000\n"
              "  z coordinate of center (0x34): 0.00000\n");
    EXPECT_EQ(box->dumpFields(true, "distance-", ""), "  distance from center to each point (0x38): 3.75000\n");
    EXPECT_EQ(box->dumpFields(true, "- [1]", ""),
              "  x coordinate [1] (0x4C): -1.00000\n"
              "  y coordinate [1] (0x50): -2.00000\n"
              "  z coordinate [1] (0x54): -3.00000\n");
    // The bytes print in packet order, so the word written least significant byte first reads
    // backwards.
    EXPECT_EQ(box->dumpFields(true, "dead space", ""), "  dead space (0x58): 0xEFBEADDE000000000000...\n");
}

TEST(FixedWidthArrays, AnArrayAtItsCapLoadsFromASmallFile)
{
    // A 64-byte packet whose count is 300001: the file is tiny, yet its load budget makes room
    // for the 300000 elements; all but the first bytes' fields fail to read, and one warning
    // names the count. A second such array in the same file ends the load at the budget.
    struct Case {
        const char* tag;
        size_t countAt; // after the 8-byte instance header
        size_t fieldsPerElement;
        // The 64-byte packet leaves 32 bytes after the header, enough for eight 4-byte values:
        // 300000 - 8 = 299992 for IDXA and 3 * 300000 - 8 = 899992 for VCRA. The case with two
        // instances has no more, as the second array is not read.
        size_t readErrors;
        int instances;
        int loadStage;
        const char* lastField; // the last element's last field
        const char* lastLine;  // and its line, with its default value
    };
    const Case cases[] = {
        {"IDXA", 20, 1, 299992, 1, 8, "index [299999]", "  index [299999]: 0\n"},
        {"VCRA", 20, 3, 899992, 1, 8, "z coordinate [299999]", "  z coordinate [299999]: 0.00000\n"},
        {"VCRA", 20, 3, 899992, 2, 7, "", ""},
    };
    for (const Case& c : cases) {
        GameDataFixture fixture;
        fixture.variant = kPC10;
        for (int i = 0; i < c.instances; ++i) {
            Bytes data;
            // One more than the cap, the smallest count that brings the warning.
            data.zeros(56).putU32(c.countAt, 300001);
            fixture.instances.push_back({c.tag, std::string(c.tag) + "big" + std::to_string(i), 0, data.data});
        }
        TempFolder temp;
        const OpenedGameData opened = LoadInstanceFile(temp, fixture);
        EXPECT_EQ(opened.data->loadStage(), c.loadStage) << c.tag;
        std::string expected;
        // The order of the expected text matters: the failed reads of the first array come before
        // its cap warning, and the budget error for the second array comes last.
        for (size_t i = 0; i < c.readErrors; ++i)
            expected += kReadError;
        expected += txt::format("Warning: Fixed-width variable array size of 300001 in instance \"{}big0\" (#0) "
                                "exceeds the safety limit of 300000; capped at 300000.\n",
                                c.tag);
        if (c.instances > 1)
            expected += txt::format("Error: Instance \"{}big1\" holds data that, with the data of the instances "
                                    "before it, is far more than the file and its companion files hold.\n",
                                    c.tag);
        EXPECT_EQ(opened.err, expected) << c.tag << " x " << c.instances;
        // The load that ends at the budget stops at stage 7, and its fields are not looked at.
        if (c.loadStage == 8) {
            const Template& array = *opened.data->instances()[0];
            // The four are index, level, padding and count.
            EXPECT_EQ(array.mainFields.size(), 4 + 300000 * c.fieldsPerElement) << c.tag;
            EXPECT_EQ(array.mainFields.back()->name(), c.lastField) << c.tag;
            EXPECT_EQ(array.dumpFields(false, c.lastField, ""), c.lastLine) << c.tag;
        }
    }
}

TEST(FixedWidthArrays, ElementsPastThePacketAreMadeAndFailToReadOneByOne)
{
    // An index array that claims 1000 indexes and holds two, and a geometry array that claims
    // 40000 parts and holds one: every element is made, and each one past the packet's end
    // fails to read with its own error and keeps its default. Neither count passes the cap.
    GameDataFixture fixture;
    fixture.variant = kPS2;
    // The first array lacks 1000 - 2 = 998 indexes and the second 40000 - 1 = 39999 links. A count
    // of 40000 is also above 32767, so it has to be read as unsigned.
    fixture.instances = {
        {"IDXA", "IDXAstrips", 0, Bytes().zeros(20).u32(1000).u32(7).u32(9).data},
        {"TRGA", "TRGAparts", 0, Bytes().zeros(22).u16(40000).link(0).data},
    };
    TempFolder temp;
    const OpenedGameData opened = LoadInstanceFile(temp, fixture);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    std::string expected;
    for (int i = 0; i < 998 + 39999; ++i)
        expected += kReadError;
    EXPECT_EQ(opened.err, expected);

    const Template& strips = *opened.data->instances()[0];
    const Template& parts = *opened.data->instances()[1];
    EXPECT_EQ(strips.mainFields.size(), 4u + 1000u);
    EXPECT_EQ(parts.mainFields.size(), 4u + 40000u);
    // Holds references, so the rows point at the loaded instances themselves. They cover the last
    // element read, the first one past the packet and the last one made; a link that was never
    // read shows as unused.
    const struct {
        const Template& instance;
        const char* field;
        const char* line;
    } values[] = {
        {strips, "index [0]", "  index [0]: 7\n"},
        {strips, "index [1]", "  index [1]: 9\n"},
        {strips, "index [2]", "  index [2]: 0\n"},
        {strips, "index [999]", "  index [999]: 0\n"},
        {parts, "part geometry [0]", "  part geometry [0]: index #0 (IDXAstrips)\n"},
        {parts, "part geometry [39999]", "  part geometry [39999]: unused\n"},
    };
    for (const auto& v : values)
        EXPECT_EQ(v.instance.dumpFields(false, v.field, ""), v.line);
}
