/*
 * Moves options and their values out of state.arguments into the settings of the command. The
 * filter and list parsers scan forward with FindFirstOf and handle each option they know as they
 * meet it; the display-scale parser searches anew after each removal, and the two policy parsers
 * take one occurrence per call. They share the argument vector and shorten it in place, so a later
 * step sees just what the earlier ones left. After an error, the settings already made and the
 * arguments already removed stay that way.
 */
#include "cli/OptionParsers.h"

#include "cli/ArgumentText.h"
#include "support/Format.h"

#include <charconv>
#include <initializer_list>
#include <optional>

namespace {

using Arguments = std::vector<std::string>;

// The range must lie inside the vector: callers remove two arguments only after checking that
// position + 1 is a valid index.
void EraseAt(Arguments& args, size_t position, size_t count)
{
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(position),
               args.begin() + static_cast<std::ptrdiff_t>(position + count));
}

// The position, from `from` on, of the first argument that names one of the codes, and the
// code it names.
std::optional<std::pair<size_t, std::uint64_t>> FindFirstOf(const Arguments& args, size_t from,
                                                            std::initializer_list<std::uint64_t> codes)
{
    // Arguments form the outer loop, so the result is the earliest argument that matches; the
    // order of the codes does not matter.
    for (size_t i = from; i < args.size(); ++i)
        for (std::uint64_t code : codes)
            if (isOption(args[i], code))
                return std::make_pair(i, code);
    return std::nullopt;
}

// 1 to 9 decimal digits, which always fit in a signed 32-bit number.
std::optional<std::int32_t> ParseIndex(std::string_view text)
{
    // The limit counts characters, so leading zeros use it up: "000000012" is 12, while the same
    // number with one more zero is refused.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    std::int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // "110" builds up as 1, 11, 110.
        value = value * 10 + (c - '0');
    }
    return value;
}

// Accepts one index or "start-end". The filter is written only after the whole value has passed,
// so a refused value leaves it unchanged. "7" and "7-7" give the same result, 7 for both ends.
bool ParseFilterIndex(FilterSettings& filter, const std::string& value)
{
    const std::string names = QuotedNames(OptionCode::FilterIndex);
    const size_t hyphen = value.find('-');
    // A hyphen in front gets its own message, because splitting "-5" there would leave an empty
    // start and report a bad range instead of a negative number.
    if (hyphen == 0) {
        ReportError("The value " + Quote(value) + " passed to " + names + " is not valid. Negative numbers are not "
                    "accepted; if supplying a range, make sure a start index precedes the hyphen.");
        return false;
    }
    if (hyphen == std::string::npos) {
        const auto index = ParseIndex(value);
        if (!index) {
            ReportError("The value " + Quote(value) + " passed to " + names + " is not a valid index. Please supply "
                        "a non-negative integer or a range of integers separated by a hyphen, e.g. \"100-110\".");
            return false;
        }
        filter.indexStart = filter.indexEnd = *index;
        return true;
    }
    // The split is at the first hyphen: "100-110" gives "100" and "110". With "1-2-3" the end is
    // "2-3", which ParseIndex refuses, as it does the empty end of "100-".
    const auto start = ParseIndex(std::string_view(value).substr(0, hyphen));
    const auto end = ParseIndex(std::string_view(value).substr(hyphen + 1));
    if (!start || !end) {
        ReportError("The value " + Quote(value) + " passed to " + names + " is not a valid range. Please supply a "
                    "range of non-negative integers separated by a hyphen, e.g. \"100-110\".");
        return false;
    }
    if (*end < *start) {
        ReportError("The range " + Quote(value) + " passed to " + names +
                    " is not valid because the end index is lower than the start index.");
        return false;
    }
    filter.indexStart = *start;
    filter.indexEnd = *end;
    return true;
}

std::optional<ShowMode> ParseShowMode(const std::string& value)
{
    if (value == "yes")
        return ShowMode::Yes;
    if (value == "no")
        return ShowMode::No;
    if (value == "only")
        return ShowMode::Only;
    return std::nullopt;
}

// Points at the setting to write, so that one branch in parseListOptions serves all five options.
// Null tells that parser to treat the code as one of its other value options.
ShowMode* ShowModeFor(ListSettings& list, std::uint64_t code)
{
    switch (code) {
    case OptionCode::ShowLinkers: return &list.showLinkers;
    case OptionCode::ShowLinkees: return &list.showLinkees;
    case OptionCode::ShowPlaceholders: return &list.showPlaceholders;
    case OptionCode::ShowUnnamed: return &list.showUnnamed;
    case OptionCode::ShowOrphans: return &list.showOrphans;
    default: return nullptr;
    }
}

// An optional "-" and decimal digits, nothing else, within the signed 32-bit range.
std::optional<std::int32_t> ParseWholeInteger(const std::string& text)
{
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use without calling that an error: "2x"
    // gives 2 with `stop` at the "x". Comparing with the end refuses such text.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}  // namespace

bool parseFilterOptions(FrontEndState& state)
{
    Arguments& args = state.arguments;
    FilterSettings& filter = state.filterSettings;
    size_t from = 0;
    while (const auto found = FindFirstOf(args, from,
                                          {OptionCode::FilterName, OptionCode::FilterIndex, OptionCode::FilterTag,
                                           OptionCode::FilterNamePartial, OptionCode::FilterCaseInsens})) {
        const auto [position, code] = *found;
        // Scanning resumes at the same index, because removing the option moves the next unread
        // argument into its place.
        from = position;
        if (code == OptionCode::FilterNamePartial || code == OptionCode::FilterCaseInsens) {
            (code == OptionCode::FilterNamePartial ? filter.partial : filter.caseInsensitive) = true;
            EraseAt(args, position, 1);
            continue;
        }
        // A value option without its value is left for the value checks to report.
        if (position + 1 >= args.size())
            return true;
        // Taken as it stands, even with a leading hyphen, since a name pattern such as "-KON-"
        // starts with one. When an option is repeated, the last value stays.
        const std::string value = args[position + 1];
        if (code == OptionCode::FilterName) {
            filter.name = value;
        } else if (code == OptionCode::FilterTag) {
            filter.tag = value;
        } else {
            // This branch takes whatever code is left, so a value option added to the search list
            // above needs a branch of its own before it.
            if (!ParseFilterIndex(filter, value))
                return false;
            filter.indexGiven = true;
        }
        // Set by options with a value only; the partial and case-insensitive switches do not count
        // as a filter.
        filter.filterGiven = true;
        EraseAt(args, position, 2);
    }
    return true;
}

bool parseListOptions(FrontEndState& state)
{
    Arguments& args = state.arguments;
    ListSettings& list = state.listSettings;
    FilterSettings& filter = state.filterSettings;
    size_t from = 0;
    while (const auto found = FindFirstOf(
               args, from,
               {OptionCode::ListFields, OptionCode::ShowFieldOffsets, OptionCode::ShowLinkers, OptionCode::ShowLinkees,
                OptionCode::ShowPlaceholders, OptionCode::ShowUnnamed, OptionCode::ShowOrphans,
                OptionCode::FilterField, OptionCode::FilterValue, OptionCode::FilterSize,
                OptionCode::FilterValueWhole})) {
        const auto [position, code] = *found;
        from = position;
        if (code == OptionCode::ListFields || code == OptionCode::ShowFieldOffsets ||
            code == OptionCode::FilterValueWhole) {
            (code == OptionCode::ListFields         ? list.listFields
             : code == OptionCode::ShowFieldOffsets ? list.showFieldOffsets
                                                    : list.valueWhole) = true;
            EraseAt(args, position, 1);
            continue;
        }
        // The option is the last argument here, so returning early passes over nothing; it stays
        // in place.
        if (position + 1 >= args.size())
            return true;
        const std::string value = args[position + 1];
        // Codes without a show mode go on to the branches below, and the last of these stores any
        // remaining code as the size expression. A new show option therefore has to be added to
        // ShowModeFor as well as to the search list.
        if (ShowMode* mode = ShowModeFor(list, code)) {
            const auto parsed = ParseShowMode(value);
            if (!parsed) {
                ReportError("The value " + Quote(value) + " passed to " + QuotedNames(code) +
                            " is not valid. Use \"yes\", \"no\", or \"only\".");
                return false;
            }
            *mode = *parsed;
        } else if (code == OptionCode::FilterField) {
            // The field name goes to the list settings and does not count as a given filter,
            // unlike the field value and the size.
            list.fieldName = value;
        } else {
            (code == OptionCode::FilterValue ? filter.fieldValue : filter.sizeExpr) = value;
            filter.filterGiven = true;
        }
        EraseAt(args, position, 2);
    }
    return true;
}

bool parseDisplayScale(FrontEndState& state)
{
    constexpr std::int32_t safetyLimit = 4;
    Arguments& args = state.arguments;
    for (;;) {
        const size_t position = findOption(args, OptionCode::DisplayScale);
        // One test covers two cases: findOption returns args.size() when the option is absent, and
        // args.size() - 1 when it is the last argument and has no value.
        if (position + 1 >= args.size())
            return true;
        // This reference is good only until EraseAt below removes the string, so the value must be
        // used before that.
        const std::string& value = args[position + 1];
        const auto scale = ParseWholeInteger(value);
        if (!scale || *scale < 1) {
            ReportError("Display scale must be a positive integer, but the value " + Quote(value) + " was received.");
            return false;
        }
        if (*scale > safetyLimit) {
            ReportError(txt::format("Display scale exceeded safety value of {}.", safetyLimit));
            return false;
        }
        state.displayScale = *scale;
        EraseAt(args, position, 2);
    }
}

bool parseOverwritePolicy(FrontEndState& state)
{
    Arguments& args = state.arguments;
    const size_t position = findOption(args, OptionCode::OverwritePolicy);
    if (position == args.size())
        return true;
    // The bounds test has to come first, as it guards the access after it. The hyphen test makes a
    // following option count as a missing value instead of a wrong one, and keeps that option from
    // being consumed.
    if (position + 1 >= args.size() || StartsWithHyphen(args[position + 1])) {
        ReportError("The overwrite policy option requires a value of \"overwrite\" (\"o\" for short), \"skip\" "
                    "(\"s\"), or \"unique\" (\"u\").");
        return false;
    }
    const std::string& value = args[position + 1];
    if (value == "o" || value == "overwrite") {
        state.overwritePolicyValue = OverwritePolicy::Overwrite;
    } else if (value == "s" || value == "skip") {
        state.overwritePolicyValue = OverwritePolicy::Skip;
    } else if (value == "u" || value == "unique") {
        state.overwritePolicyValue = OverwritePolicy::Unique;
    } else {
        ReportError("The value " + Quote(value) + " is not a valid overwrite policy. Use \"overwrite\" (\"o\" for "
                    "short), \"skip\" (\"s\"), or \"unique\" (\"u\").");
        return false;
    }
    // Records that the command line made the choice. No accepted value leads back to Ask, which is
    // just the default.
    state.overwritePolicyGiven = true;
    EraseAt(args, position, 2);
    return true;
}

bool parseSanitizePolicy(FrontEndState& state)
{
    Arguments& args = state.arguments;
    const size_t position = findOption(args, OptionCode::SanitizePolicy);
    if (position == args.size())
        return true;
    if (position + 1 >= args.size() || StartsWithHyphen(args[position + 1])) {
        ReportError("The sanitize policy option requires a value of \"unicode\" (\"u\" for short) or \"html\" (\"h\").");
        return false;
    }
    const std::string& value = args[position + 1];
    if (value == "u" || value == "unicode") {
        state.sanitizePolicyValue = SanitizePolicy::FullWidth;
    } else if (value == "h" || value == "html") {
        state.sanitizePolicyValue = SanitizePolicy::PercentCodes;
    } else {
        ReportError("The value " + Quote(value) + " is not a valid sanitize policy. Use \"unicode\" (\"u\" for short) "
                    "or \"html\" (\"h\").");
        return false;
    }
    // Needed to tell an explicit "unicode" from no option at all, since both leave the policy at
    // FullWidth.
    state.sanitizePolicyGiven = true;
    EraseAt(args, position, 2);
    return true;
}
