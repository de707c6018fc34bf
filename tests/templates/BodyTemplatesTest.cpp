// Body sets, bodies and aiming screens: one fixed record each, the same in every variant.
#include "model/CreateFunctions.h"
#include "model/GameData.h"
#include "templates/TemplateTRAS.h"
#include "templates/TemplateTRBS.h"
#include "templates/TemplateTRCM.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "fixtures/TemplateFields.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>

namespace {

// Turns a float into its 32 bits so that a record can take it through u32; -1.5f becomes
// 0xBFC00000.
uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }

// The offset of every main field, in declaration order, and whether the export writes it.
struct FieldPlace {
    // Counted from the start of the record, with "index" at 0 and "level" at 4, so a template's
    // own fields begin at 8.
    int32_t offset;
    bool exported;
};

// Lays the template out for the format as a side effect, so a caller can check the main size right
// after it. The copy holds pointers to the same fields, so the loop sees them as the layout left
// them, whatever place they now have in the list.
std::vector<FieldPlace> Places(Template& t, int format)
{
    // The layout sorts the list; the declaration order is kept in a copy made before it.
    const FieldList declared = t.mainFields;
    t.layoutMainFields(format);
    std::vector<FieldPlace> places;
    for (const Field* field : declared)
        places.push_back({field->offsetFor(format), field->exportedFlag()});
    return places;
}

} // namespace

TEST(BodyTemplates, RecordsAreTheSameInEveryVariant)
{
    struct Case {
        const char* tag;
        // A factory and not a finished template, because the format is given at construction and
        // the test needs a new object for each one.
        std::function<std::unique_ptr<Template>(int)> make;
        uint32_t size;
        std::vector<FieldPlace> places;
    };
    // The sizes follow from the last field: 24 + 4 = 28 for TRBS, 100 + 4 = 104 for TRCM and 34 +
    // 2 = 36 for TRAS. In TRCM the file name fills the 64 bytes from 16 to 80.
    const Case cases[] = {
        {"TRBS", [](int f) { return createTemplateTRBS("b", f); }, 28,
         {{0, true}, {4, true}, {8, true}, {12, true}, {16, true}, {20, true}, {24, true}}},
        // Polygon count, padding, file name and the three runtime pointers are written as zeros.
        {"TRCM", [](int f) { return createTemplateTRCM("c", f); }, 104,
         {{0, true}, {4, true}, {8, false}, {12, true}, {14, false}, {16, false}, {80, false}, {84, false},
          {88, false}, {92, true}, {96, true}, {100, true}}},
        {"TRAS", [](int f) { return createTemplateTRAS("a", f); }, 36,
         {{0, true}, {4, true}, {8, true}, {12, true}, {16, true}, {20, true}, {22, true}, {24, true}, {28, true},
          {32, true}, {34, true}}},
    };
    for (const Case& c : cases)
        for (int format = 0; format < 5; ++format) {
            std::unique_ptr<Template> t = c.make(format);
            EXPECT_EQ(t->tagPath, c.tag);
            EXPECT_TRUE(t->hasLinks && t->certified) << c.tag;
            EXPECT_FALSE(t->hasRawData || t->hasFixedWidthArray() || t->variableArrayOffset != 0) << c.tag;
            EXPECT_TRUE(t->auxFields.empty()) << c.tag;
            // This call does the layout, so it has to come before the size check below.
            const std::vector<FieldPlace> places = Places(*t, format);
            EXPECT_EQ(t->getMainSize(), c.size) << c.tag << " in " << format;
            // Fatal, since the loop below indexes both lists by the same number and would run past
            // the shorter one.
            ASSERT_EQ(places.size(), c.places.size()) << c.tag;
            for (size_t i = 0; i < places.size(); ++i) {
                EXPECT_EQ(places[i].offset, c.places[i].offset) << c.tag << " field " << i << " in " << format;
                EXPECT_EQ(places[i].exported, c.places[i].exported) << c.tag << " field " << i;
            }
        }
}

TEST(BodyTemplates, LoadFromALevelFileWithTheirLinksResolved)
{
    Bytes body;
    // The instance header is not written here, so the data is 8 bytes shorter than the record: 4 +
    // 2 + 2 + 64 + 12 + 12 = 96 of 104. The file name has 15 characters, and the zeros fill its
    // field up to 64.
    body.u32(500).u16(19).u8(0xAA).u8(0xBB).chars("bodies\\body.max").zeros(64 - 15);
    body.u32(0x11111111).u32(0x22222222).u32(0x33333333).link(3).link(4).u32(0);
    Bytes longName; // a file name that fills its 64 bytes without a terminating zero
    longName.u32(7).u16(2).zeros(2).chars(std::string(64, 'X')).zeros(12).u32(0).link(3).u32(0);

    GameDataFixture fixture;
    fixture.variant = kPC10;
    // A link names its target by position in this list, so inserting or moving an instance changes
    // what the links above and the dumps below mean. A field without a target is written as a
    // plain zero.
    fixture.instances = {
        {"TRBS", "TRBSset", 0, Bytes().link(1).u32(0).link(2).link(1).u32(0).data},
        {"TRCM", "TRCMbody", 0, body.data},
        {"TRCM", "TRCMlong", 0, longName.data},
        // Empty arrays: the padding and a count of 0.
        {"TRGA", "TRGAgeometry", 0, Bytes().zeros(24).data},
        {"TRTA", "TRTAtranslations", 0, Bytes().zeros(24).data},
        {"TRAS", "TRASaim", 0,
         Bytes().link(3).u32(FloatBits(-1.5f)).u32(FloatBits(2.25f)).u16(0xFFFF).u16(7).u32(FloatBits(0.5f))
             .u32(FloatBits(0.75f)).u16(0xFFFD).u16(3).data},
    };
    // The last number is how many instances of the tag the list above holds, so adding a TRCM
    // means raising its 2.
    fixture.templates = {{0x2A2924239, "TRBS", 1}, {0x2392DE054E, "TRCM", 2}, {0x1FA21A930, "TRAS", 1}};
    TempFolder temp;
    temp.write("level1.raw", FixtureBytes{0});
    // The raw file is already in the folder at this point, because opening the level goes through
    // its loading as well.
    const OpenedGameData opened = OpenGameData(temp.write("level1.dat", fixture.build()), 9);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    EXPECT_EQ(opened.err, "");
    const auto& instances = opened.data->instances();

    ASSERT_NE(dynamic_cast<const TemplateTRBS*>(instances[0].get()), nullptr);
    // Two fields link to instance 1, which shows that a body may serve several levels of detail.
    // The two zero links print as unused.
    EXPECT_EQ(instances[0]->dumpFields(false, "", ""),
              "  index: 0\n"
              "  level: 0\n"
              "  super-low LOD body: index #1 (TRCMbody)\n"
              "  low LOD body: unused\n"
              "  medium LOD body: index #2 (TRCMlong)\n"
              "  high LOD body: index #1 (TRCMbody)\n"
              "  super-high LOD body: unused\n");

    ASSERT_NE(dynamic_cast<const TemplateTRCM*>(instances[1].get()), nullptr);
    EXPECT_EQ(instances[1]->dumpFields(false, "", ""),
              "  index: 1\n"
              "  level: 0\n"
              "  polygon count (unused): 500\n"
              "  body part count: 19\n"
              "  padding: 0xAABB\n"
              "  source file name: bodies\\body.max\n"
              "  geometries pointer (runtime): 0x11111111\n"
              "  translations pointer (runtime): 0x22222222\n"
              "  indexes pointer (runtime): 0x33333333\n"
              "  TRGA link: index #3 (TRGAgeometry)\n"
              "  TRTA link: index #4 (TRTAtranslations)\n"
              "  TRIA link: unused\n");
    // A full-length name ends at its 64 bytes, and the fields after it are read in place.
    const auto* longBody = dynamic_cast<const TemplateTRCM*>(instances[2].get());
    ASSERT_NE(longBody, nullptr);
    EXPECT_EQ(FieldAs<FieldString>(*longBody, "source file name").value(), std::string(64, 'X'));
    EXPECT_EQ(FieldAs<FieldOffset>(*longBody, "geometries pointer (runtime)").value(), 0u);
    // The link is resolved by index alone: this field is called a TRTA link, yet it points at
    // instance 3, a TRGA, and takes that name.
    EXPECT_EQ(FieldAs<FieldLink>(*longBody, "TRTA link").targetName(), "TRGAgeometry");

    // The frame counts are signed.
    ASSERT_NE(dynamic_cast<const TemplateTRAS*>(instances[5].get()), nullptr);
    // With true as the first argument the dump adds the offset of the field in hex. The 16-bit
    // 0xFFFF comes back as -1 and 0xFFFD as -3, while the plain 7 and 3 stay positive.
    EXPECT_EQ(instances[5]->dumpFields(true, "", ""),
              "  index (0x0): 5\n"
              "  level (0x4): 0\n"
              "  frames link (0x8): index #3 (TRGAgeometry)\n"
              "  negative yaw delta (0xC): -1.50000\n"
              "  positive yaw delta (0x10): 2.25000\n"
              "  negative yaw frame count (0x14): -1\n"
              "  positive yaw frame count (0x16): 7\n"
              "  negative pitch delta (0x18): 0.50000\n"
              "  positive pitch delta (0x1C): 0.75000\n"
              "  negative pitch frame count (0x20): -3\n"
              "  positive pitch frame count (0x22): 3\n");
}
