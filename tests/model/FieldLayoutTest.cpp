/*
 * Checks how a template turns the orders of its fields into byte offsets for each of five
 * variants. A test puts pointers to fields into mainFields or auxFields, runs the matching layout
 * for one variant and reads offsets and sizes back. Layouts reorder the pointer lists and leave
 * state behind, so the sequence of layouts and of added fields matters. The raw part tests then
 * pair offset fields with aux fields in rawParts and give the offset fields new defaults for
 * export.
 */
#include "model/FieldLayout.h"
#include "model/Template.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>

namespace {

// A bare template to which a test adds its own fields.
struct LayoutTemplate : Template {
    LayoutTemplate() : Template("TEST", "layout", 1) {}
    // A deque keeps its elements in place when it grows at the end. mainFields holds raw pointers
    // to them, which a growing vector would leave dangling.
    std::deque<FieldU32> u32;
    std::deque<FieldU16> u16;
    std::deque<FieldChecksum> u64;
    std::deque<FieldOffset> offsets;

    Field* add32(const std::string& name, const FieldOrders& orders)
    {
        mainFields.push_back(&u32.emplace_back(name, orders, Visibility::Shown, Export::Value, 0u, 0u));
        return mainFields.back();
    }
};

std::array<int32_t, 5> OffsetsOf(const Field& field)
{
    std::array<int32_t, 5> result{};
    for (int f = 0; f < 5; ++f)
        result[f] = field.offsetFor(f);
    return result;
}

} // namespace

TEST(FieldLayout, OffsetsFollowTheOrdersOfEachVariant)
{
    LayoutTemplate t;
    Field* a = t.add32("A", {2, 2, 2, 2, 2});
    Field* b =
        &t.u16.emplace_back("B", ordersExceptAlpha6(3), Visibility::Shown, Export::Value, uint16_t{0}, uint16_t{0});
    t.mainFields.push_back(b);
    // In variant 1 C has order 3 like B, and comes after it only because it was declared later.
    Field* c = &t.u64.emplace_back("C", FieldOrders{4, 3, 4, 4, 4}, Visibility::Shown, Export::Value, uint64_t{0},
                                   uint64_t{0});
    t.mainFields.push_back(c);

    struct Case { int format; std::array<int32_t, 5> offsets; uint32_t size; };
    // Offsets of index, level, A, B, C.
    const Case cases[] = {
        {0, {0, 4, 8, -1, 12}, 20},
        {1, {0, 4, 8, 12, 14}, 22},
        {3, {0, 4, 8, 12, 14}, 22},
    };
    for (const Case& c0 : cases) {
        // No padding is added between fields: variant 0 takes 4 + 4 + 4 + 8 = 20 bytes without B,
        // and the others add B's 2 bytes, which puts C at 14.
        t.layoutMainFields(c0.format);
        const Field* fields[] = {&t.index, &t.level, a, b, c};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(fields[i]->offsetFor(c0.format), c0.offsets[i]) << "variant " << c0.format << " field " << i;
            EXPECT_EQ(fields[i]->getFormatVersion(), c0.format);
        }
        EXPECT_EQ(t.getMainSize(), c0.size) << "variant " << c0.format;
        // The absent field is placed after every present one, so readers stop there.
        if (c0.format == 0) {
            EXPECT_EQ(t.mainFields.back(), b);
        }
    }
    // Every variant keeps its own offsets; the first layout is the source variant.
    EXPECT_EQ(OffsetsOf(*b), (std::array<int32_t, 5>{-1, 12, -1, 12, -1}));
    // Variant 0 was laid out first, and it counts as the source even though B has no place in it.
    EXPECT_EQ(b->getSourceFormatVersion(), 0);
}

TEST(FieldLayout, EqualOrdersKeepDeclarationOrderAndAbsentFieldsAddNothing)
{
    LayoutTemplate t;
    Field* never = t.add32("never", {-1, -1, -1, -1, -1});
    Field* first = t.add32("first", {5, 5, 5, 5, 5});
    Field* second = t.add32("second", {5, 5, 5, 5, 5});
    Field* early = t.add32("early", {3, 3, 3, 3, 3}); // orders need not be contiguous
    for (int f = 0; f < 5; ++f) {
        t.layoutMainFields(f);
        EXPECT_EQ(early->offsetFor(f), 8);
        EXPECT_EQ(first->offsetFor(f), 12);
        EXPECT_EQ(second->offsetFor(f), 16);
        EXPECT_EQ(never->offsetFor(f), -1);
        EXPECT_EQ(t.getMainSize(), 20u);
    }
    EXPECT_EQ(t.mainFields.back(), never);
}

TEST(FieldLayout, LongListsSortStablyLikeShortOnes)
{
    // More than 32 fields: half of them share one order and must keep their declared order.
    LayoutTemplate t;
    std::vector<Field*> shared;
    for (int i = 0; i < 40; ++i) {
        // In variant 1 the odd fields tie at 7 while the even ones run down from 100 to 62, so the
        // sort has to reverse one half and keep the other as it is.
        Field* f = t.add32("f" + std::to_string(i), {i % 2 ? 7 : 100 - i, i % 2 ? 7 : 100 - i, 7, 7, 7});
        if (i % 2)
            shared.push_back(f);
    }
    t.layoutMainFields(1);
    int32_t last = -1;
    for (Field* f : shared) {
        EXPECT_GT(f->offsetFor(1), last) << f->name();
        last = f->offsetFor(1);
    }
    for (size_t i = 1; i < t.mainFields.size(); ++i)
        EXPECT_LT(t.mainFields[i - 1]->offsetFor(1), t.mainFields[i]->offsetFor(1));
    EXPECT_EQ(t.getMainSize(), 42u * 4);
}

TEST(FieldLayout, AuxLayoutSetsTheRawDataSize)
{
    LayoutTemplate t;
    FieldU32 x("x", ordersAlpha6Only(0), Visibility::Shown, Export::Value, 0u, 0u);
    FieldU32 y("y", 1, Visibility::Shown, Export::Value, 0u, 0u);
    // Listed against their orders, so the layout must put x first. Aux offsets count from 0, with
    // no index or level ahead; in variant 2 x is absent and y moves from 4 to 0.
    t.auxFields = {&y, &x};
    t.layoutAuxFields(0);
    EXPECT_EQ(x.offsetFor(0), 0);
    EXPECT_EQ(y.offsetFor(0), 4);
    EXPECT_EQ(t.getRawDataSize(), 8u);
    t.layoutAuxFields(2);
    EXPECT_EQ(x.offsetFor(2), -1);
    EXPECT_EQ(y.offsetFor(2), 0);
    EXPECT_EQ(t.getRawDataSize(), 4u);
}

TEST(FieldLayout, RawPartsAreAlignedTo32BytesForExport)
{
    // Three raw parts of 10, 40 and 5 bytes, each starting with an aux field.
    LayoutTemplate t;
    FieldOffset off0("offset 0", 2, Visibility::Shown, Export::Value, 0x10u, 0u);
    FieldOffset off1("offset 1", 3, Visibility::Shown, Export::Value, 0x20u, 0u);
    FieldOffset off2("offset 2", 4, Visibility::Shown, Export::Value, 0x30u, 0u);
    t.mainFields.insert(t.mainFields.end(), {&off0, &off1, &off2});
    t.layoutMainFields(1);
    FieldU16 p0("p0", 0, Visibility::Shown, Export::Value, uint16_t{0}, uint16_t{0});
    std::deque<FieldU16> rest0;
    t.auxFields.push_back(&p0);
    for (int i = 0; i < 4; ++i)
        t.auxFields.push_back(
            &rest0.emplace_back("p0 rest", 1, Visibility::Shown, Export::Value, uint16_t{0}, uint16_t{0}));
    FieldU32 p1("p1", 2, Visibility::Shown, Export::Value, 0u, 0u);
    std::deque<FieldU32> rest1;
    t.auxFields.push_back(&p1);
    for (int i = 0; i < 9; ++i)
        t.auxFields.push_back(&rest1.emplace_back("p1 rest", 3, Visibility::Shown, Export::Value, 0u, 0u));
    FieldU8 p2("p2", 4, Visibility::Shown, Export::Value, uint8_t{0}, uint8_t{0});
    std::deque<FieldU8> rest2;
    t.auxFields.push_back(&p2);
    for (int i = 0; i < 4; ++i)
        t.auxFields.push_back(
            &rest2.emplace_back("p2 rest", 5, Visibility::Shown, Export::Value, uint8_t{0}, uint8_t{0}));
    // The rising orders 0 to 5 keep each part in one piece, and the plain size is the sum 10 + 40
    // + 5 without gaps.
    t.layoutAuxFields(1);
    ASSERT_EQ(t.getRawDataSize(), 55u);

    t.rawParts = {{&off0, &p0}};
    EXPECT_EQ(t.getAlignedRawDataSize(), 55u); // one part: nothing to align
    t.rawParts = {{&off0, &p0}, {&off1, &p1}, {&off2, &p2}};
    // Each part but the last is rounded up to a multiple of 32: 10 to 32 and 40 to 64.
    EXPECT_EQ(t.getAlignedRawDataSize(), 32u + 64u + 5u);

    // The start is taken as given, and the later parts go to absolute multiples of 32: 1000 + 10 =
    // 1010 becomes 1024, and 1024 + 40 = 1064 becomes 1088.
    t.relayoutRawOffsets(1000);
    EXPECT_EQ(off0.defaultValue(), 1000u);
    EXPECT_EQ(off1.defaultValue(), 1024u);
    EXPECT_EQ(off2.defaultValue(), 1088u);
    EXPECT_EQ(off0.value(), 0x10u); // the values read stay as they were
}

TEST(FieldLayout, WithoutRawPartsEveryNonZeroOffsetGetsTheStart)
{
    LayoutTemplate t;
    EXPECT_EQ(t.getAlignedRawDataSize(), 0u);
    FieldOffset used("used", 2, Visibility::Shown, Export::Value, 0x20u, 7u);
    // Both defaults are 7, so it is the value read that decides: 0 leaves the default alone.
    FieldOffset unused("unused", 3, Visibility::Shown, Export::Value, 0u, 7u);
    t.mainFields.insert(t.mainFields.end(), {&used, &unused});
    t.relayoutRawOffsets(4096);
    EXPECT_EQ(used.defaultValue(), 4096u);
    EXPECT_EQ(unused.defaultValue(), 7u);
}

TEST(FieldLayout, RelayoutKeepsTheKindOfAnOffsetFieldsDefault)
{
    // An offset recorded in a 16-bit field stays a 16-bit default, so export keeps its width.
    LayoutTemplate t;
    FieldU16 small("small offset", 2, Visibility::Shown, Export::Value, uint16_t{0}, uint16_t{0});
    FieldU8 part("part", 0, Visibility::Shown, Export::Value, uint8_t{0}, uint8_t{0});
    t.auxFields.push_back(&part);
    t.layoutAuxFields(1);
    // The value read is 0 here, yet the default is replaced, because the field is listed in
    // rawParts.
    t.rawParts = {{&small, &part}};
    t.relayoutRawOffsets(0x1234);
    EXPECT_EQ(small.defaultValue(), 0x1234);
    EXPECT_EQ(small.byteSize(), 2u);
}

TEST(FieldLayout, FieldsAddedAfterALayoutRankAfterTheEarlierOnes)
{
    LayoutTemplate t;
    Field* a = t.add32("a", {9, 2, 2, 2, 2});
    Field* b = t.add32("b", {2, 2, 2, 2, 2});
    t.layoutMainFields(0); // b before a
    Field* c = t.add32("c", {2, 2, 2, 2, 2});
    // All three tie at order 2 now. The list was left with b before a, so the result a, b, c needs
    // the declaration order remembered from before the first sort.
    t.layoutMainFields(1);
    EXPECT_EQ(a->offsetFor(1), 8);
    EXPECT_EQ(b->offsetFor(1), 12);
    EXPECT_EQ(c->offsetFor(1), 16);
}

TEST(FieldLayout, AFirstLayoutThatMovesNothingStillLeavesTheDeclarationOrder)
{
    LayoutTemplate t;
    Field* x = t.add32("x", {3, 3, 3, 3, 3});
    Field* y = t.add32("y", {4, 2, 2, 2, 2});
    t.layoutMainFields(0); // index, level, x, y: nothing moves
    Field* z = t.add32("z", {5, 2, 2, 2, 2});
    t.layoutMainFields(1); // y and z tie, in declaration order
    EXPECT_EQ(y->offsetFor(1), 8);
    EXPECT_EQ(z->offsetFor(1), 12);
    EXPECT_EQ(x->offsetFor(1), 16);
    // The list now stands as y, z, x; the orders 3, 4, 5 of variant 0 bring x back to the front.
    t.layoutMainFields(0);
    EXPECT_EQ(x->offsetFor(0), 8);
    EXPECT_EQ(y->offsetFor(0), 12);
    EXPECT_EQ(z->offsetFor(0), 16);
}
