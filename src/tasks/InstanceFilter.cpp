/*
 * Decides whether an instance passes a filter, and parses and applies size expressions.
 * instanceMatchesFilter joins the name, index and tag tests and skips each one whose setting is
 * absent, so a filter with none of them set passes every instance. SizeTest::parse reduces an
 * expression to a form and one or two bounds, which passes later compares with a size. No state is
 * kept between calls except in the SizeTest itself.
 */
#include "tasks/InstanceFilter.h"

#include "support/DashPattern.h"
#include "support/Messages.h"

#include <cctype>
#include <charconv>

namespace {

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    // std::tolower is undefined for negative values other than EOF, so a char above 127 must go
    // through unsigned char first.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Both sides are lowered as copies when case is ignored. A partial match looks for the pattern
// literally, so a dash in it stands for itself there.
bool NamePasses(std::string_view name, const FilterSettings& filter)
{
    std::string nameText(name);
    std::string pattern = filter.name;
    if (filter.caseInsensitive) {
        nameText = LowerCase(nameText);
        pattern = LowerCase(pattern);
    }
    if (filter.partial)
        return nameText.find(pattern) != std::string::npos;
    return MatchesDashPattern(pattern, nameText);
}

// The comparison is case-sensitive. "BINA/OBJC/ABCD" passes for its full path or for "ABCD", but
// not for "OBJC/ABCD": the longer prefix is tested first and its result is final.
bool TagPasses(std::string_view tagPath, std::string_view tag)
{
    if (tag == tagPath)
        return true;
    constexpr std::string_view objcPrefix = "BINA/OBJC/";
    constexpr std::string_view binaPrefix = "BINA/";
    if (tagPath.starts_with(objcPrefix))
        return tag == tagPath.substr(objcPrefix.size());
    if (tagPath.starts_with(binaPrefix))
        return tag == tagPath.substr(binaPrefix.size());
    return false;
}

} // namespace

bool instanceMatchesFilter(std::string_view instanceName, uint32_t instanceIndex, std::string_view tagPath,
                           const FilterSettings& filter)
{
    if (!filter.name.empty() && !NamePasses(instanceName, filter))
        return false;
    if (filter.indexGiven) {
        // Both ends of the range pass, and an index of 2^31 or more keeps its value in 64 bits.
        const auto index = static_cast<int64_t>(instanceIndex);
        if (index < filter.indexStart || index > filter.indexEnd)
            return false;
    }
    if (!filter.tag.empty() && !TagPasses(tagPath, filter.tag))
        return false;
    return true;
}

std::optional<uint64_t> parseSizeValue(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only digits get this far, so an error means overflow: 18446744073709551616 is refused, not
    // clamped.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<SizeTest> SizeTest::parse(std::string_view expression)
{
    struct Operator {
        std::string_view text;
        Form form;
    };
    // Two-character operators first, so that "<=" is not read as "<" and "=".
    constexpr Operator operators[] = {
        {"<=", Form::AtMost}, {"<", Form::Below}, {">=", Form::AtLeast}, {">", Form::Above}, {"=", Form::Exactly},
    };
    SizeTest test;
    for (const Operator& op : operators) {
        if (!expression.starts_with(op.text))
            continue;
        // A matched operator settles the form, so "<=1-2" is refused rather than tried as a range.
        const auto value = parseSizeValue(expression.substr(op.text.size()));
        if (!value)
            return std::nullopt;
        test.form_ = op.form;
        test.first_ = *value;
        return test;
    }
    // The first dash splits the text: "100-200" gives 100 and 200, while "-5" fails on its empty
    // lower end and "1-2-3" on "2-3".
    if (const size_t dash = expression.find('-'); dash != std::string_view::npos) {
        const auto low = parseSizeValue(expression.substr(0, dash));
        const auto high = parseSizeValue(expression.substr(dash + 1));
        if (!low || !high)
            return std::nullopt;
        test.form_ = Form::Range;
        test.first_ = *low;
        test.second_ = *high;
        return test;
    }
    const auto value = parseSizeValue(expression);
    if (!value)
        return std::nullopt;
    // The form stays at its default, Exactly, so "256" means the same as "=256".
    test.first_ = *value;
    return test;
}

bool SizeTest::passes(uint64_t size) const
{
    switch (form_) {
    case Form::AtMost: return size <= first_;
    case Form::Below: return size < first_;
    case Form::AtLeast: return size >= first_;
    case Form::Above: return size > first_;
    case Form::Exactly: return size == first_;
    case Form::Range: return first_ <= size && size <= second_;
    }
    return false;
}

std::string SizeExpressionError(std::string_view expression)
{
    return "The value " + Quote(expression) +
           " passed to --filter-size/-fs could not be parsed. Use a comparison operator (e.g. \">100\", "
           "\"<=512\"), a range (e.g. \"100-200\"), or an exact value (e.g. \"256\" or \"=256\").";
}
