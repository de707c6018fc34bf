// The instance list over hand-made instances: lines, sizes and marks, the list options, and the
// linked sections with their walk over the link graph.
#include "tasks/InstanceList.h"

#include "model/Template.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <climits>
#include <locale>
#include <sstream>

namespace {

// An instance with links in use to the given targets.
class LinkingInstance : public Template {
public:
    // Builds a 32-byte instance with one resolved link field per target, so the list code can walk
    // real FieldLink objects without a file being loaded.
    LinkingInstance(std::string name, uint32_t instanceIndex, std::vector<uint32_t> targets)
        : Template("TEST", std::move(name), 3)
    {
        index.value() = instanceIndex;
        mainSize = 32;
        // mainFields keeps the address of each link, so the vector must not reallocate while it
        // fills. Without this reserve, a later emplace_back could move the links and leave the
        // earlier pointers dangling.
        links.reserve(targets.size());
        for (size_t k = 0; k < targets.size(); ++k) {
            // A link's value carries the target index above the low byte, which is set to 1:
            // target 3 becomes 3 << 8 | 1 = 0x301. The shift binds tighter than the "or", so no
            // brackets are needed.
            links.emplace_back("link " + std::to_string(k), static_cast<int32_t>(2 + k), Visibility::Shown,
                               Export::Value, targets[k] << 8 | 1, 0u, 0u);
            // The resolver gives the same name for any target; the listings print the names of the
            // instances themselves, so this text does not show in the linked sections.
            links.back().resolveLink([](uint32_t) { return std::string("target"); });
            mainFields.push_back(&links.back());
        }
    }
    // Owns the links that mainFields points to. Adding to it after construction could move them
    // and break those pointers.
    std::vector<FieldLink> links;
};

// Two arrays kept in step: entry i of descriptors belongs to instance i. The instances sit behind
// unique_ptr, so a reference returned by add stays valid while later calls grow the vector, and
// the tests rely on that.
struct Level {
    std::vector<std::unique_ptr<Template>> instances;
    std::vector<InstanceDescriptor> descriptors;

    // Adds an instance whose index is its position, with a matching descriptor.
    LinkingInstance& add(std::string name, std::vector<uint32_t> targets = {})
    {
        // Read before the push, so the first instance gets index 0.
        const auto index = static_cast<uint32_t>(instances.size());
        instances.push_back(std::make_unique<LinkingInstance>(std::move(name), index, std::move(targets)));
        descriptors.emplace_back();
        // Equal to the mainSize that LinkingInstance starts with. Tests that want a discrepancy
        // change one of the two afterwards.
        descriptors.back().dataSize.value() = 32;
        // The cast holds because add is what fills this vector, and it creates nothing but
        // LinkingInstance objects. Put another Template type in by hand and it would no longer be
        // true.
        return static_cast<LinkingInstance&>(*instances.back());
    }
};

// The returned count is kept beside the text, since a listing can print a heading and still count
// nothing.
struct Listed {
    int count;
    std::string out, err;
};

// Runs the list with the standard streams captured. The capture has to exist before the call, and
// its text is read while it is still alive.
Listed List(const Level& level, const FilterSettings& filter, const ListSettings& list = {})
{
    CaptureStreams capture;
    const int count = ListInstanceRecords("level.dat", level.instances, level.descriptors, filter, list);
    return {count, capture.out(), capture.err()};
}

// Partial matching stays off, so "TESTa" picks that one instance, while "TEST-" picks each name
// with the prefix.
FilterSettings NameFilter(std::string pattern)
{
    FilterSettings filter;
    filter.filterGiven = true;
    filter.name = std::move(pattern);
    return filter;
}

} // namespace

// The last instance stands at position 4 but claims index 9. With five descriptors there is none
// for it, so its line has no size and a message follows on standard output; it still adds to the
// count of 5, and standard error stays empty.
TEST(InstanceList, LinesShowSizesPlaceholdersAndOutOfRangeIndexes)
{
    Level level;
    level.add("TESTplain");
    // A placeholder is listed without a size, even though this one has a mainSize of 32.
    level.add("TESTmark").isPlaceholder = true;
    auto& certified = level.add("TESTgrown");
    // Only certified instances here are held against their descriptor. TESTplain has 32 bytes
    // loaded where the same sum gives 32 - 24 = 8, yet it prints its plain size.
    certified.certified = true;
    certified.mainSize = 40; // 32 listed, 24 padding, so 8 expected against 40 loaded
    auto& shrunk = level.add("TESTshrunk");
    shrunk.certified = true;
    shrunk.mainSize = 8;
    shrunk.auxSize = 4; // 32 - 24 + 4 = 12 expected, 12 loaded: no discrepancy
    level.add("TESTstray").index.value() = 9;

    const Listed listed = List(level, FilterSettings{});
    EXPECT_EQ(listed.count, 5);
    EXPECT_EQ(listed.out, "Printing instance list for level.dat.\n"
                          "TESTplain (#0) (size in memory: 32 bytes)\n"
                          "TESTmark (#1) (placeholder)\n"
                          "TESTgrown (#2) (data discrepancy: 32 listed instance data size - 24 post-instance on-disk "
                          "padding + 0 aux data size = 8 - 40 loaded = -32)\n"
                          "TESTshrunk (#3) (size in memory: 12 bytes)\n"
                          "TESTstray (#9)\n"
                          "Encountered index val 9 which exceeds instance desc array size of 5.\n");
    EXPECT_EQ(listed.err, "");
}

// A facet with any grouping and separator, for standard output while a test lists.
class GroupingFacet : public std::numpunct<char> {
public:
    GroupingFacet(std::string grouping, char separator) : grouping_(std::move(grouping)), separator_(separator) {}

private:
    // Both overrides answer from the stored members, so one class can stand for any number style
    // without a named system locale being installed.
    std::string do_grouping() const override { return grouping_; }
    char do_thousands_sep() const override { return separator_; }
    std::string grouping_;
    char separator_;
};

// Checks the numbers in the lines against an ordinary stream with the same locale. A fast path for
// writing numbers must give the same digits and separators for each grouping tried, indexes and
// negative numbers included.
TEST(InstanceList, NumbersAreGroupedAsTheOutputStreamGroupsThem)
{
    // The largest numbers a line can show: sizes near twice the largest 32-bit number, and a
    // discrepancy as far below zero.
    Level level;
    // The two sizes add up to 8000000000, past the 4294967295 that 32 bits hold, so the sum must
    // be made in 64 bits.
    auto& large = level.add("TESTlarge");
    large.mainSize = 4000000000u;
    large.auxSize = 4000000000u;
    auto& grown = level.add("TESTgrown");
    grown.certified = true;
    grown.mainSize = 4000000000u;
    grown.auxSize = 4000000000u;
    // A listed size of 7 has no padding taken off, where the 32 of the test before loses 24. The
    // line therefore reads 7 - 0 + 4000000000 = 4000000007, and less the 8000000000 loaded that is
    // -3999999993.
    level.descriptors[1].dataSize.value() = 7;

    // None, the usual one, Indian-style, every digit, CHAR_MAX (no more separators from there
    // on), and a first size of 0 (none at all).
    const std::string groupings[] = {"", "\3", "\3\2", "\1", std::string("\3") + char{CHAR_MAX}, std::string("\0", 1)};
    // The last grouping is built with an explicit length; from the bare literal, the string would
    // end at its zero byte and merely repeat the empty case.
    for (const std::string& grouping : groupings) {
        // The locale takes ownership of the facet and deletes it with its last copy, so each round
        // needs a new one and nothing here frees it.
        const std::locale grouped(std::locale::classic(), new GroupingFacet(grouping, '\''));
        // Lets a plain stream do the grouping, so the expectation needs no hand-written
        // separators. For 8000000000, "\3" gives 8'000'000'000 and "\3\2" gives 8'00'00'00'000.
        const auto text = [&grouped](int64_t value) {
            std::ostringstream stream;
            stream.imbue(grouped);
            stream << value;
            return stream.str();
        };
        const std::string expected = "Printing instance list for level.dat.\n"
                                     "TESTlarge (#" + text(0) + ") (size in memory: " + text(8000000000) + " bytes)\n"
                                     "TESTgrown (#" + text(1) + ") (data discrepancy: " + text(7) +
                                     " listed instance data size - " + text(0) + " post-instance on-disk padding + " +
                                     text(4000000000) + " aux data size = " + text(4000000007) + " - " +
                                     text(8000000000) + " loaded = " + text(-3999999993) + ")\n";
        // Standard output carries the grouped locale for this one call. The old one goes back
        // before the comparison, so a failure message and the later tests print their numbers as
        // usual.
        const std::locale previous = std::cout.imbue(grouped);
        const Listed listed = List(level, FilterSettings{});
        std::cout.imbue(previous);
        EXPECT_EQ(listed.out, expected) << "grouping " << testing::PrintToString(grouping);
    }
}

// Six instances cover the modes between them. An orphan must be both unnamed and not linked to: #1
// is one, #3 is unnamed but linked to by #4, and #0 has no linkers but has a name. "Only orphans"
// therefore lists #1 alone, and "no orphans" drops just that one.
TEST(InstanceList, ShowModesAndSizeFilter)
{
    Level level;
    level.add("TESTnamed");
    level.add("").isUnnamed = true; // an orphan: unnamed and nothing links to it
    level.add("TESTmark").isPlaceholder = true;
    auto& linked = level.add("");
    linked.isUnnamed = true;
    // This link to index 3 is what keeps the unnamed instance above from being an orphan; the
    // number must follow if instances are added before it.
    level.add("TESTuser", {3});
    // The one size apart from the 32 of the others. It sits exactly on the upper end of "33-600",
    // while 32 falls just below the lower end.
    level.add("TESTbig").mainSize = 600;

    struct Case {
        std::string label;
        ListSettings list;
        std::string sizeExpr;
        std::vector<std::string> names; // index of each listed instance
    };
    auto with = [](ShowMode placeholders, ShowMode unnamed, ShowMode orphans) {
        ListSettings list;
        list.showPlaceholders = placeholders;
        list.showUnnamed = unnamed;
        list.showOrphans = orphans;
        return list;
    };
    const ShowMode yes = ShowMode::Yes, no = ShowMode::No, only = ShowMode::Only;
    const Case cases[] = {
        {"defaults", with(yes, yes, yes), "", {"#0", "#1", "#2", "#3", "#4", "#5"}},
        {"no placeholders", with(no, yes, yes), "", {"#0", "#1", "#3", "#4", "#5"}},
        {"only placeholders", with(only, yes, yes), "", {"#2"}},
        {"no unnamed", with(yes, no, yes), "", {"#0", "#2", "#4", "#5"}},
        {"only unnamed", with(yes, only, yes), "", {"#1", "#3"}},
        {"only orphans", with(yes, yes, only), "", {"#1"}},
        {"no orphans", with(yes, yes, no), "", {"#0", "#2", "#3", "#4", "#5"}},
        {"at most 512 bytes", with(yes, yes, yes), "<=512", {"#0", "#1", "#2", "#3", "#4"}},
        {"range up to its upper end", with(yes, yes, yes), "33-600", {"#5"}},
        {"exact size", with(yes, yes, yes), "=600", {"#5"}},
    };
    for (const Case& c : cases) {
        // Only the size expression is set and filterGiven is left alone, so the size cases also
        // show that the expression works without it. An empty expression puts no limit on the
        // size.
        FilterSettings filter;
        filter.sizeExpr = c.sizeExpr;
        const Listed listed = List(level, filter, c.list);
        std::vector<std::string> names;
        // Cuts "#n" out of each "(#n)". With "(#" at 10 and ")" at 14, the text starts at 11 and
        // is 14 - 10 - 1 = 3 characters long, as in "#12". This works because no name in the level
        // contains "(#".
        for (size_t at = listed.out.find("(#"); at != std::string::npos; at = listed.out.find("(#", at + 1))
            names.push_back(listed.out.substr(at + 1, listed.out.find(')', at) - at - 1));
        EXPECT_EQ(names, c.names) << c.label;
        EXPECT_EQ(listed.count, static_cast<int>(c.names.size())) << c.label;
    }
}

// An empty result is not an error: the heading still appears and the count is 0.
TEST(InstanceList, OrphansOnlyWithoutUnnamedInstancesPrintsTheHeadingAlone)
{
    Level level;
    level.add("TESTa");
    ListSettings list;
    list.showOrphans = ShowMode::Only;
    const Listed listed = List(level, FilterSettings{}, list);
    EXPECT_EQ(listed.count, 0);
    EXPECT_EQ(listed.out, "Printing instance list for level.dat.\n");
}

// The expression has to be parsed before anything is printed, as not even the heading may reach
// standard output.
TEST(InstanceList, BadSizeExpressionListsNothing)
{
    Level level;
    level.add("TESTa");
    FilterSettings filter;
    filter.filterGiven = true;
    filter.sizeExpr = "-5";
    const Listed listed = List(level, filter);
    EXPECT_EQ(listed.count, 0);
    EXPECT_EQ(listed.out, "");
    // rfind with position 0 can match only at the start, so this tests the beginning of the
    // message and leaves its closing advice unchecked.
    EXPECT_EQ(listed.err.rfind("Error: The value \"-5\" passed to --filter-size/-fs could not be parsed.", 0), 0u)
        << listed.err;
}

TEST(InstanceList, MismatchedInstanceAndDescriptorCountsListNothing)
{
    Level level;
    level.add("TESTa");
    // Makes one instance face two descriptors. The lengths are compared up front and both appear
    // in the message, with a count of 0.
    level.descriptors.emplace_back();
    const Listed listed = List(level, FilterSettings{});
    EXPECT_EQ(listed.count, 0);
    EXPECT_EQ(listed.err, "Error: instance array is 1 and instance descriptor array is 2.\n");
}

// A's linkers B and D are printed together first, then each gets a section of its own if it has
// linkers not yet shown. D also links to B but is already listed, so B's section holds C alone; C
// and D have no linkers and get no heading. The count of 4 includes A, as the mode is Yes and not
// Only.
TEST(InstanceList, LinkersAreFoundRecursivelyAndListedOnce)
{
    // C -> B -> A, and D links to both A and B.
    Level level;
    level.add("TESTa");
    level.add("TESTb", {0});
    level.add("TESTc", {1});
    level.add("TESTd", {0, 1});
    ListSettings list;
    list.showLinkers = ShowMode::Yes;
    const Listed listed = List(level, NameFilter("TESTa"), list);
    EXPECT_EQ(listed.out, "Printing filtered instance list for level.dat.\n"
                          "TESTa (#0) (size in memory: 32 bytes)\n"
                          "\n"
                          "Printing instances that link to filtered instances for level.dat.\n"
                          "TESTb (#1) (size in memory: 32 bytes)\n"
                          "TESTd (#3) (size in memory: 32 bytes)\n"
                          "\n"
                          "Printing instances that link to TESTb (#1).\n"
                          "TESTc (#2) (size in memory: 32 bytes)\n");
    EXPECT_EQ(listed.count, 4);
}

// An instance's direct targets are printed as one block before the walk goes down into the first
// of them, so C appears above D although D's section comes before C's own.
TEST(InstanceList, LinkeesWalkDepthFirstInIndexOrderAndEndOnCycles)
{
    // A links to B and C; B to D; D to F and back to A; C to E.
    Level level;
    level.add("TESTa", {1, 2});
    level.add("TESTb", {3});
    level.add("TESTc", {4});
    // The link back to 0 closes the cycle. A is where the walk started, so it is not listed again
    // and D's section shows F alone.
    level.add("TESTd", {5, 0});
    level.add("TESTe");
    level.add("TESTf");
    ListSettings list;
    // Only leaves out the filtered instance itself, which makes the count 5, B to F, and starts
    // the output at the linked section.
    list.showLinkees = ShowMode::Only;
    const Listed listed = List(level, NameFilter("TESTa"), list);
    // Depth first: everything below B comes before what is below C.
    EXPECT_EQ(listed.out, "Printing instances linked to by filtered instances for level.dat.\n"
                          "TESTb (#1) (size in memory: 32 bytes)\n"
                          "TESTc (#2) (size in memory: 32 bytes)\n"
                          "\n"
                          "Printing instances linked to by TESTb (#1).\n"
                          "TESTd (#3) (size in memory: 32 bytes)\n"
                          "\n"
                          "Printing instances linked to by TESTd (#3).\n"
                          "TESTf (#5) (size in memory: 32 bytes)\n"
                          "\n"
                          "Printing instances linked to by TESTc (#2).\n"
                          "TESTe (#4) (size in memory: 32 bytes)\n");
    EXPECT_EQ(listed.count, 5);
}

// Each link opens another level of the walk, so a function calling itself once per link would go
// about 100000 calls deep. The walk has to keep its pending work outside the call stack.
TEST(InstanceList, ChainOfAHundredThousandLinksDoesNotExhaustTheStack)
{
    // Instance i links to i - 1; the linkers of instance 0 form one chain through the file.
    constexpr uint32_t kLength = 100000;
    Level level;
    level.add("TESTfirst");
    for (uint32_t i = 1; i < kLength; ++i)
        level.add("TESTlink", {i - 1});
    ListSettings list;
    list.showLinkers = ShowMode::Only;
    FilterSettings filter;
    filter.filterGiven = true;
    // The range is left at its default of 0-0, which once marked as given selects instance 0
    // alone, the end that the chain leads to.
    filter.indexGiven = true;
    const Listed listed = List(level, filter, list);
    // One less than the number of instances, because the starting one is not listed under Only.
    EXPECT_EQ(listed.count, static_cast<int>(kLength - 1));
    const std::string last = "Printing instances that link to TESTlink (#99998).\nTESTlink (#99999) (size in memory: "
                             "32 bytes)\n";
    // Guards the subtraction below: with a shorter output the unsigned difference would wrap round
    // and substr would throw instead of reporting a failure.
    ASSERT_GE(listed.out.size(), last.size());
    EXPECT_EQ(listed.out.substr(listed.out.size() - last.size()), last);
}

TEST(InstanceList, FieldValuesFollowTheirInstance)
{
    Level level;
    auto& a = level.add("TESTa", {1});
    level.add("TESTb");
    // The layout has to be done by hand, as no file is loaded. It also replaces the 32 bytes set
    // by the constructor, which is why the lines below show 12.
    for (const auto& instance : level.instances)
        instance->layoutMainFields(3);
    ListSettings list;
    list.listFields = true;
    // Field names take the same wildcard as instance names, so this covers "link 0" and any
    // further link.
    list.fieldName = "link-";
    {
        const Listed listed = List(level, NameFilter("TESTa"), list);
        EXPECT_EQ(listed.out, "Printing filtered instance list with field values for level.dat.\n"
                              "TESTa (#0) (size in memory: 12 bytes)\n"
                              "  link 0: " + a.links[0].toString() + "\n\n");
    }
    // A value filter keeps only the instances with a matching field among the named ones.
    FilterSettings byValue = NameFilter("TEST-");
    // The name pattern takes both instances, but TESTb was added without targets and so has no
    // field called "link-" to match. It drops out and the count is 1.
    byValue.fieldValue = "1";
    const Listed listed = List(level, byValue, list);
    EXPECT_EQ(listed.count, 1);
    EXPECT_EQ(listed.out, "Printing filtered instance list with field values for level.dat.\n"
                          "TESTa (#0) (size in memory: 12 bytes)\n"
                          "  link 0: " + a.links[0].toString() + "\n\n");
}
