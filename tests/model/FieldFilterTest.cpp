/*
 * Checks how a filter text is matched against a field. The text is sorted into a class by its
 * form, numbers are parsed and compared, and the type of the field decides which classes it
 * answers to and whether its stored number, its shown text or both count. The first tests call
 * these steps as free functions, the later ones go through matchesFilter. Flag-set classes
 * remember the unknown names they have warned about, so the last test depends on the order of its
 * calls and on names that no earlier test has used.
 */
#include "model/FieldFilter.h"
#include "model/Fields.h"

#include "support/CaptureStreams.h"
#include "support/DescriptorFlags.h"
#include "support/GroupingLocale.h"

#include <gtest/gtest.h>

#include <cmath>

// The form of the text alone decides, without knowing the field. A prefix or operator with nothing
// usable after it falls back to plain text, as "has:", "<" and "5-" do, and the words and prefixes
// are case-sensitive.
TEST(FilterClassifier, SortsTextsIntoClasses)
{
    struct Case { std::string text; FilterClass cls; };
    // A minus sign can be a sign or the dash of a range: "-5--1" runs from -5 to -1, while "-5" is
    // a single number. A date with dashes is text, because its parts do not form two numbers.
    const Case cases[] = {
        {"", FilterClass::Text},
        {"has:", FilterClass::Text},
        {"has:A", FilterClass::Flags},
        {"has no:", FilterClass::Text},
        {"has no:A", FilterClass::Flags},
        {"has none", FilterClass::Flags},
        {"has nothing", FilterClass::Text},
        {"type:", FilterClass::Text},
        {"type:A", FilterClass::Type},
        {"type not:", FilterClass::Text},
        {"type not:A", FilterClass::Type},
        {"true", FilterClass::Bool},
        {"false", FilterClass::Bool},
        {"yes", FilterClass::Bool},
        {"no", FilterClass::Bool},
        {"True", FilterClass::Text},
        {"YES", FilterClass::Text},
        {"-5", FilterClass::Number},
        {"10-20", FilterClass::Number},
        {"-5--1", FilterClass::Number},
        {"5-", FilterClass::Text},
        {"<", FilterClass::Text},
        {"<=", FilterClass::Text},
        {"<=0x10", FilterClass::Number},
        {">5", FilterClass::Number},
        {"<5x", FilterClass::Text},
        {"1,000", FilterClass::Number},
        {"0x5DC", FilterClass::Number},
        {"1.5e3", FilterClass::Number},
        {"1.5e3x", FilterClass::Text},
        {"1e-5", FilterClass::Number},
        {"!=abc", FilterClass::Text},
        {"!=60", FilterClass::Number},
        {"!=60-90", FilterClass::Number},
        {"!=", FilterClass::Text},
        {"=abc", FilterClass::Text},
        {"=12", FilterClass::Number},
        {"==12", FilterClass::Text},
        {"2024/07/12", FilterClass::Text},
        {"2024-07-12 04:00:00 PM", FilterClass::Text},
        {"gun", FilterClass::Text},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyFilterValue(c.text), c.cls) << c.text;
}

// Commas are dropped wherever they stand, so "1,0,0" is 100, but a text of commas alone is no
// number. Leading spaces are accepted and trailing ones are not, because the number has to reach
// the end of the text.
TEST(FilterNumbers, ParseAcceptsWholeNumbersOnly)
{
    struct Case { std::string text; bool ok; double number; };
    // The largest hexadecimal value has 16 digits F; one more than that is refused rather than cut
    // off. In the last case the literal is split so that the 5 does not join the octal escape, and
    // the length 3 keeps the text from ending at the zero byte.
    const Case cases[] = {
        {"", false, 0},
        {",", false, 0},
        {"1,000", true, 1000},
        {"1,0,0", true, 100},
        {"-2.5", true, -2.5},
        {"+7", true, 7},
        {" 12", true, 12},
        {"12 ", false, 0},
        {"1e3", true, 1000},
        {"0x10", true, 16},
        {"0X1f", true, 31},
        {"0x", false, 0},
        {"0xg", false, 0},
        {"0x10g", false, 0},
        {"0xFFFFFFFFFFFFFFFF", true, 18446744073709551615.0},
        {"0x10000000000000000", false, 0}, // too large for the hexadecimal reader
        {"1e999", false, 0},               // too large for the decimal reader
        {"abc", false, 0},
        {"inf", true, INFINITY},
        {std::string("1\0" "5", 3), false, 0}, // a zero byte must not end the number early
    };
    for (const auto& c : cases) {
        // No case expects -99, so a call that reports success without storing a number is caught.
        double number = -99;
        EXPECT_EQ(parseFilterNumber(c.text, number), c.ok) << c.text;
        // The number is compared for accepted texts only; what a refused text leaves in it is not
        // laid down here.
        if (c.ok) {
            EXPECT_EQ(number, c.number) << c.text;
        }
    }
    // NaN is tested apart from the table because it is not equal to itself, so EXPECT_EQ would
    // fail even on a correct result.
    double nan = 0;
    EXPECT_TRUE(parseFilterNumber("nan", nan));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(FilterNumbers, MatchComparesRangesEqualityAndNegation)
{
    struct Case { std::string value; std::string filter; bool match; };
    // A range with its ends swapped is empty, so "20-10" does not even match 20. Negation turns
    // the result around, also for a value that is no number, which is why "abc" matches "!=5" but
    // not "5" or ">5".
    const Case cases[] = {
        {"1,500", "1500", true},
        {"1,500", "1,500", true},
        {"1,500", "=1500", true},
        {"1,500", ">1000", true},
        {"1,500", ">1500", false},
        {"1,500", ">=1500", true},
        {"1,500", "<1500", false},
        {"1,500", "<=1,500", true},
        {"1,500", "1000-2000", true},
        {"1,500", "1500-1500", true},
        {"1,500", "0x5DC", true},
        {"1,500", "!=1600", true},
        {"1,500", "!=1500", false},
        {"1,500", "!=1000-2000", false},
        {"1,500", "=>1000", true},
        {"15", "20-10", false},
        {"20", "20-10", false},
        {"0.33333", "0.3333", true},
        {"0.33333", "0.3332", false},
        {"1.00005", "1", true},
        {"1.0002", "1", false},
        {"10.00005", "5-10", true},   // a range is widened by the tolerance
        {"10.0002", "5-10", false},
        {"10.00005", "<=10", false},  // a comparison is exact
        {"-3", "-5--1", true},
        {"-3", "-5-1", true},
        {"0", "-5", false},
        {"-5", "-5", true},
        {"abc", "5", false},
        {"abc", "!=5", true},          // a value that is no number is "not 5"
        {"abc", ">5", false},
        {"5", "<abc", false},
        {"5", "5-abc", false},         // not a range: the whole "5-abc" is no number
        {"0x20", "32", true},
        {"0x20", "0x20", true},
        {"nan", "nan", false},
        {"5", "!=", false},            // "!=" alone is no negation, and no number
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchNumericFilter(c.value, c.filter), c.match) << c.value << " vs " << c.filter;
}

TEST(FieldFilter, NumberFieldsCompareTheirShownText)
{
    GroupingLocale grouping;
    FieldU32 u32("count", 0, Visibility::Shown, Export::Value, 1500, 0);
    // Stops the test if the locale does not group digits, as the checks below are meant to run
    // against a shown text with a comma in it.
    ASSERT_EQ(u32.toString(), "1,500");
    for (const char* filter : {"1500", "1,500", "=1500", ">1000", "1000-2000", "0x5DC", "!=1600"})
        EXPECT_TRUE(u32.matchesFilter(filter)) << filter;
    // The trailing space in "1,500 " makes it plain text, and a number field does not match that
    // even though the digits agree.
    for (const char* filter : {"1.5e3x", "yes", "1600", "has:x", "type:x", "1,500 "})
        EXPECT_FALSE(u32.matchesFilter(filter)) << filter;

    FieldF32 f32("scale", 0, Visibility::Shown, Export::Value, 0.333333f, 0.0f);
    EXPECT_TRUE(f32.matchesFilter("0.3333"));
    EXPECT_FALSE(f32.matchesFilter("0.3332"));

    FieldS16 s16("delta", 0, Visibility::Shown, Export::Value, -1000, 0);
    EXPECT_TRUE(s16.matchesFilter("-1000"));
    // Here the minus belongs to the number: -1000 is less than -999.
    EXPECT_TRUE(s16.matchesFilter("<-999"));
    EXPECT_FALSE(s16.matchesFilter("20-10"));

    // The value is compared as a number, so decimal 32 and hexadecimal 0x20 are the same filter.
    // The trailing space again turns the filter into text.
    FieldOffset offset("offset", 0, Visibility::Shown, Export::Value, 0x20, 0);
    EXPECT_TRUE(offset.matchesFilter("32"));
    EXPECT_TRUE(offset.matchesFilter("0x20"));
    EXPECT_FALSE(offset.matchesFilter("0x20 "));

    FieldChecksum checksum("sum", 0, Visibility::Shown, Export::Value, 0xABCDEF, 0);
    EXPECT_TRUE(checksum.matchesFilter("0xABCDEF"));
    // The two values differ by 1 in the last digit, and the comparison still tells them apart.
    EXPECT_TRUE(checksum.matchesFilter(">0xABCDEE"));
}

TEST(FieldFilter, TextFilterMatchesStringsAndTagsExactly)
{
    // A string field answers to plain text filters only. "123" is classed as a number, so it does
    // not match even a string holding exactly these characters; "yes" and "has:A" are lost to
    // their classes in the same way.
    FieldString number("name", 0, Visibility::Shown, Export::Value, "123", "", 0);
    for (const char* filter : {"123", "=123", "!=5", "yes", "has:A", "type:A", ""})
        EXPECT_FALSE(number.matchesFilter(filter)) << filter;

    FieldString name("name", 0, Visibility::Shown, Export::Value, "gun", "", 0);
    EXPECT_TRUE(name.matchesFilter("gun"));
    EXPECT_FALSE(name.matchesFilter("Gun"));
    EXPECT_FALSE(name.matchesFilter("gu"));

    // The value holds the letters with the first one in the highest byte: 0x54, 0x58, 0x4D, 0x50
    // is "TXMP".
    FieldTag tag("tag", 0, Visibility::Shown, Export::Value, 0x54584D50, 0, false);
    EXPECT_TRUE(tag.matchesFilter("TXMP"));
    EXPECT_FALSE(tag.matchesFilter("txmp"));

    FieldU32 count("count", 0, Visibility::Shown, Export::Value, 5, 0);
    EXPECT_FALSE(count.matchesFilter("gun"));
}

// Raw data cannot be filtered at all: neither a number, nor a text describing empty data, nor the
// empty filter matches, although the fields hold no bytes.
TEST(FieldFilter, DataFieldsMatchNothing)
{
    FieldDataBlob blob("blob", 0, Visibility::Shown, Export::Value, ByteArray{}, ByteArray{}, 0);
    FieldPadding pad("pad", 0, Visibility::Shown, Export::Value, ByteArray{}, ByteArray{}, 0);
    FieldDataSpan span("span", 0, Visibility::Shown, Export::Value, ByteView(), ByteView());
    for (const char* filter : {"0", "0 bytes of data ()", "0x", "", "0 bytes of data"}) {
        EXPECT_FALSE(blob.matchesFilter(filter)) << filter;
        EXPECT_FALSE(pad.matchesFilter(filter)) << filter;
        EXPECT_FALSE(span.matchesFilter(filter)) << filter;
    }
}

TEST(FieldFilter, BoolMatchesWordsAndItsByte)
{
    struct Case { uint8_t byte; std::string filter; bool match; };
    // Any byte other than 0 counts as true for the words, while a number filter looks at the byte
    // itself: 7 matches "true", "7" and ">5". "True" is plain text and matches nothing.
    const Case cases[] = {
        {1, "true", true}, {1, "yes", true}, {1, "false", false}, {1, "no", false},
        {0, "false", true}, {0, "no", true}, {0, "true", false},
        {7, "true", true}, {7, "7", true}, {7, ">5", true}, {1, "1", true},
        {1, "True", false}, {1, "other value (1)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldBool("bool", 0, Visibility::Shown, Export::Value, c.byte, 0).matchesFilter(c.filter), c.match)
            << int(c.byte) << " " << c.filter;
}

TEST(FieldFilter, SizesAndDatesCompareTheirStoredNumber)
{
    GroupingLocale grouping;
    // A size is filtered by its plain number and not by its shortened display, so even the field's
    // own shown text does not match.
    FieldSize32 size("size", 0, Visibility::Shown, Export::Value, 10000000, 0);
    EXPECT_TRUE(size.matchesFilter("10000000"));
    EXPECT_TRUE(size.matchesFilter("10,000,000"));
    EXPECT_TRUE(size.matchesFilter(">9999999"));
    EXPECT_FALSE(size.matchesFilter("10.00"));
    EXPECT_FALSE(size.matchesFilter(size.toString()));

    FieldSize16 small("size", 0, Visibility::Shown, Export::Value, 2048, 0);
    EXPECT_TRUE(small.matchesFilter("2048"));
    EXPECT_FALSE(small.matchesFilter("2.05"));

    // The date is packed as year, month and day: 24 * 65536 + 7 * 256 + 12 = 1574668, shown as
    // 2024/07/12. Unlike a size, a date matches both its number and its shown text.
    FieldDate24 date("date", 0, Visibility::Shown, Export::Value, (24u << 16) | (7u << 8) | 12u, 0);
    EXPECT_TRUE(date.matchesFilter("2024/07/12"));
    EXPECT_TRUE(date.matchesFilter("1574668"));
    EXPECT_FALSE(date.matchesFilter("2024/07/13"));
    EXPECT_FALSE(date.matchesFilter("true"));

    FieldDate32 time("time", 0, Visibility::Shown, Export::Value, 1720800000, 0);
    EXPECT_TRUE(time.matchesFilter("1720800000"));
    EXPECT_TRUE(time.matchesFilter(">1,700,000,000"));
    // The shown text is plain text to the classifier, so it is compared as a whole and not as a
    // number.
    EXPECT_TRUE(time.matchesFilter(time.toString()));
}

TEST(FieldFilter, LinksMatchTheirIndexWhenInUseAndTheirTargetName)
{
    // The lowest bit marks the link as in use, and the index starts at bit 8. Number filters see
    // the index 1234, text filters the resolved name; the complete shown text matches neither.
    FieldLink used("link", 0, Visibility::Shown, Export::Value, (1234u << 8) | 1, 0, 0);
    used.resolveLink([](uint32_t) { return std::string("gun"); });
    EXPECT_TRUE(used.matchesFilter("1234"));
    EXPECT_TRUE(used.matchesFilter("1,234"));
    EXPECT_TRUE(used.matchesFilter("1000-2000"));
    EXPECT_TRUE(used.matchesFilter("gun"));
    EXPECT_FALSE(used.matchesFilter("index #1234 (gun)"));
    EXPECT_FALSE(used.matchesFilter("true"));

    FieldLink unused("link", 0, Visibility::Shown, Export::Value, 1234u << 8, 0, 0);
    // The resolver would give a name here too, but a link not in use keeps an empty one. Its index
    // is not compared either, so even "!=5" fails, unlike for a value that is merely no number.
    unused.resolveLink([](uint32_t) { return std::string("gun"); });
    for (const char* filter : {"1234", "0", "!=5", "unused", "gun", "true"})
        EXPECT_FALSE(unused.matchesFilter(filter)) << filter;
    EXPECT_TRUE(unused.matchesFilter("")); // its empty target name
}

TEST(FieldFilter, TypeCodesMatchNamesCodesAndTexts)
{
    // The maps are joined by id: the stored code 7 belongs to id 2, whose name is "seven". Number
    // filters compare the code and not the id, so "7" matches and "2" does not.
    const IdValueMap codes{{0, 100}, {1, 3}, {2, 7}};
    const IdNameMap names{{0, "none"}, {1, "three"}, {2, "seven"}};
    FieldTypeCode16 seven("kind", 0, Visibility::Shown, Export::Value, 7, 0, &codes, &names);
    struct Case { std::string filter; bool match; };
    const Case cases[] = {
        {"type:seven", true}, {"type:three", false}, {"type:Seven", false},
        {"type not:three", true}, {"type not:seven", false},
        {"7", true}, {"2", false}, {">5", true},
        {"seven", true}, {"three", false},
        {"has:seven", false}, {"true", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(seven.matchesFilter(c.filter), c.match) << c.filter;

    // A code no entry has shows id 0's name, and only that name matches.
    FieldTypeCode16 unknown("kind", 0, Visibility::Shown, Export::Value, 42, 0, &codes, &names);
    EXPECT_EQ(unknown.toString(), "none");
    // Only the name falls back to id 0. The number stays the stored 42, so the filter "100", the
    // code of id 0, does not match.
    EXPECT_TRUE(unknown.matchesFilter("type:none"));
    EXPECT_FALSE(unknown.matchesFilter("type:three"));
    EXPECT_FALSE(unknown.matchesFilter("type:seven"));
    EXPECT_TRUE(unknown.matchesFilter("42"));
    EXPECT_FALSE(unknown.matchesFilter("100"));

    // Without a name for id 0 the fallback has nothing to show, and the message about the failed
    // lookup takes the place of the name, in type filters as well.
    const IdNameMap noZero{{1, "three"}, {2, "seven"}};
    FieldTypeCode8 unnamed("kind", 0, Visibility::Shown, Export::Value, 42, 0, &codes, &noZero);
    for (const char* filter : {"type:three", "type:seven", "type:none"})
        EXPECT_FALSE(unnamed.matchesFilter(filter)) << filter;
    EXPECT_TRUE(unnamed.matchesFilter("type:(lookup of type value 0 failed!)"));
}

namespace {
// Masks and names are joined by id, so 0x4 is "Flag C" through id 3. Id 4 has a mask without a
// name and id 5 a name without a mask.
const IdValueMap kBits{{1, 0x1}, {2, 0x2}, {3, 0x4}, {4, 0x8}};
const IdNameMap kNames{{1, "FlagA"}, {2, "FlagB"}, {3, "Flag C"}, {5, "Unmasked"}};
}

TEST(FieldFilter, FlagSetTermsMustAllHold)
{
    FieldFlagSet32 flags("flags", 0, Visibility::Shown, Export::Value, 0x3, 0, &kBits, &kNames); // FlagA and FlagB
    struct Case { std::string filter; bool match; };
    // A name runs up to the next "has:" or "has no:" or to the end of the text, which allows
    // spaces in names but makes stray words part of them: "FlagA and more" is looked up as one
    // name. Number filters do not apply, so "3" fails although the stored value is 3.
    const Case cases[] = {
        {"has:FlagA has no:FlagB", false},
        {"has:FlagA has:FlagB", true},
        {"has:FlagB has:FlagA", true},
        {"has no:Flag C", true},
        {"has:Flag C", false},
        {"has:FlagA has no:Flag C has:FlagB", true},
        {"has:FlagA has no:Flag C has no:FlagB", false},
        {"has none", false},
        {"has:Unmasked", false}, // a name without a mask never matches
        {"has:FlagA", true},
        {"has:FlagB junk", false},       // the name runs to the end: "FlagB junk" (warned)
        {"has:FlagA and more has:FlagB", false},
        {"FlagA", false},
        {"1", false},
        {"3", false},
    };
    // Catches the warnings about unknown names that some of the cases cause.
    CaptureStreams capture;
    for (const auto& c : cases)
        EXPECT_EQ(flags.matchesFilter(c.filter), c.match) << c.filter;

    FieldFlagSet16 none("flags", 0, Visibility::Shown, Export::Value, 0, 0, &kBits, &kNames);
    EXPECT_TRUE(none.matchesFilter("has none"));
    EXPECT_TRUE(none.matchesFilter("has no:FlagA"));
    EXPECT_FALSE(none.matchesFilter("has:FlagA"));
    // "has none" needs the value alone and works without maps. A term with a name fails when the
    // name cannot be looked up, even a negated one.
    FieldFlagSet16 nullMaps("flags", 0, Visibility::Shown, Export::Value, 0, 0, nullptr, nullptr);
    EXPECT_TRUE(nullMaps.matchesFilter("has none"));
    EXPECT_FALSE(nullMaps.matchesFilter("has no:FlagA"));
}

TEST(FieldFilter, DescriptorFlagNamesWithSpaces)
{
    // Two bits are set, 0x200000 and 0x2, and the first filter names both flags together with one
    // that is clear. The spaces inside the names must not end them early.
    FieldFlagSet32 flags("flags", 0, Visibility::Shown, Export::Value, 0x200002, 0, &descriptorFlagBits,
                         &descriptorFlagNames);
    EXPECT_TRUE(flags.matchesFilter("has:in batch file has:placeholder has no:to be deleted"));
    EXPECT_FALSE(flags.matchesFilter("has:in batch file has:duplicate source"));
}

TEST(FieldFilter, AnUnknownFlagNameIsWarnedAboutOncePerClass)
{
    // The quotes inside the field's name are escaped with backslashes in the message, while those
    // around the flag name are plain.
    const std::string warning = "Warning: \"Zed\" is not a valid flag name for field \"my \\\"flags\\\"\". "
                                "Use the --flags command to learn what flags are available.\n";
    FieldFlagSet32 flags32("my \"flags\"", 0, Visibility::Shown, Export::Value, 0x3, 0, &kBits, &kNames);
    FieldFlagSet16 flags16("my \"flags\"", 0, Visibility::Shown, Export::Value, 0x3, 0, &kBits, &kNames);
    {
        CaptureStreams capture;
        // Has to be the first use of "Zed" in FieldFlagSet32, since the next block expects
        // silence. FlagA is set, so the evaluation reaches the second term.
        EXPECT_FALSE(flags32.matchesFilter("has:FlagA has:Zed"));
        EXPECT_EQ(capture.err(), warning);
    }
    {
        CaptureStreams capture;
        EXPECT_FALSE(flags32.matchesFilter("has:Zed"));
        // A field with another name does not bring the warning back. The value is 0, yet "has
        // no:Zed" fails, because an unknown name fails in either form.
        FieldFlagSet32 other("other", 0, Visibility::Shown, Export::Value, 0, 0, &kBits, &kNames);
        EXPECT_FALSE(other.matchesFilter("has no:Zed"));
        EXPECT_EQ(capture.err(), "") << "a name is warned about once for the class";
    }
    {
        CaptureStreams capture;
        EXPECT_FALSE(flags16.matchesFilter("has:Zed"));
        EXPECT_EQ(capture.err(), warning) << "the other flag-set class keeps its own names";
    }
    {
        // Evaluation stops at the first term that fails: later names are not looked up.
        CaptureStreams capture;
        EXPECT_FALSE(flags32.matchesFilter("has no:FlagA has:Yonder"));
        EXPECT_EQ(capture.err(), "");
        // FlagA holds this time, so "Yonder" is looked up and warned about. The warning also shows
        // that the call before did not use up the single one for this name, so the two calls must
        // stay in this order.
        EXPECT_FALSE(flags32.matchesFilter("has:FlagA has:Yonder"));
        EXPECT_NE(capture.err().find("\"Yonder\""), std::string::npos);
    }
}
