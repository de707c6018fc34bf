// Fields made alike share what is not their value; each must still behave as if it had its own.
#include "model/Fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The state a field shows apart from its value.
struct Seen {
    int32_t offset1;
    int32_t offset2;
    int32_t variant;
    int32_t source;
    bool visible;
    bool exported;
    uint32_t rank;
    bool operator==(const Seen&) const = default;
};

Seen SeenOf(const Field& field)
{
    return {field.offsetFor(1), field.offsetFor(2), field.getFormatVersion(), field.getSourceFormatVersion(),
            field.visibleFlag(), field.exportedFlag(), field.declarationRank()};
}

constexpr Seen kFresh{-1, -1, 1, 5, true, true, Field::kUnranked};

} // namespace

TEST(FieldShape, AChangeToOneFieldLeavesTheFieldsMadeAlikeAsTheyWere)
{
    // A literal name, a short one kept in the field, and one on the heap.
    for (const std::string& name : {std::string("width"), std::string("w"), std::string(40, 'n')}) {
        SCOPED_TRACE(name.size());
        FieldU32 a(name, 4, Visibility::Shown, Export::Value, 0u, 0u);
        FieldU32 b(name, 4, Visibility::Shown, Export::Value, 0u, 0u);
        FieldU32 c(a);

        a.place(2, 8);
        EXPECT_EQ(SeenOf(a), (Seen{-1, 8, 2, 2, true, true, Field::kUnranked}));
        EXPECT_EQ(SeenOf(b), kFresh);
        EXPECT_EQ(SeenOf(c), kFresh);

        // The same change made by another field gives the same state.
        b.place(2, 8);
        EXPECT_EQ(SeenOf(b), SeenOf(a));

        c.setVisible(false);
        c.setExported(false);
        c.setDeclarationRank(3);
        EXPECT_EQ(SeenOf(c), (Seen{-1, -1, 1, 5, false, false, 3}));
        EXPECT_TRUE(a.visibleFlag() && a.exportedFlag());
        EXPECT_EQ(a.name(), name);
        EXPECT_EQ(c.name(), name);
    }
}

TEST(FieldShape, ManyFieldsLaidOutEachTheirOwnWayKeepTheirOwnOffsets)
{
    // More different changes from one shape than it remembers.
    std::vector<FieldU32> fields(12, FieldU32("size", 0, Visibility::Shown, Export::Value, 0u, 0u));
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i].place(1, static_cast<int32_t>(4 * (i % 6)));
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].offsetFor(1), static_cast<int32_t>(4 * (i % 6))) << i;
        EXPECT_EQ(fields[i].getSourceFormatVersion(), 1);
    }
    fields[0].setOffset(20);
    for (int v = 0; v < 5; ++v)
        EXPECT_EQ(fields[0].offsetFor(v), 20);
    EXPECT_EQ(fields[6].offsetFor(0), -1);
}

TEST(FieldShape, AFieldChangedInPlaceForgetsTheChangesMadeFromItsFormerState)
{
    // A name on the heap gives the field a shape of its own; a copy shares it, and the copy's
    // change is remembered from that state.
    FieldU32 first(std::string(30, 'x'), 0, Visibility::Shown, Export::Value, 0u, 0u);
    {
        FieldU32 copy(first);
        copy.place(1, 8);
    }
    // The first field is now its shape's only holder and changes it in place.
    first.setVisible(false);
    FieldU32 next(first);
    next.place(1, 8);
    EXPECT_EQ(SeenOf(next), (Seen{8, -1, 1, 1, false, true, Field::kUnranked}));
}

TEST(FieldShape, ACopyHasNoRankAndAnAssignedFieldKeepsItsOwn)
{
    FieldU16 ranked("flags", 2, Visibility::Shown, Export::Value, 0, 0);
    ranked.place(1, 4);
    ranked.setDeclarationRank(7);
    const FieldU16 copy(ranked);
    EXPECT_EQ(SeenOf(copy), (Seen{4, -1, 1, 1, true, true, Field::kUnranked}));

    FieldU16 assigned("other", 0, Visibility::Hidden, Export::Zeros, 0, 0);
    assigned.setDeclarationRank(2);
    assigned = ranked;
    EXPECT_EQ(assigned.name(), "flags");
    EXPECT_EQ(SeenOf(assigned), (Seen{4, -1, 1, 1, true, true, 2}));
}
