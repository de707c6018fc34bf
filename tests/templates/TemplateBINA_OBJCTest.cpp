// Placed-object lists: the list header, the object flags, and the head that every object of
// a list shares, seen through a small object kind of the test's own.
#include "model/CreateFunctions.h"
#include "templates/TemplateBINA_OBJC.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/TemplateFields.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace {

// An object kind of its own: the shared head, then one 32-bit "weight [i]" that Windows alpha 6
// lacks; eleven orders per object.
constexpr FieldRow kWeightBody[] = {{FieldClass::U32, "weight [", InRetail(10)}};
constexpr auto kWeightRecord = ObjectRecord(kWeightBody);

struct WeightList : TemplateBINA_OBJC {
    explicit WeightList(int format) : TemplateBINA_OBJC("BINA/OBJC/TEST", "weights", format)
    {
        variableArrayOffset = 12;
    }
    void buildVariableWidthArray(uint32_t count, uint32_t lastSize, ByteView) override
    {
        calls.push_back({count, lastSize});
        buildObjectList(kWeightRecord, count, 11);
    }

    using TemplateBINA_OBJC::buildObjectList;
    using TemplateBINA_OBJC::ObjectListEnd;

    struct Call { uint32_t count, lastSize; };
    std::vector<Call> calls;
};

ByteArray Packet(uint32_t auxSize, uint32_t auxOffset)
{
    Bytes b;
    b.u32(0x0300).u32(0).u32(auxSize).u32(auxOffset);
    return b.data;
}

struct Object {
    uint32_t size; // the size word
    uint32_t id, flags;
    float placement[6];
    uint32_t weight;
};

// An object list at byte `at` of the pool: the header, each object (head, then its weight),
// then the zero word.
ByteArray ListPool(size_t at, const std::vector<Object>& objects, bool withWeights = true)
{
    Bytes b;
    b.zeros(at);
    b.tag("OBJC").u32(0x2A).u32(39);
    for (const Object& o : objects) {
        b.u32(o.size).tag("TEST").u32(o.id).u32(o.flags);
        for (float f : o.placement)
            b.u32(std::bit_cast<uint32_t>(f));
        if (withWeights)
            b.u32(o.weight);
    }
    b.u32(0);
    return b.data;
}

std::string AuxDump(const Template& t)
{
    const std::string all = t.dumpFields(true, "", "");
    return all.substr(all.find("  BINA subtype tag"));
}

} // namespace

TEST(TemplateBINA_OBJC, APlainListReadsItsHeaderOnly)
{
    auto t = createTemplateBINA_OBJC("list", 3);
    EXPECT_EQ(t->tagPath, "BINA/OBJC");
    EXPECT_TRUE(t->certified);
    EXPECT_TRUE(t->hasRawData);
    EXPECT_EQ(t->variableArrayOffset, 0u);

    // The list's first size word is not 0, but a plain list does not walk its objects.
    const ByteArray pool = ListPool(20, {{40, 1, 0, {}, 0}});
    CaptureStreams capture;
    t->readInstanceData(Packet(60, 20));
    t->readRawData(pool);
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(FieldAs<FieldTag>(*t, "BINA subtype tag").toString(), "OBJC");
    EXPECT_EQ(FieldAs<FieldSize32>(*t, "OBJC list size").value(), 0x2Au);
    EXPECT_EQ(FieldAs<FieldU32>(*t, "OBJC version").value(), 39u);
    EXPECT_EQ(t->auxFields.size(), 3u);
    EXPECT_EQ(t->getRawDataSize(), 12u);
    EXPECT_EQ(t->dumpFields(true, "-size", ""), "  aux data size (0x8): 60 bytes\n  OBJC list size (0x4): 42 bytes\n");
}

TEST(TemplateBINA_OBJC, AHeaderOutsideThePoolIsReportedAndKeepsItsDefaults)
{
    auto t = createTemplateBINA_OBJC("list", 2);
    CaptureStreams capture;
    t->readInstanceData(Packet(12, 0xFFFFFFF8));
    t->readRawData(ListPool(0, {}));
    const std::string error = "Error: ReadNum (span type) had an out of bounds error.\n";
    EXPECT_EQ(capture.err(), error + error + error);
    EXPECT_EQ(FieldAs<FieldU32>(*t, "OBJC version").value(), 0u);
}

TEST(TemplateBINA_OBJC, ObjectsFollowOneAnotherWithTheirHeadsAndBodies)
{
    const std::vector<Object> objects = {
        {40, 7, 3, {1.5f, -2.0f, 3.25f, 0.0f, 90.0f, 180.0f}, 11},
        {40, 8, 0x10, {0.5f, 0.5f, 0.5f, 1.0f, 2.0f, 3.0f}, 12},
    };
    WeightList t(1);
    CaptureStreams capture;
    t.readInstanceData(Packet(100, 8));
    t.readRawData(ListPool(8, objects));
    EXPECT_EQ(capture.err(), "");
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0].count, 2u);
    EXPECT_EQ(t.calls[0].lastSize, 40u);

    // The size word of object 0 at 12, that of object 1 at 16 + 40, the end word after it.
    EXPECT_EQ(AuxDump(t), "  BINA subtype tag (0x0): OBJC\n"
                          "  OBJC list size (0x4): 42 bytes\n"
                          "  OBJC version (0x8): 39\n"
                          "  next object size [0] (0xC): 40\n"
                          "  OBJC subtype [0] (0x10): TEST\n"
                          "  object ID [0] (0x14): 7\n"
                          "  object flags [0] (0x18): locked, placed by tool\n"
                          "  position X [0] (0x1C): 1.50000\n"
                          "  position Y [0] (0x20): -2.00000\n"
                          "  position Z [0] (0x24): 3.25000\n"
                          "  rotation X [0] (0x28): 0.00000\n"
                          "  rotation Y [0] (0x2C): 90.00000\n"
                          "  rotation Z [0] (0x30): 180.00000\n"
                          "  weight [0] (0x34): 11\n"
                          "  next object size [1] (0x38): 40\n"
                          "  OBJC subtype [1] (0x3C): TEST\n"
                          "  object ID [1] (0x40): 8\n"
                          "  object flags [1] (0x44): unknown bits 10000\n"
                          "  position X [1] (0x48): 0.50000\n"
                          "  position Y [1] (0x4C): 0.50000\n"
                          "  position Z [1] (0x50): 0.50000\n"
                          "  rotation X [1] (0x54): 1.00000\n"
                          "  rotation Y [1] (0x58): 2.00000\n"
                          "  rotation Z [1] (0x5C): 3.00000\n"
                          "  weight [1] (0x60): 12\n"
                          "  next object size [end] (0x64): 0\n");
    EXPECT_EQ(t.getRawDataSize(), 104u);
    // Orders: the header 1 to 3, object 0 from 4, object 1 from 4 + 11, the end word last.
    EXPECT_EQ(FieldAs<FieldU32>(t, "next object size [0]").orderFor(1), 4);
    EXPECT_EQ(FieldAs<FieldU32>(t, "weight [0]").orderFor(1), 14);
    EXPECT_EQ(FieldAs<FieldU32>(t, "next object size [1]").orderFor(1), 15);
    EXPECT_EQ(FieldAs<FieldU32>(t, "next object size [end]").orderFor(1), 26);
}

TEST(TemplateBINA_OBJC, AFieldAVariantLacksTakesNoBytes)
{
    // In Windows alpha 6 the objects have no weight, so object 1's size word follows object
    // 0's head at once, and no weight is listed.
    const std::vector<Object> objects = {{36, 7, 1, {}, 0}, {36, 8, 2, {}, 0}};
    WeightList t(0);
    CaptureStreams capture;
    t.readInstanceData(Packet(92, 0));
    t.readRawData(ListPool(0, objects, false));
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(FieldAs<FieldU32>(t, "next object size [1]").offsetFor(kWinA6), 12 + 40);
    EXPECT_EQ(FieldAs<FieldU32>(t, "object ID [1]").value(), 8u);
    EXPECT_EQ(FieldAs<FieldU32>(t, "next object size [end]").offsetFor(kWinA6), 12 + 80);
    EXPECT_EQ(FieldAs<FieldU32>(t, "weight [0]").offsetFor(kWinA6), -1);
    EXPECT_EQ(t.dumpFields(false, "weight-", ""), "");
    EXPECT_EQ(t.getRawDataSize(), 96u);
}

TEST(TemplateBINA_OBJC, AListIsBuiltOnce)
{
    WeightList t(3);
    ASSERT_TRUE(t.buildObjectList(kWeightRecord, 1, 11));
    EXPECT_EQ(t.auxFields.size(), 3u + 11 + 1);
    const Field* first = t.auxFields[3];
    // A second list would give the objects a second set of fields.
    EXPECT_FALSE(t.buildObjectList(kWeightRecord, 5, 11));
    const RecordPart end[] = {WeightList::ObjectListEnd(40)};
    EXPECT_FALSE(t.buildObjectList(end));
    EXPECT_EQ(t.auxFields.size(), 3u + 11 + 1);
    EXPECT_EQ(t.auxFields[3], first);
    EXPECT_EQ(t.auxFields[3]->name(), "next object size [0]");
    EXPECT_EQ(t.auxFields.back()->name(), "next object size [end]");
    EXPECT_EQ(t.auxFields.back()->orderFor(3), 4 + 11);

    // A list of the end word alone takes no objects after it.
    WeightList empty(3);
    ASSERT_TRUE(empty.buildObjectList(end));
    EXPECT_FALSE(empty.buildObjectList(kWeightRecord, 1, 11));
    ASSERT_EQ(empty.auxFields.size(), 4u);
    EXPECT_EQ(empty.auxFields.back()->name(), "next object size [end]");
    EXPECT_EQ(empty.auxFields.back()->orderFor(0), 40);
}

TEST(TemplateBINA_OBJC, ASampleHasOneObjectWithItsFlagNames)
{
    WeightList t(3);
    t.populateSample();
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0].count, 1u);
    std::vector<std::string> names;
    for (const Field* field : t.auxFields)
        names.emplace_back(field->name());
    EXPECT_EQ(names, (std::vector<std::string>{"BINA subtype tag", "OBJC list size", "OBJC version",
                                               "next object size [0]", "OBJC subtype [0]", "object ID [0]",
                                               "object flags [0]", "position X [0]", "position Y [0]",
                                               "position Z [0]", "rotation X [0]", "rotation Y [0]",
                                               "rotation Z [0]", "weight [0]", "next object size [end]"}));
    const IdNameMap* flags = t.auxFields[6]->flagNames();
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(*flags, (IdNameMap{{0, "locked"}, {1, "placed by tool"}, {2, "to be deleted"}, {3, "has gunk in env"}}));
    // Every list shares one pair of maps.
    WeightList other(1);
    other.populateSample();
    EXPECT_EQ(FindField(other, "object flags [0]")->flagNames(), flags);
}
