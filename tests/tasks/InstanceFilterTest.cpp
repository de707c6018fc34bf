// The instance filter's name, index and tag tests, and the size expressions.
#include "tasks/InstanceFilter.h"

#include <gtest/gtest.h>

namespace {

// Switches on filterGiven and fills in only the name part, leaving the tag and the index range at
// their defaults. The outcome of a match then turns on the pattern and the two flags alone.
FilterSettings NameFilter(std::string pattern, bool partial = false, bool caseInsensitive = false)
{
    FilterSettings filter;
    filter.filterGiven = true;
    filter.name = std::move(pattern);
    filter.partial = partial;
    filter.caseInsensitive = caseInsensitive;
    return filter;
}

} // namespace

// Without partial, the pattern must cover the whole name, and "-" stands for any run of
// characters, even an empty one: "TRAMKON-" takes "TRAMKON" but not "xTRAMKONpunch". For "a-bc" on
// "abcbc", letting the wildcard stay empty matches the first "bc" and leaves two characters over,
// so it has to widen to "bc" and match again at the end.
TEST(InstanceFilter, NamePatterns)
{
    struct Case {
        std::string pattern;
        bool partial, caseInsensitive;
        std::string name;
        bool passes;
    };
    const Case cases[] = {
        {"TRAMKON-", false, false, "TRAMKONpunch", true},
        {"TRAMKON-", false, false, "TRAMKON", true},
        {"TRAMKON-", false, false, "xTRAMKONpunch", false},
        {"-KON-", false, false, "TRAMKONpunch", true},
        {"-KON-", false, false, "TRAMKOpunch", false},
        {"-", false, false, "", true},
        {"-", false, false, "anything at all", true},
        {"TRAMKON", false, false, "TRAMKON", true},
        {"TRAMKON", false, false, "TRAMKONpunch", false},
        {"TRAMKON", false, false, "TRAMKO", false},
        // A wildcard must give back characters it swallowed too early.
        {"a-bc", false, false, "abcbc", true},
        {"a-b-c", false, false, "a x b y c", true},
        {"a-b-c", false, false, "a x b y", false},
        {"--x", false, false, "x", true},
        // Partial matching treats "-" as itself.
        {"KON-", true, false, "TRAMKON-punch", true},
        {"KON-", true, false, "TRAMKONpunch", false},
        {"KON", true, false, "TRAMKONpunch", true},
        // Case-insensitive matching lowers both sides.
        {"tramkon-", false, true, "TRAMKONpunch", true},
        {"tramkon-", false, false, "TRAMKONpunch", false},
        {"KONP", true, true, "tramkonpunch", true},
    };
    // Index 0 and the path "TRAM" are fillers: NameFilter sets neither an index range nor a tag,
    // so they can't decide a case.
    for (const Case& c : cases)
        EXPECT_EQ(instanceMatchesFilter(c.name, 0, "TRAM", NameFilter(c.pattern, c.partial, c.caseInsensitive)),
                  c.passes)
            << "pattern " << c.pattern << " name " << c.name;
}

// Both ends of the range are included, so 3-7 takes 3 and 7 but not 8. A reversed range such as
// 7-3 is not swapped round; it selects nothing, not even 5.
TEST(InstanceFilter, IndexRangeAppliesOnlyWhenGiven)
{
    FilterSettings filter;
    filter.filterGiven = true;
    EXPECT_TRUE(instanceMatchesFilter("x", 5, "TXMP", filter)) << "a 0-0 range that was not given selects all";

    struct Case {
        int32_t start, end;
        uint32_t index;
        bool passes;
    };
    const Case cases[] = {
        {0, 0, 0, true}, {0, 0, 1, false}, {5, 5, 5, true}, {5, 5, 4, false},
        {3, 7, 3, true}, {3, 7, 7, true},  {3, 7, 8, false}, {7, 3, 5, false},
    };
    // With this flag on, the same 0-0 range that let index 5 through above becomes a real one: it
    // takes index 0 and refuses index 1.
    filter.indexGiven = true;
    for (const Case& c : cases) {
        filter.indexStart = c.start;
        filter.indexEnd = c.end;
        EXPECT_EQ(instanceMatchesFilter("x", c.index, "TXMP", filter), c.passes)
            << c.start << "-" << c.end << " index " << c.index;
    }
}

// A tag matches either the full path or its last component, with case respected. "OBJC/CHAR"
// therefore fails on "BINA/OBJC/CHAR" although the path ends in it, and "BINA" fails on
// "BINA/PAR3" because a leading component does not count.
TEST(InstanceFilter, TagMatchesPathOrItsSubTag)
{
    struct Case {
        std::string tag, path;
        bool passes;
    };
    const Case cases[] = {
        {"CHAR", "BINA/OBJC/CHAR", true}, {"BINA/OBJC/CHAR", "BINA/OBJC/CHAR", true},
        {"OBJC/CHAR", "BINA/OBJC/CHAR", false}, {"OBJC", "BINA/OBJC", true},
        {"BINA/OBJC", "BINA/OBJC", true},  {"TRIG", "BINA/OBJC", false},
        {"TRIG", "TRIG", true},            {"PAR3", "BINA/PAR3", true},
        {"BINA", "BINA/PAR3", false},      {"BINA", "BINA", true},
        {"txmp", "TXMP", false},
    };
    for (const Case& c : cases) {
        // The name pattern stays unset, which accepts the name "x", so only the tag decides the
        // result.
        FilterSettings filter;
        filter.filterGiven = true;
        filter.tag = c.tag;
        EXPECT_EQ(instanceMatchesFilter("x", 0, c.path, filter), c.passes) << c.tag << " on " << c.path;
    }
}

// Parsing and passing are separate questions. "200-100" and "<0" both parse, yet refuse the sizes
// tried: no size is at once at least 200 and at most 100, and no unsigned size is below zero. The
// last case is the largest 64-bit value and has to parse without loss.
TEST(SizeExpression, ParsesComparisonsRangesAndExactValues)
{
    struct Case {
        std::string expression;
        uint64_t size;
        bool passes;
    };
    const Case cases[] = {
        {"<=512", 512, true}, {"<=512", 513, false}, {"<512", 511, true}, {"<512", 512, false},
        {">=100", 100, true}, {">=100", 99, false},  {">100", 101, true}, {">100", 100, false},
        {"=256", 256, true},  {"256", 256, true},    {"256", 255, false}, {"100-200", 100, true},
        {"100-200", 200, true}, {"100-200", 201, false}, {"200-100", 150, false}, {"<0", 0, false},
        {"18446744073709551615", 18446744073709551615ull, true},
    };
    for (const Case& c : cases) {
        const auto test = SizeTest::parse(c.expression);
        // The result is dereferenced on the next line, so a failed parse must leave the test here;
        // an EXPECT would carry on into an empty result.
        ASSERT_TRUE(test) << c.expression;
        EXPECT_EQ(test->passes(c.size), c.passes) << c.expression << " on " << c.size;
    }
}

// The number must be plain decimal digits from end to end: spaces, signs, hexadecimal and
// exponents are refused, as is an operator or a range with a side left out. 18446744073709551616
// is one more than 64 bits hold and must be refused, not wrapped round to 0.
TEST(SizeExpression, RejectsMalformedExpressions)
{
    for (const char* expression : {"", "< 5", "-5", "5-", "1e3", "abc", "<=", ">", "=", "5 ", "+5", "0x10",
                                   "18446744073709551616", "1-2-3"})
        EXPECT_FALSE(SizeTest::parse(expression)) << '"' << expression << '"';
    // The message quotes the expression exactly as it was typed, inner space included.
    EXPECT_EQ(SizeExpressionError("< 5"),
              "The value \"< 5\" passed to --filter-size/-fs could not be parsed. Use a comparison operator (e.g. "
              "\">100\", \"<=512\"), a range (e.g. \"100-200\"), or an exact value (e.g. \"256\" or \"=256\").");
}
