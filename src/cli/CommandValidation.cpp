/*
 * Parses the options of one command into the state and checks that they fit together. The filter,
 * list, scale and policy steps each search state.arguments for their own options, store the values
 * and erase what they used. parseTaskAndValues then reads the rest, where anything unknown is an
 * error, and checkSourceAndDestination judges the collected result. Duplicates and companions have
 * to be checked while the options are still in the list, so before the erasing steps. A step that
 * returns false has printed its message, but may already have changed the state and the list.
 */
#include "cli/CommandValidation.h"

#include "cli/OptionTable.h"
#include "support/Format.h"
#include "support/Messages.h"

#include <charconv>
#include <initializer_list>
#include <iostream>
#include <optional>

namespace {

using Arguments = std::vector<std::string>;

std::string QuotedNames(std::uint64_t code)
{
    return Quote(optionNames(code));
}

bool StartsWithHyphen(const std::string& argument)
{
    return !argument.empty() && argument.front() == '-';
}

// The range must lie inside the list: callers pass 2 only after checking that a value follows the
// option. Positions and references from the erased place onwards are no longer good afterwards.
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
    // Positions form the outer loop, so the earliest argument wins whatever the order of the
    // codes. This lets the callers handle options from left to right.
    for (size_t i = from; i < args.size(); ++i)
        for (std::uint64_t code : codes)
            if (isOption(args[i], code))
                return std::make_pair(i, code);
    return std::nullopt;
}

// 1 to 9 decimal digits, which always fit in a signed 32-bit number.
std::optional<std::int32_t> ParseIndex(std::string_view text)
{
    // The length is tested before any arithmetic, so the sum below cannot overflow. A number of
    // ten digits is refused even where it would fit, and leading zeros count as digits.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    std::int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // For "42" the value goes from 0 to 4 and then to 4 * 10 + 2 = 42.
        value = value * 10 + (c - '0');
    }
    return value;
}

// Accepts a single index or a range with both ends included in the text. The filter is written
// only after every check has passed, so a refused value leaves the earlier indices as they were.
bool ParseFilterIndex(FilterSettings& filter, const std::string& value)
{
    const std::string names = QuotedNames(OptionCode::FilterIndex);
    const size_t hyphen = value.find('-');
    // A value such as "-5" does get this far, because parseFilterOptions takes the argument after
    // the option without testing it for a hyphen.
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
        // A single index is stored as a range of one: "7" gives 7 for both start and end.
        filter.indexStart = filter.indexEnd = *index;
        return true;
    }
    // For "100-110" the hyphen is at 3, so the parts are "100" and "110". In "100-" the second
    // part is empty, and in "1-2-3" it is "2-3"; ParseIndex refuses both.
    const auto start = ParseIndex(std::string_view(value).substr(0, hyphen));
    const auto end = ParseIndex(std::string_view(value).substr(hyphen + 1));
    if (!start || !end) {
        ReportError("The value " + Quote(value) + " passed to " + names + " is not a valid range. Please supply a "
                    "range of non-negative integers separated by a hyphen, e.g. \"100-110\".");
        return false;
    }
    // Equal ends are allowed, so "7-7" means the same as "7".
    if (*end < *start) {
        ReportError("The range " + Quote(value) + " passed to " + names +
                    " is not valid because the end index is lower than the start index.");
        return false;
    }
    filter.indexStart = *start;
    filter.indexEnd = *end;
    return true;
}

// The match is exact and case-sensitive. An empty result lets the caller name the option in its
// error.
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

// Gives a pointer into the caller's settings, so that one branch can store every yes/no/only
// option. A null pointer means that the code is not of this kind, and parseListOptions uses that
// to choose its branch.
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
    // from_chars skips no spaces and takes no plus sign. It reports an error for empty text and
    // for numbers out of range; comparing stop with end also refuses leftovers, as in "2x".
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}  // namespace

// Has to see the list before the parse steps run, since they erase the options they handle and a
// repeat would go unnoticed.
bool checkDuplicateOptions(FrontEndState& state)
{
    for (const Option& option : optionTable) {
        if (option.optionCode >= OptionCode::SingleUseLimit)
            continue;
        int count = 0;
        // Each argument is compared as a whole with both spellings, so one use of the name and one
        // of the alias add up to two.
        for (const std::string& argument : state.arguments)
            if (argument == option.name || argument == option.alias)
                ++count;
        if (count > 1) {
            ReportError("The option " + QuotedNames(option.optionCode) + " was passed more than once.");
            return false;
        }
    }
    return true;
}

// Looks up every argument in the table; those that name no option, such as plain values, are
// passed over. The first option without a companion ends the check.
bool checkCompanions(FrontEndState& state)
{
    for (const std::string& argument : state.arguments) {
        const Option* option = FindOptionNamedBy(argument);
        if (option == nullptr || option->companions == 0)
            continue;
        bool present = false;
        for (const std::string& other : state.arguments) {
            const Option* named = FindOptionNamedBy(other);
            // Codes are tested as bits: with companions of 4 | 8, an option with code 8 satisfies
            // the rule, since 8 & 12 is not zero.
            if (named != nullptr && (named->optionCode & option->companions) != 0)
                present = true;
        }
        if (present)
            continue;
        // Collected first so that the loop below knows which name is last and can put "or" in
        // front of it. A single companion gets no separator.
        std::vector<std::uint64_t> companions;
        for (const Option& row : optionTable)
            if ((row.optionCode & option->companions) != 0)
                companions.push_back(row.optionCode);
        std::string list;
        for (size_t k = 0; k < companions.size(); ++k) {
            if (k > 0)
                list += k + 1 == companions.size() ? " or " : ", ";
            list += QuotedNames(companions[k]);
        }
        ReportError("The option " + QuotedNames(option->optionCode) + " can only be used together with " + list + ".");
        return false;
    }
    return true;
}

// Takes the filter options out of the list from left to right. A later value for the same filter
// replaces the earlier one.
bool parseFilterOptions(FrontEndState& state)
{
    Arguments& args = state.arguments;
    FilterSettings& filter = state.filterSettings;
    size_t from = 0;
    while (const auto found = FindFirstOf(args, from,
                                          {OptionCode::FilterName, OptionCode::FilterIndex, OptionCode::FilterTag,
                                           OptionCode::FilterNamePartial, OptionCode::FilterCaseInsens})) {
        const auto [position, code] = *found;
        // Erasing moves the following arguments down to this position, so the search resumes here
        // and not one further. With a name filter at 0, its value at 1 and a tag filter at 2, the
        // tag filter is at 0 after the erase.
        from = position;
        // These two change how a filter compares and are no filter by themselves, so they leave
        // filterGiven alone. Passed alone, they do not satisfy the tasks that demand a filter.
        if (code == OptionCode::FilterNamePartial || code == OptionCode::FilterCaseInsens) {
            (code == OptionCode::FilterNamePartial ? filter.partial : filter.caseInsensitive) = true;
            EraseAt(args, position, 1);
            continue;
        }
        // A value option without its value is left for the value checks to report.
        if (position + 1 >= args.size())
            return true;
        const std::string value = args[position + 1];
        if (code == OptionCode::FilterName) {
            filter.name = value;
        } else if (code == OptionCode::FilterTag) {
            filter.tag = value;
        } else {
            if (!ParseFilterIndex(filter, value))
                return false;
            // Set only after the parse succeeded, so the flag vouches for both indices.
            filter.indexGiven = true;
        }
        filter.filterGiven = true;
        EraseAt(args, position, 2);
    }
    return true;
}

// Works like parseFilterOptions, but spreads its results over two places: display settings go to
// the list settings, while the field value and size expression go to the filter settings.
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
        // These three are switches without a value, so only the option itself is erased. A value
        // typed after one stays behind and is met later by parseTaskAndValues.
        if (code == OptionCode::ListFields || code == OptionCode::ShowFieldOffsets ||
            code == OptionCode::FilterValueWhole) {
            (code == OptionCode::ListFields         ? list.listFields
             : code == OptionCode::ShowFieldOffsets ? list.showFieldOffsets
                                                    : list.valueWhole) = true;
            EraseAt(args, position, 1);
            continue;
        }
        // The option found is the last argument, so there is nothing after it to scan. It stays in
        // the list, where parseTaskAndValues judges it by its table row.
        if (position + 1 >= args.size())
            return true;
        const std::string value = args[position + 1];
        // A null pointer leads to the text options in the branches below, whose values are stored
        // as typed.
        if (ShowMode* mode = ShowModeFor(list, code)) {
            const auto parsed = ParseShowMode(value);
            if (!parsed) {
                ReportError("The value " + Quote(value) + " passed to " + QuotedNames(code) +
                            " is not valid. Use \"yes\", \"no\", or \"only\".");
                return false;
            }
            *mode = *parsed;
        } else if (code == OptionCode::FilterField) {
            // Naming a field limits nothing yet, so filterGiven stays as it is. The field value
            // and the size expression below do set it.
            list.fieldName = value;
        } else {
            (code == OptionCode::FilterValue ? filter.fieldValue : filter.sizeExpr) = value;
            filter.filterGiven = true;
        }
        EraseAt(args, position, 2);
    }
    return true;
}

// Each round removes one option with its value, so the loop ends. With repeats, every value is
// checked and the last one stays.
bool parseDisplayScale(FrontEndState& state)
{
    constexpr std::int32_t safetyLimit = 4;
    Arguments& args = state.arguments;
    for (;;) {
        const size_t position = findOption(args, OptionCode::DisplayScale);
        // Covers two cases in one test: findOption gives args.size() when the option is absent,
        // and the last index when its value is missing. In the second case the option is left for
        // parseTaskAndValues.
        if (position + 1 >= args.size())
            return true;
        // A reference into the list, so it must not be used after EraseAt.
        const std::string& value = args[position + 1];
        const auto scale = ParseWholeInteger(value);
        // Scales from 1 to 4 are accepted. "0", "-2" and "2x" fail here, as does a number too
        // large for 32 bits, while "5" reaches the limit check below.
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

// Handles the first occurrence only. Unlike the filter steps, it reports a missing value itself,
// so the message can list the accepted words.
bool parseOverwritePolicy(FrontEndState& state)
{
    Arguments& args = state.arguments;
    const size_t position = findOption(args, OptionCode::OverwritePolicy);
    if (position == args.size())
        return true;
    // Another option right after this one counts as a missing value, not as a wrong policy.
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
    // Records that the policy came from the command, which the policy value alone cannot show. On
    // every failure above, this flag and the option in the list stay untouched.
    state.overwritePolicyGiven = true;
    EraseAt(args, position, 2);
    return true;
}

// Follows the same pattern as parseOverwritePolicy: absent means success without a change, and a
// missing or unknown value is an error.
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
    // The words typed differ from the names stored: "unicode" selects FullWidth and "html" selects
    // PercentCodes. Both are matched exactly, in lower case.
    if (value == "u" || value == "unicode") {
        state.sanitizePolicyValue = SanitizePolicy::FullWidth;
    } else if (value == "h" || value == "html") {
        state.sanitizePolicyValue = SanitizePolicy::PercentCodes;
    } else {
        ReportError("The value " + Quote(value) + " is not a valid sanitize policy. Use \"unicode\" (\"u\" for short) "
                    "or \"html\" (\"h\").");
        return false;
    }
    state.sanitizePolicyGiven = true;
    // The value is a reference into the list, so erasing comes last.
    EraseAt(args, position, 2);
    return true;
}

// Runs in two passes: the first only makes sure that no two different tasks were asked for, the
// second hands out the values. Nothing is stored when the first pass fails, but an error in the
// second can leave earlier options already stored.
bool parseTaskAndValues(FrontEndState& state)
{
    const Arguments& args = state.arguments;

    std::vector<std::uint64_t> tasks;
    for (const Option& option : optionTable) {
        if (option.optionCode < OptionCode::TaskFloor)
            continue;
        for (const std::string& argument : args) {
            if (argument == option.name || argument == option.alias) {
                tasks.push_back(option.optionCode);
                // One match is enough; without the break, a repeated task would be reported as two
                // different ones.
                break;
            }
        }
    }
    if (tasks.size() >= 2) {
        // The text continues the sentence begun in the message: two tasks give "first, second. "
        // and then the next sentence.
        std::string names;
        for (size_t k = 0; k < tasks.size(); ++k)
            names += optionNames(tasks[k]) + (k + 1 == tasks.size() ? ". " : ", ");
        ReportError(txt::format("You requested {} different tasks with the following arguments: ", tasks.size()) +
                    names + "Error: Only one task can be requested in a single invocation of Pellim unless you use "
                    "the batch script task to pass a list of tasks in a text file.");
        return false;
    }

    size_t i = 0;
    while (i < args.size()) {
        // Names are looked up only where an option is expected, so a value that an option has
        // taken is never looked up here.
        const Option* option = FindOptionNamedBy(args[i]);
        if (option == nullptr) {
            ReportError("Unrecognized option " + Quote(args[i]) + ". Exiting.");
            return false;
        }
        const std::string names = QuotedNames(option->optionCode);
        size_t valuesEnd = i + 1;
        // An empty argument does not start with a hyphen, so it counts as a value.
        while (valuesEnd < args.size() && !StartsWithHyphen(args[valuesEnd]))
            ++valuesEnd;
        const size_t available = valuesEnd - (i + 1);

        size_t taken = 0;
        // How many values an option takes: 0 none, 1 at most one, 2 exactly one, and anything else
        // at least one.
        switch (option->quantityReq) {
        case 0:
            if (available > 0) {
                ReportError("You passed a value to the option " + names + " but it takes no value.");
                return false;
            }
            break;
        case 1:
            // Further values are not refused here. They are left standing, and the next round
            // looks them up as options.
            taken = available > 0 ? 1 : 0;
            break;
        case 2:
            if (available == 0) {
                ReportError("You didn't pass a value to the option " + names + " but it requires " +
                            usageDescription(*option) + ".");
                return false;
            }
            if (available > 1) {
                ReportError("You passed multiple values to the option " + names + " but it requires " +
                            usageDescription(*option) + ".");
                return false;
            }
            taken = 1;
            break;
        default:
            if (available == 0) {
                ReportError("You didn't pass a value to the option " + names + " but it requires " +
                            usageDescription(*option) + ".");
                return false;
            }
            taken = available;
            break;
        }

        // With i at 2 and three values taken, k runs over 3, 4 and 5, and i then moves on to 6.
        for (size_t k = i + 1; k <= i + taken; ++k) {
            switch (option->optionCode) {
            case OptionCode::Source: state.sources.push_back(args[k]); break;
            case OptionCode::Dest: state.destination = args[k]; break;
            case OptionCode::Output: state.outputName = args[k]; break;
            // The values of every option without a case of its own land here, not just those of
            // the task.
            default: state.taskValues.push_back(args[k]); break;
            }
        }
        if (option->optionCode > OptionCode::TaskFloor)
            state.taskCode = option->optionCode;
        i += 1 + taken;
    }
    return true;
}

// Has the opposite sense to the steps: false means that all is well, so callers stop on true.
bool reportMissingSource(const FrontEndState& state)
{
    if (!state.sources.empty())
        return false;
    ReportError("No source paths were passed in. You need to supply one or more paths to files/folders with " +
                QuotedNames(OptionCode::Source) + " in order to use the " + QuotedNames(state.taskCode) + " option.");
    return true;
}

bool reportMissingDestination(const FrontEndState& state)
{
    if (!state.destination.empty())
        return false;
    ReportError("No destination path was passed in. You need to supply a path to a file/folder with " +
                QuotedNames(OptionCode::Dest) + " in order to use the " + QuotedNames(state.taskCode) + " option.");
    // Only a single command gets "." as its destination in checkSourceAndDestination, so this
    // explains why the usual default did not apply.
    if (state.runMode != RunMode::Single)
        ReportError("Normally Pellim will use the working directory as your default destination path if you don't "
                    "specify one, but you are running in Batch mode so the destination needs to be specified on each "
                    "command line within your batch file.");
    return true;
}

// Compares what parseTaskAndValues stored with the task's table row: first things given but not
// used, then things needed but missing, then rules between options. The first problem ends the
// check.
bool checkSourceAndDestination(FrontEndState& state)
{
    // Keeps the user's choice apart from the default set below, which must not count as a supplied
    // destination.
    const bool destinationGiven = !state.destination.empty();
    if (!destinationGiven && state.runMode == RunMode::Single)
        state.destination = ".";

    const Option* task = FindOptionByCode(state.taskCode);
    // The needs are bits: 1 for sources, 2 for a destination, 4 for task values. A needs value of
    // 5 would mean sources and values, with a given destination refused. An unknown task has no
    // needs at all.
    const std::uint8_t needs = task != nullptr ? task->taskNeeds : 0;
    const std::uint8_t quantity = task != nullptr ? task->quantityReq : 0;
    const std::string taskNames = QuotedNames(state.taskCode);

    if (!state.sources.empty() && (needs & 1) == 0) {
        ReportError("You supplied a source, but the " + taskNames + " option does not use a source.");
        return false;
    }
    if (destinationGiven && (needs & 2) == 0) {
        ReportError("You supplied a destination, but the " + taskNames + " option does not use a destination.");
        return false;
    }
    if ((needs & 1) != 0 && reportMissingSource(state))
        return false;
    if ((needs & 2) != 0 && reportMissingDestination(state))
        return false;
    if ((needs & 4) != 0) {
        const size_t count = state.taskValues.size();
        // Here 2 means exactly one value and 3 means at least one, in line with the switch in
        // parseTaskAndValues. Other quantities are not checked.
        if (quantity == 2 && count != 1) {
            ReportError(txt::format("You passed {} value{} to the ", count, count == 1 ? "" : "s") + taskNames +
                        txt::format(" option, but it only takes {} value.", 1));
            return false;
        }
        if (quantity == 3 && count == 0) {
            ReportError("No task data was passed in. You need to supply at least one option to the " + taskNames +
                        " option.");
            return false;
        }
    }
    // These two tasks insist on a filter. The flag comes from parseFilterOptions or
    // parseListOptions, so both have to run earlier.
    if ((state.taskCode == OptionCode::Export || state.taskCode == OptionCode::Display) &&
        !state.filterSettings.filterGiven) {
        ReportError("When using " + taskNames +
                    ", you must supply at least one option from the filter category to limit the output.");
        return false;
    }

    // These three messages name the options first, without the "Error: " prefix.
    const ListSettings& list = state.listSettings;
    const std::string linkers = QuotedNames(OptionCode::ShowLinkers);
    const std::string linkees = QuotedNames(OptionCode::ShowLinkees);
    // "only" counts as active just like "yes", so each comparison is against "no".
    if (list.showLinkers != ShowMode::No && list.showLinkees != ShowMode::No) {
        std::cerr << linkers << " and " << linkees << " cannot be used together.\n";
        return false;
    }
    // Anything but "yes" for orphans, so also "only", rules out both link options.
    if (list.showOrphans != ShowMode::Yes) {
        const std::string orphans = QuotedNames(OptionCode::ShowOrphans);
        if (list.showLinkers != ShowMode::No) {
            std::cerr << orphans << " cannot be used together with " << linkers << ".\n";
            return false;
        }
        if (list.showLinkees != ShowMode::No) {
            std::cerr << orphans << " cannot be used together with " << linkees << ".\n";
            return false;
        }
        // Neither link option is active here, so no filter is required.
        return true;
    }
    // A link option together with shown orphans is accepted only with a filter; without link
    // options the filter may be missing.
    if (!state.filterSettings.filterGiven) {
        if (list.showLinkers != ShowMode::No) {
            std::cerr << linkers << " requires at least one filter option to be supplied.\n";
            return false;
        }
        if (list.showLinkees != ShowMode::No) {
            std::cerr << linkees << " requires at least one filter option to be supplied.\n";
            return false;
        }
    }
    return true;
}
