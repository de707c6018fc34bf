// The record engine makes the fields of a part once and copies them in later builds: each build
// must still get exactly the fields its own rows, placing, orders and numbering describe.
#include "templates/Record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum FieldClass;

constexpr FieldRow kElementRows[] = {
    {U16, "x [", InAll(0)},
    {S32, "y [", PerVariant(-1, 1, 1, 1, 1), 0, Export::Zeros, nullptr, Visibility::Hidden},
};

struct Made {
    std::string name;
    int32_t orderPC10;
    int32_t orderWinA6;
    bool visible;
    bool exported;
    uint32_t byteSize;
    bool operator==(const Made&) const = default;
};

std::vector<Made> Build(std::initializer_list<RecordPart> parts)
{
    FieldStore store;
    std::vector<Made> made;
    for (const Field* field : store.build(parts, nullptr).fields())
        made.push_back({std::string(field->name()), field->orderFor(kPC10), field->orderFor(kWinA6),
                        field->visibleFlag(), field->exportedFlag(), field->byteSize()});
    return made;
}

std::vector<Made> Build(const RepeatedRows& repeated)
{
    return Build({RecordPart(repeated)});
}

} // namespace

TEST(RecordEngine, EveryBuildOfARepeatedPartGetsTheFieldsOfItsOwnOrdersAndCount)
{
    const std::vector<Made> three{
        {"x [0]", 10, 10, true, true, 2}, {"y [0]", 11, -1, false, false, 4},
        {"x [1]", 12, 12, true, true, 2}, {"y [1]", 13, -1, false, false, 4},
        {"x [2]", 14, 14, true, true, 2}, {"y [2]", 15, -1, false, false, 4},
    };
    EXPECT_EQ(Build({kElementRows, 3, 10, 2}), three);
    // Again, fewer and more records: the same fields, as far as they go.
    EXPECT_EQ(Build({kElementRows, 3, 10, 2}), three);
    const std::vector<Made> one(three.begin(), three.begin() + 2);
    EXPECT_EQ(Build({kElementRows, 1, 10, 2}), one);
    const std::vector<Made> four = Build({kElementRows, 4, 10, 2});
    ASSERT_EQ(four.size(), 8u);
    EXPECT_EQ(std::vector<Made>(four.begin(), four.begin() + 6), three);
    EXPECT_EQ(four[7], (Made{"y [3]", 17, -1, false, false, 4}));
    // Another base moves the same records; another numbering names other ones.
    EXPECT_EQ(Build({kElementRows, 1, 20, 2})[0], (Made{"x [0]", 20, 20, true, true, 2}));
    EXPECT_EQ(Build({kElementRows, 1, 10, 2, Numbering::Bracketed, "", 5})[0], (Made{"x [5]", 10, 10, true, true, 2}));
}

TEST(RecordEngine, RowsMadeAtRunTimeInTheSamePlaceGetTheirOwnFields)
{
    // One buffer of rows, rewritten between builds, as a template that makes its rows while it
    // reads may do.
    FieldRow rows[1] = {{U8, "a [", InAll(0)}};
    EXPECT_EQ(Build({rows, 2, 0, 1}), (std::vector<Made>{{"a [0]", 0, 0, true, true, 1}, {"a [1]", 1, 1, true, true, 1}}));
    rows[0] = {U32, "a [", InAll(0), 0, Export::Zeros};
    EXPECT_EQ(Build({rows, 1, 0, 1}), (std::vector<Made>{{"a [0]", 0, 0, true, false, 4}}));
    rows[0] = {U32, "b [", PerVariant(5, -1, -1, -1, -1)};
    EXPECT_EQ(Build({rows, 1, 0, 1}), (std::vector<Made>{{"b [0]", -1, 5, true, true, 4}}));
}

TEST(RecordEngine, PlainRowsKeepTheirNamesWherePlacedAndBesideARepeatedPart)
{
    const std::vector<Made> at10{{"x [", 10, 10, true, true, 2}, {"y [", 11, -1, false, false, 4}};
    EXPECT_EQ(Build({PlacedRows{kElementRows, 10}}), at10);
    EXPECT_EQ(Build({PlacedRows{kElementRows, 30}})[1], (Made{"y [", 31, -1, false, false, 4}));
    EXPECT_EQ(Build({PlacedRows{kElementRows, 10}}), at10);
    // The same rows, plain and then repeated in one build (one record, so a stride of 0 as a
    // plain part has): the plain ones are not numbered, the repeated ones are.
    const std::vector<Made> mixed = Build({RecordPart(kElementRows), RepeatedRows{kElementRows, 1, 2, 0}});
    EXPECT_EQ(mixed, (std::vector<Made>{{"x [", 0, 0, true, true, 2}, {"y [", 1, -1, false, false, 4},
                                        {"x [0]", 2, 2, true, true, 2}, {"y [0]", 3, -1, false, false, 4}}));
    // Plain rows rewritten in place between builds: each build names its fields after its own rows.
    FieldRow rows[1] = {{U8, "first", InAll(0)}};
    EXPECT_EQ(Build({PlacedRows{rows, 4}}), (std::vector<Made>{{"first", 4, 4, true, true, 1}}));
    rows[0] = {U8, "second", InAll(0)};
    EXPECT_EQ(Build({PlacedRows{rows, 4}}), (std::vector<Made>{{"second", 4, 4, true, true, 1}}));
}
