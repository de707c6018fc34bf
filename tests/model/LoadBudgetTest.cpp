// The budget of what a file's templates may make: its limit, its reservations and settlements,
// and what it counts for a field and a template.
#include "model/LoadBudget.h"

#include "model/Fields.h"
#include "model/Template.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Serves both as an input size whose multiple cannot fit in 64 bits and as the limit or block size
// expected when a sum is capped instead of wrapping.
constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

} // namespace

TEST(LoadBudget, TheLimitIsAMultipleOfTheInputAndAnAllowance)
{
    struct Case {
        uint64_t input, limit;
    };
    // The last input, multiplied, would pass 64 bits. A wrapped product could give a huge file a
    // tiny limit, so the limit has to stop at kMax.
    const Case cases[] = {
        {0, LoadBudget::kAllowance},
        {1000, 1000 * LoadBudget::kBytesMultiple + LoadBudget::kAllowance},
        {uint64_t{300} << 20, (uint64_t{300} << 20) * LoadBudget::kBytesMultiple + LoadBudget::kAllowance},
        {kMax / 2, kMax},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadBudget(c.input).limit(), c.limit) << c.input;
    // With no input size given, the limit is the largest value there is.
    EXPECT_EQ(LoadBudget().limit(), kMax);
}

TEST(LoadBudget, ReservationsAreSettledByWhatAnInstanceHolds)
{
    // A file large enough that its limit holds an instance at the caps: the limit is all there is.
    constexpr uint64_t input = uint64_t{16} << 20;
    ASSERT_GT(LoadBudget(input).limit(), LoadBudget::kInstanceAllowance);
    LoadBudget budget(input);
    const uint64_t limit = budget.limit();
    EXPECT_TRUE(budget.reserve(limit / 2));
    EXPECT_TRUE(budget.reserve(limit - limit / 2));
    // Nothing is left to reserve for this instance.
    EXPECT_FALSE(budget.reserve(1));
    EXPECT_TRUE(budget.exceeded());

    LoadBudget settled(input);
    EXPECT_TRUE(settled.reserve(limit));
    // What the instance holds replaces what it reserved.
    EXPECT_TRUE(settled.settle(1000));
    EXPECT_EQ(settled.used(), 1000u);
    EXPECT_TRUE(settled.reserve(limit - 1000));
    EXPECT_FALSE(settled.reserve(1));

    LoadBudget full(input);
    EXPECT_TRUE(full.settle(limit));
    EXPECT_FALSE(full.exceeded());
    EXPECT_FALSE(full.settle(1));
    EXPECT_TRUE(full.exceeded());
    // Once exceeded, it stays so.
    EXPECT_FALSE(full.reserve(0));

    LoadBudget huge(0);
    EXPECT_FALSE(huge.reserve(kMax));
    EXPECT_FALSE(LoadBudget(0).settle(kMax));
}

TEST(LoadBudget, TheLargestInstanceOfASmallFileMayPassTheLimit)
{
    // Instances settled in turn, each with whether the budget takes it.
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    const uint64_t limit = LoadBudget(0).limit();
    const uint64_t allowance = LoadBudget::kInstanceAllowance;
    struct Case {
        const char* what;
        std::vector<std::pair<uint64_t, bool>> instances;
    };
    const Case cases[] = {
        {"one instance at the allowance", {{allowance, true}}},
        {"one instance past the allowance", {{allowance + 1, false}}},
        {"the largest beside others up to the limit", {{limit / 2, true}, {allowance - limit, true}, {limit / 2, true}}},
        {"nothing beyond the capacity", {{allowance - 10 * kMiB, true}, {10 * kMiB, true}, {1, false}}},
        {"everything but the largest within the limit", {{limit, true}, {limit, true}, {1, false}}},
        {"a second instance past the limit", {{limit + 1, true}, {limit + 1, false}}},
    };
    for (const Case& c : cases) {
        LoadBudget budget(0);
        EXPECT_EQ(budget.capacity(), allowance) << c.what;
        for (size_t i = 0; i < c.instances.size(); ++i) {
            // A reservation answers as the settlement of the same bytes does.
            LoadBudget probe = budget;
            EXPECT_EQ(probe.reserve(c.instances[i].first), c.instances[i].second) << c.what << ", instance " << i;
            EXPECT_EQ(budget.settle(c.instances[i].first), c.instances[i].second) << c.what << ", instance " << i;
        }
    }
}

TEST(LoadBudget, AllocationsTakeWholeHeapBlocks)
{
    struct Case {
        uint64_t size, block;
    };
    // The sizes fit 8 bytes of overhead, rounded up to a multiple of 16, with at least 32: 24 + 8
    // gives 32, 25 + 8 = 33 gives 48, and 1000 + 8 = 1008 stays. kMax must not wrap to a small
    // block.
    const Case cases[] = {{0, 32}, {1, 32}, {24, 32}, {25, 48}, {64, 80}, {1000, 1008}, {kMax, kMax}};
    for (const Case& c : cases)
        EXPECT_EQ(LoadBudget::AllocationBytes(c.size), c.block) << c.size;
}

TEST(LoadBudget, AFieldCountsItsObjectAndItsHeapMemory)
{
    const FieldU32 literal("count", 0, Visibility::Shown, Export::Value, 0u, 0u);
    EXPECT_GE(LoadBudget::FieldBytes(literal), sizeof(FieldU32));

    // A name made at run time, too long to live in the field, takes a block of its own.
    const std::string longName = "ballistic ammo (drop) [123]";
    const FieldU32 named(longName, 0, Visibility::Shown, Export::Value, 0u, 0u);
    // The name has 27 characters, so the difference is one block of 48 bytes. The equality also
    // requires that the literal name adds no heap memory.
    EXPECT_EQ(LoadBudget::FieldBytes(named), LoadBudget::FieldBytes(literal) + LoadBudget::AllocationBytes(longName.size()));

    const FieldString empty("character class", 0, Visibility::Shown, Export::Value, "", "", 64);
    const FieldString text("character class", 0, Visibility::Shown, Export::Value, std::string(64, 'a'), "", 64);
    EXPECT_GE(LoadBudget::FieldBytes(empty), sizeof(FieldString));
    // 64 characters and the terminating zero.
    EXPECT_GE(LoadBudget::FieldBytes(text), LoadBudget::FieldBytes(empty) + 65);

    const FieldDataBlob blob("pixel data", 0, Visibility::Shown, Export::Value, ByteArray(100000, 0), ByteArray{},
                             100000);
    EXPECT_GE(LoadBudget::FieldBytes(blob), sizeof(FieldDataBlob) + 100000);
}

TEST(LoadBudget, ATemplateCountsItsListedFields)
{
    Template plain("TEST", "TESTplain", 1);
    // Taken before any field is listed, so that the growth checked below comes from the fields
    // alone.
    const uint64_t base = LoadBudget::TemplateBytes(plain);
    EXPECT_GE(base, sizeof(Template));

    std::vector<FieldF32> elements;
    // The template keeps pointers to these elements; without the reservation, a growing vector
    // would move them and leave the pointers dangling.
    elements.reserve(1000);
    for (int i = 0; i < 1000; ++i)
        plain.auxFields.push_back(&elements.emplace_back("value [" + std::to_string(i) + "]", i, Visibility::Shown,
                                                         Export::Value, 0.0f, 0.0f));
    // Each listed field costs its object and its pointer in the list. This is a lower bound, as
    // heap blocks may add more.
    EXPECT_GE(LoadBudget::TemplateBytes(plain), base + 1000 * (sizeof(FieldF32) + sizeof(Field*)));
}
