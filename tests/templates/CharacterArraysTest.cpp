// The three small records a character class links to: its variant (ONCV), its particles (ONCP)
// and its impacts (ONIA), the last two fixed-width arrays behind one 32-byte header.
#include "model/GameData.h"
#include "templates/TemplateONCP.h"
#include "templates/TemplateONCV.h"
#include "templates/TemplateONIA.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "fixtures/TemplateFields.h"
#include "support/CaptureStreams.h"
#include "templates/FieldBytes.h"
#include "templates/InstanceFileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace {

// The error output expected for one failed field read. A text field that starts past the packet's
// end gives the same line as a number, so the expected output is this string repeated once per
// failing field.
constexpr const char* kReadError = "Error: ReadNum (span type) had an out of bounds error.\n";

// One main field as the record of a variant should place it; offset -1 = absent there.
struct Place {
    std::string name;
    int32_t offset;
    int32_t order;
    bool exported;
    // Compared with the dynamic type of the field, so a field of a class derived from the expected
    // one does not pass.
    std::type_index type;
    uint32_t size;
};

// A field of an element: its offset in the retail element, -1 where Windows alpha 6 lacks it.
struct ElementPlace {
    std::string prefix;
    // The same offset serves both element sizes. That works because the one field alpha 6 lacks,
    // the particle class offset at 84, is the last of its element.
    int32_t offset;
    std::type_index type;
    uint32_t size;
    bool retailOnly = false;
};

// The expected layout of one record, written out by hand so that the tests do not take it from the
// template they check. ExpectedPlaces expands it for a format and an element count.
struct RecordCase {
    std::string tag;
    bool hasLinks;
    bool isArray;
    std::vector<Place> header; // after "index" and "level"; offsets of the retail record
    std::vector<ElementPlace> element;
    // The distance from one element to the next. Both sizes are 0 for ONCV, whose empty element
    // list makes any count give no element fields.
    int32_t retailElementSize;
    int32_t alpha6ElementSize;
};

const std::type_index kString = typeid(FieldString), kPadding = typeid(FieldPadding), kU16 = typeid(FieldU16),
                      kU32 = typeid(FieldU32);

// The expected fields between "index"/"level" and the elements. They fill bytes 8 to 31 (16 + 1 +
// 3 + 4), so the first element starts at 32. Not to be confused with the overload below, which
// builds the bytes themselves.
std::vector<Place> LookupHeader(const std::string& foundName, const std::string& countName)
{
    return {{"padding 1", 8, 2, false, kPadding, 16},
            {foundName, 24, 3, true, typeid(FieldBool), 1},
            {"padding 2", 25, 4, false, kPadding, 3},
            {countName, 28, 5, true, kU32, 4}};
}

std::vector<RecordCase> Cases()
{
    return {
        {"ONCV",
         true,
         false,
         {{"parent", 8, 2, true, typeid(FieldLink), 4},
          {"standard pool name", 12, 3, true, kString, 32},
          {"hard pool name", 44, 4, true, kString, 32}},
         {},
         0,
         0},
        {"ONCP",
         false,
         true,
         LookupHeader("particle classes found (runtime)", "particle count"),
         {{"particle name [", 0, kString, 16},
          {"particle class name [", 16, kString, 64},
          {"body part [", 80, kU16, 2},
          {"particle padding [", 82, kPadding, 2},
          {"particle class offset (runtime) [", 84, typeid(FieldOffset), 4, true}},
         88,
         84},
        {"ONIA",
         false,
         true,
         LookupHeader("indices found (runtime)", "impact count"),
         {{"impact name [", 0, kString, 16},
          {"impact type name [", 16, kString, 128},
          {"impact modifier [", 144, kString, 16},
          {"impact type (runtime) [", 160, kU16, 2},
          {"modifier type (runtime) [", 162, kU16, 2}},
         164,
         164},
    };
}

// Every main field of a case in a variant with count elements, present ones in record order.
std::vector<Place> ExpectedPlaces(const RecordCase& c, int format, uint32_t count)
{
    // Format 0 is the Windows alpha 6 layout; all other formats share the retail one.
    const bool alpha6 = format == 0;
    std::vector<Place> places = {{"index", 0, 0, true, kU32, 4}, {"level", 4, 1, true, kU32, 4}};
    std::vector<Place> absent;
    for (const Place& place : c.header)
        if (alpha6 && place.name == "hard pool name")
            absent.push_back({place.name, -1, -1, place.exported, place.type, place.size});
        else
            places.push_back(place);
    const int32_t elementSize = alpha6 ? c.alpha6ElementSize : c.retailElementSize;
    // m also counts a field alpha 6 lacks, so order numbers do not close up. For alpha 6 ONCP,
    // element 0 has orders 7 to 10 and element 1 begins at 12, not 11.
    const auto m = static_cast<int32_t>(c.element.size());
    for (int32_t i = 0; i < static_cast<int32_t>(count); ++i)
        for (int32_t k = 0; k < m; ++k) {
            const ElementPlace& e = c.element[k];
            // Header orders end at 5 and element orders start at 7. In retail ONCP, the class
            // offset of element 1 lies at 32 + 88 + 84 = 204 with order 7 + 5 + 4 = 16; in alpha 6
            // the padding of element 1 lies at 32 + 84 + 82 = 198.
            Place place{e.prefix + std::to_string(i) + "]", 32 + elementSize * i + e.offset, 7 + m * i + k, true,
                        e.type, e.size};
            if (alpha6 && e.retailOnly) {
                place.offset = place.order = -1;
                absent.push_back(place);
            } else {
                places.push_back(place);
            }
        }
    // The layout puts the fields a variant lacks after all the others, in declaration order.
    places.insert(places.end(), absent.begin(), absent.end());
    // With absent fields moved to the end, a position in this list equals the position in
    // mainFields but not the order number. Alpha 6 ONCP with three elements ends in its three
    // class offsets.
    return places;
}

// Bytes that differ from their neighbours and hold no zero, with the count written at 28.
ByteArray RecordPacket(size_t size, const RecordCase& c, uint32_t count)
{
    ByteArray packet(size);
    // The bytes are capital letters: A, H, O and so on. As 7 and 26 share no factor, a letter
    // comes back only after 26 bytes, so a field read a few bytes off shows up. Having no zero, a
    // text fills its whole field.
    for (size_t i = 0; i < size; ++i)
        packet[i] = static_cast<uint8_t>('A' + (i * 7) % 26);
    // The count is stored low byte first, so 3 becomes 3, 0, 0, 0. The packet needs at least 32
    // bytes for it. ONCV has no count there: byte 28 lies inside its standard pool name and keeps
    // its letters.
    if (c.isArray)
        for (size_t b = 0; b < 4; ++b)
            packet[28 + b] = static_cast<uint8_t>(count >> (8 * b));
    return packet;
}

// A text in a field of a fixed length, filled up with zero bytes.
Bytes& Text(Bytes& out, std::string_view text, size_t length)
{
    // The text may be as long as the field but not longer, because the unsigned difference would
    // wrap round to a huge number of zero bytes. Returning the stream lets the next field be
    // chained on.
    return out.chars(text).zeros(length - text.size());
}

// The header of a particle or impact array after "index" and "level".
Bytes LookupHeader(bool found, uint32_t count)
{
    // These 24 bytes follow the 8 of "index" and "level", which puts the count at 8 + 20 = 28. The
    // count is written as given, whatever number of elements is appended later, so a test can
    // claim more than it stores.
    Bytes header;
    header.zeros(16).u8(found ? 1 : 0).zeros(3).u32(count);
    return header;
}

// Appends one element of the retail record: 16 + 64 + 2 + 2 + 4 = 88 bytes. An alpha 6 element
// would end before the class offset.
Bytes& Particle(Bytes& out, std::string_view name, std::string_view className, uint16_t bodyPart,
                uint16_t padding, uint32_t classOffset)
{
    Text(out, name, 16);
    return Text(out, className, 64).u16(bodyPart).u16(padding).u32(classOffset);
}

// Appends one element of 16 + 128 + 16 + 2 + 2 = 164 bytes, the size in both layouts.
Bytes& Impact(Bytes& out, std::string_view name, std::string_view typeName, std::string_view modifier,
              uint16_t type, uint16_t modifierType)
{
    Text(out, name, 16);
    Text(out, typeName, 128);
    return Text(out, modifier, 16).u16(type).u16(modifierType);
}

// Keeps the leading lines of a long dump, with their line ends, so that a test need not spell out
// thousands of elements.
std::string FirstLines(const std::string& text, size_t count)
{
    size_t end = 0;
    // Each turn looks for the next line end after the last one. For two lines of "a\nb\nc\n" it
    // finds 1, then 3, and the result is the first four characters. Text with fewer lines comes
    // back whole.
    for (size_t line = 0; line < count && end != std::string::npos; ++line)
        end = text.find('\n', end == 0 ? 0 : end + 1);
    return end == std::string::npos ? text : text.substr(0, end + 1);
}

} // namespace

// Checks each template against the hand-written layout in all five formats: first its flags, then,
// after reading a packet, the place, type and content of its fields.
TEST(CharacterArrays, EachReadsItsRecordInEveryVariant)
{
    constexpr uint32_t count = 3;
    for (const RecordCase& c : Cases()) {
        SCOPED_TRACE(c.tag);
        for (int format = 0; format < 5; ++format) {
            SCOPED_TRACE(format);
            std::unique_ptr<Template> t = CreateByTag(c.tag, format);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->tagPath, c.tag);
            EXPECT_TRUE(t->certified);
            EXPECT_EQ(t->hasLinks, c.hasLinks);
            EXPECT_FALSE(t->hasRawData || t->hasPaletteData || t->hasSoundData);
            EXPECT_EQ(t->hasFixedWidthArray(), c.isArray);
            // Byte 28 and 32 bits are the place and width of the count field in the packet; a
            // record without an array leaves the offset at 0.
            EXPECT_EQ(t->fixedArrayCountOffset, c.isArray ? 28u : 0u);
            if (c.isArray) {
                EXPECT_EQ(t->fixedArrayCountBits, 32u);
            }
            // Nothing of its own to convert.
            EXPECT_TRUE(t->convertToFormat(1));

            const std::vector<Place> expected = ExpectedPlaces(c, format, count);
            // The packet ends exactly where the furthest field ends. The maximum is needed because
            // absent fields stand last in the list. Three retail particles give 32 + 3 * 88 = 296
            // bytes, alpha 6 ones 32 + 3 * 84 = 284.
            uint32_t size = 0;
            for (const Place& place : expected)
                if (place.offset >= 0)
                    size = std::max(size, static_cast<uint32_t>(place.offset) + place.size);
            const ByteArray packet = RecordPacket(size, c, count);
            CaptureStreams capture;
            // Reading comes before the checks on mainFields, since the number of element fields
            // depends on the count held in the packet.
            t->readInstanceData(packet);
            EXPECT_EQ(capture.err(), "");
            EXPECT_EQ(t->getMainSize(), size);
            // Stops the test on a mismatch, because the loop indexes both lists with the same j.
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
                EXPECT_EQ(field.byteSize(), place.size) << place.name;
                // Every field from the header on holds the bytes at its place; an absent one
                // keeps its zero start.
                if (j < 2)
                    continue;
                const ByteArray held = HeldBytes(field);
                if (place.offset < 0) {
                    // An absent text holds no bytes at all, while another absent field holds zeros
                    // of its full size, such as four for the particle class offset.
                    EXPECT_EQ(held, place.type == kString ? ByteArray{} : ByteArray(place.size, 0)) << place.name;
                    continue;
                }
                const auto at = static_cast<size_t>(place.offset);
                EXPECT_EQ(held, ByteArray(packet.begin() + at, packet.begin() + at + place.size)) << place.name;
            }
        }
    }
}

// Repeats the layout check with literal offsets and sizes, so that a mistake in the arithmetic of
// ExpectedPlaces cannot hide itself.
TEST(CharacterArrays, ElementsLieWhereTheirRecordPutsThem)
{
    struct Case {
        std::string tag;
        int format;
        uint32_t count;
        std::string field;
        int32_t offset;
        uint32_t mainSize;
    };
    // For two retail particles, the second starts at 32 + 88 = 120 and the record ends at 32 + 2 *
    // 88 = 208; alpha 6 gives 116 and 200. A count of 0 leaves just the 32-byte header.
    const Case cases[] = {
        {"ONCP", 1, 2, "particle name [1]", 120, 208},
        {"ONCP", 1, 2, "particle class offset (runtime) [1]", 204, 208},
        // Mac beta 4 files carry the alpha 6 checksum but hold the retail record.
        {"ONCP", 2, 2, "particle class offset (runtime) [1]", 204, 208},
        {"ONCP", 0, 2, "particle name [1]", 116, 200},
        {"ONCP", 0, 2, "particle padding [1]", 198, 200},
        {"ONIA", 3, 3, "modifier type (runtime) [2]", 522, 524},
        {"ONIA", 0, 3, "impact modifier [2]", 32 + 2 * 164 + 144, 524},
        {"ONCP", 4, 0, "particle count", 28, 32},
        {"ONIA", 4, 0, "impact count", 28, 32},
        {"ONCV", 2, 0, "hard pool name", 44, 76},
        {"ONCV", 0, 0, "standard pool name", 12, 44},
    };
    const std::vector<RecordCase> records = Cases();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag + " " + std::to_string(c.format) + " " + c.field);
        std::unique_ptr<Template> t = CreateByTag(c.tag, c.format);
        ASSERT_NE(t, nullptr);
        // The search result is used without a check for the end, so each tag in the table above
        // must also be in Cases().
        const RecordCase& record =
            *std::find_if(records.begin(), records.end(), [&](const RecordCase& r) { return r.tag == c.tag; });
        CaptureStreams capture;
        // The packet has exactly the expected size, so a field placed too far back would read past
        // its end and print an error.
        t->readInstanceData(RecordPacket(c.mainSize, record, c.count));
        EXPECT_EQ(capture.err(), "");
        EXPECT_EQ(t->getMainSize(), c.mainSize);
        // Fields the format lacks are counted too: two alpha 6 particles still give 2 + 4 + 10 =
        // 16 fields, and alpha 6 ONCV gives 5.
        EXPECT_EQ(t->mainFields.size(), 2 + record.header.size() + record.element.size() * c.count);
        const auto field = std::find_if(t->mainFields.begin(), t->mainFields.end(),
                                        [&](const Field* f) { return f->name() == c.field; });
        ASSERT_NE(field, t->mainFields.end());
        EXPECT_EQ((*field)->offsetFor(c.format), c.offset);
    }
}

TEST(CharacterArrays, ASampleHasOneElement)
{
    for (const char* tag : {"ONCP", "ONIA"}) {
        SCOPED_TRACE(tag);
        std::unique_ptr<Template> sample = CreateByTag(tag, 3);
        sample->populateSample();
        // No packet is read here, so the layout is asked for directly before the size is checked.
        sample->layoutMainFields(3);
        // "index" and "level", four header fields and the five fields of one element.
        EXPECT_EQ(sample->mainFields.size(), 2u + 4u + 5u);
        EXPECT_EQ(sample->getMainSize(), std::string(tag) == "ONCP" ? 32u + 88u : 32u + 164u);
    }
}

TEST(CharacterArrays, AnAlpha6VariantLaidOutForRetailHasAnEmptyHardPoolName)
{
    // What the export writes for the field alpha 6 lacks: its default, as 32 zero bytes.
    TemplateONCV t("ONCVold", 0);
    Bytes packet;
    // The packet goes straight to the template without a fixture writer, so it carries its own
    // "index" and "level": 8 + 4 + 32 = 44 bytes.
    Text(packet.u32(0).u32(0).link(5), "striker_easy", 32);
    CaptureStreams capture;
    t.readInstanceData(packet.data);
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(t.getMainSize(), 44u);
    EXPECT_EQ(FieldAs<FieldString>(t, "standard pool name").value(), "striker_easy");
    const auto& hardPoolName = FieldAs<FieldString>(t, "hard pool name");
    EXPECT_EQ(hardPoolName.offsetFor(0), -1);
    EXPECT_EQ(hardPoolName.orderFor(hardPoolName.getSourceFormatVersion()), -1);

    // The new layout gives the absent field a place after the standard pool name, at 12 + 32 = 44,
    // and the record grows to 76 bytes. The reference taken above is used again below, so the
    // layout must keep the same field objects.
    t.layoutMainFields(1);
    EXPECT_EQ(t.getMainSize(), 76u);
    EXPECT_EQ(hardPoolName.offsetFor(1), 44);
    EXPECT_EQ(hardPoolName.byteSize(), 32u);
    EXPECT_EQ(hardPoolName.defaultValue(), "");
    EXPECT_EQ(hardPoolName.value(), "");
}

TEST(CharacterArrays, LoadFromAMacBeta4LevelWithTheVariantLinksResolved)
{
    // Mac beta 4 gives ONCV and ONCP the checksums of Windows alpha 6, with the retail records.
    Bytes variant;
    // The link names the parent by its position in fixture.instances, so ONCVthug has to stay
    // second there.
    Text(Text(variant.link(1), "ninja_easy", 32), "ninja_hard", 32);
    Bytes baseVariant;
    // A plain zero means no parent and is dumped as "unused". It differs from link(0), which
    // points at the first instance.
    Text(baseVariant.u32(0), "thug", 32).zeros(32);
    Bytes particles = LookupHeader(true, 2);
    // The padding value 0xBEEF is stored low byte first, and the dump prints bytes in stored
    // order, hence 0xEFBE below.
    Particle(particles, "fist_l", "konoko_punch", 14, 0xBEEF, 0x40);
    Particle(particles, "kick_r", "konoko_kick", 6, 0, 0);
    Bytes impacts = LookupHeader(false, 1);
    Impact(impacts, "Punch", "Impact_Punch", "Heavy", 3, 9);

    GameDataFixture fixture;
    fixture.variant = kMacB4;
    fixture.instances = {
        {"ONCV", "ONCVninja", 0, variant.data},
        {"ONCV", "ONCVthug", 0, baseVariant.data},
        {"ONCP", "ONCPkonoko", 0, particles.data},
        {"ONIA", "ONIAkonoko", 0, impacts.data},
    };
    // The last number of each entry matches how many instances of that tag are listed above: two
    // ONCV, one ONCP and one ONIA.
    fixture.templates = {{0xC28B, "ONCV", 2}, {0x2157A8, "ONCP", 1}, {0x2B2F9A, "ONIA", 1}};
    TempFolder temp;
    temp.write("level1.raw", FixtureBytes{0});
    temp.write("level1.sep", FixtureBytes{0});
    const OpenedGameData opened = OpenGameData(temp.write("level1.dat", fixture.build()), 9);
    // Stops here if loading did not get through, since the instances are dereferenced next; the
    // message then shows what was printed.
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    EXPECT_EQ(opened.err, "");
    const auto& instances = opened.data->instances();
    ASSERT_NE(dynamic_cast<const TemplateONCV*>(instances[0].get()), nullptr);
    ASSERT_NE(dynamic_cast<const TemplateONCP*>(instances[2].get()), nullptr);
    ASSERT_NE(dynamic_cast<const TemplateONIA*>(instances[3].get()), nullptr);

    EXPECT_EQ(instances[0]->dumpFields(true, "", ""),
              "  index (0x0): 0\n"
              "  level (0x4): 0\n"
              "  parent (0x8): index #1 (ONCVthug)\n"
              "  standard pool name (0xC): ninja_easy\n"
              "  hard pool name (0x2C): ninja_hard\n");
    EXPECT_EQ(instances[1]->dumpFields(false, "parent", ""), "  parent: unused\n");
    // The offsets prove the retail record was chosen in spite of the alpha 6 checksum: the second
    // particle starts at 32 + 88 = 0x78, where alpha 6 would have 0x74, and the class offsets are
    // there.
    EXPECT_EQ(instances[2]->dumpFields(true, "", ""),
              "  index (0x0): 2\n"
              "  level (0x4): 0\n"
              "  padding 1 (0x8): 0x00000000000000000000...\n"
              "  particle classes found (runtime) (0x18): true\n"
              "  padding 2 (0x19): 0x000000\n"
              "  particle count (0x1C): 2\n"
              "  particle name [0] (0x20): fist_l\n"
              "  particle class name [0] (0x30): konoko_punch\n"
              "  body part [0] (0x70): 14\n"
              "  particle padding [0] (0x72): 0xEFBE\n"
              "  particle class offset (runtime) [0] (0x74): 0x40\n"
              "  particle name [1] (0x78): kick_r\n"
              "  particle class name [1] (0x88): konoko_kick\n"
              "  body part [1] (0xC8): 6\n"
              "  particle padding [1] (0xCA): 0x0000\n"
              "  particle class offset (runtime) [1] (0xCC): 0x0\n");
    EXPECT_EQ(instances[3]->dumpFields(true, "", ""),
              "  index (0x0): 3\n"
              "  level (0x4): 0\n"
              "  padding 1 (0x8): 0x00000000000000000000...\n"
              "  indices found (runtime) (0x18): false\n"
              "  padding 2 (0x19): 0x000000\n"
              "  impact count (0x1C): 1\n"
              "  impact name [0] (0x20): Punch\n"
              "  impact type name [0] (0x30): Impact_Punch\n"
              "  impact modifier [0] (0xB0): Heavy\n"
              "  impact type (runtime) [0] (0xC0): 3\n"
              "  modifier type (runtime) [0] (0xC2): 9\n");
}

TEST(CharacterArrays, ACountLargerThanThePacketHoldsMakesEveryElementAndLoadingGoesOn)
{
    // The particle array claims 5000 particles and holds one, and 8 bytes of a second; all 5000
    // elements are made and the fields past the packet fail to read. The impact array claims 2
    // and holds 1: the second fails to read.
    Bytes particles = LookupHeader(false, 5000);
    // The packet ends at 32 + 88 + 8 = 128. The name of element 1 starts at 120 and so has 8 of
    // its 16 bytes; its class name would start at 136.
    Particle(particles, "fist_l", "konoko_punch", 14, 0, 0).chars("kick_r").zeros(2);
    Bytes impacts = LookupHeader(true, 2);
    Impact(impacts, "Punch", "Impact_Punch", "Heavy", 3, 9);

    GameDataFixture fixture;
    fixture.variant = kPC11;
    // The third instance shows that loading continues after two short arrays. Its text of 64 bytes
    // covers both 32-byte pool names, leaving the hard one empty.
    fixture.instances = {
        {"ONCP", "ONCPgreedy", 0, particles.data},
        {"ONIA", "ONIAshort", 0, impacts.data},
        {"ONCV", "ONCVafter", 0, Text(Bytes().link(0), "after", 64).data},
    };
    TempFolder temp;
    const OpenedGameData opened = LoadInstanceFile(temp, fixture);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;

    std::string expected;
    // Element 1 keeps the name that starts inside the packet. Past the end, each element field
    // fails with the read error, except the padding, which keeps its zero bytes without one:
    // three fields of element 1 and four of each of the 4998 elements after it.
    for (int i = 0; i < 3 + 4998 * 4; ++i)
        expected += kReadError;
    // The name of the second impact starts right at the end of the packet and reads as empty.
    for (int i = 0; i < 4; ++i)
        expected += kReadError;
    // The whole output must match, 19995 lines from the particles and 4 from the impacts, so the
    // instance after them may print nothing.
    EXPECT_EQ(opened.err, expected);

    const auto& instances = opened.data->instances();
    // A cast to a reference throws when the instance has another type, so no null check is needed.
    const auto& greedy = dynamic_cast<const TemplateONCP&>(*instances[0]);
    EXPECT_EQ(std::count_if(greedy.mainFields.begin(), greedy.mainFields.end(),
                            [](const Field* field) { return field->name().starts_with("particle name ["); }),
              5000);
    // The claimed count is kept as read, not cut down to what the packet holds.
    EXPECT_EQ(FieldAs<FieldU32>(greedy, "particle count").value(), 5000u);
    // The dash in the filter stands for the rest of the name, so it selects this field in each
    // element.
    EXPECT_EQ(FirstLines(greedy.dumpFields(false, "particle name [-", ""), 3),
              "  particle name [0]: fist_l\n"
              "  particle name [1]: kick_r\n"
              "  particle name [2]: \n");
    // The body part of element 1 lies past the end; its failed read leaves it at 0.
    EXPECT_EQ(FirstLines(greedy.dumpFields(false, "body part [-", ""), 2),
              "  body part [0]: 14\n"
              "  body part [1]: 0\n");

    EXPECT_EQ(instances[1]->dumpFields(false, "impact name [-", ""),
              "  impact name [0]: Punch\n"
              "  impact name [1]: \n");
    EXPECT_EQ(instances[2]->dumpFields(false, "-name", ""),
              "  standard pool name: after\n"
              "  hard pool name: \n");
    // The link still resolves to the first instance, although most of that one's fields failed to
    // read.
    EXPECT_EQ(instances[2]->dumpFields(false, "parent", ""), "  parent: index #0 (ONCPgreedy)\n");
}
