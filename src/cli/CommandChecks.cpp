/*
 * Checks a command as a whole against the option table and moves its values into the state.
 * checkDuplicateOptions and checkCompanions only read state.arguments; parseTaskAndValues walks
 * the same list and fills in the sources, destination, output name, task values and task code.
 * checkSourceAndDestination then compares those fields with the needs in the task's table row, so
 * it must run after parseTaskAndValues and after the filter and list settings are in place.
 */
#include "cli/CommandChecks.h"

#include "cli/ArgumentText.h"
#include "support/Format.h"

#include <iostream>

// Name and alias are counted together: for a single-use option named --list and -l, passing each
// of them once makes two and fails.
bool checkDuplicateOptions(FrontEndState& state)
{
    for (const Option& option : optionTable) {
        // Codes from SingleUseLimit upwards may repeat. Skipping the row instead of ending the
        // loop keeps this independent of the table's order.
        if (option.optionCode >= OptionCode::SingleUseLimit)
            continue;
        int count = 0;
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

// The companions field is a mask of option codes, and one shared bit is enough: an option needs
// any one of its companions, not all of them. They may stand before or after it, since the whole
// list is searched.
bool checkCompanions(FrontEndState& state)
{
    for (const std::string& argument : state.arguments) {
        const Option* option = FindOptionNamedBy(argument);
        if (option == nullptr || option->companions == 0)
            continue;
        bool present = false;
        for (const std::string& other : state.arguments) {
            const Option* named = FindOptionNamedBy(other);
            if (named != nullptr && (named->optionCode & option->companions) != 0)
                present = true;
        }
        if (present)
            continue;
        std::vector<std::uint64_t> companions;
        for (const Option& row : optionTable)
            if ((row.optionCode & option->companions) != 0)
                companions.push_back(row.optionCode);
        std::string list;
        for (size_t k = 0; k < companions.size(); ++k) {
            // The last separator is the word "or": three companions read as A, B or C, and two as
            // A or B.
            if (k > 0)
                list += k + 1 == companions.size() ? " or " : ", ";
            list += QuotedNames(companions[k]);
        }
        ReportError("The option " + QuotedNames(option->optionCode) + " can only be used together with " + list + ".");
        return false;
    }
    return true;
}

bool parseTaskAndValues(FrontEndState& state)
{
    const std::vector<std::string>& args = state.arguments;

    // Gathered in table order, not in the order typed. The break counts a task once however often
    // it was passed, so only different tasks collide.
    std::vector<std::uint64_t> tasks;
    for (const Option& option : optionTable) {
        if (option.optionCode < OptionCode::TaskFloor)
            continue;
        for (const std::string& argument : args) {
            if (argument == option.name || argument == option.alias) {
                tasks.push_back(option.optionCode);
                break;
            }
        }
    }
    if (tasks.size() >= 2) {
        std::string names;
        for (size_t k = 0; k < tasks.size(); ++k)
            names += optionNames(tasks[k]) + (k + 1 == tasks.size() ? ". " : ", ");
        ReportError(txt::format("You requested {} different tasks with the following arguments: ", tasks.size()) +
                    names + "Error: Only one task can be requested in a single invocation of Pellim unless you use "
                    "the batch script task to pass a list of tasks in a text file.");
        return false;
    }

    size_t i = 0;
    // At the top of each round, i stands where an option name is expected. A value that no option
    // took ends up here too and is reported as unrecognized.
    while (i < args.size()) {
        const Option* option = FindOptionNamedBy(args[i]);
        if (option == nullptr) {
            ReportError("Unrecognized option " + Quote(args[i]) + ". Exiting.");
            return false;
        }
        const std::string names = QuotedNames(option->optionCode);
        // Values run up to the next argument with a hyphen. For a task at 0, values at 1 and 2 and
        // another option at 3, valuesEnd is 3 and available is 2.
        size_t valuesEnd = i + 1;
        while (valuesEnd < args.size() && !StartsWithHyphen(args[valuesEnd]))
            ++valuesEnd;
        const size_t available = valuesEnd - (i + 1);

        size_t taken = 0;
        switch (option->quantityReq) {
        case 0:
            if (available > 0) {
                ReportError("You passed a value to the option " + names + " but it takes no value.");
                return false;
            }
            break;
        case 1:
            // The value is optional. Only the first is taken, so a second one fails as an
            // unrecognized option in the next round.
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

        // The values sit at i + 1 to i + taken; with nothing taken the loop does not run. Sources
        // add up, while a later destination or output name replaces the earlier one.
        for (size_t k = i + 1; k <= i + taken; ++k) {
            switch (option->optionCode) {
            case OptionCode::Source: state.sources.push_back(args[k]); break;
            case OptionCode::Dest: state.destination = args[k]; break;
            case OptionCode::Output: state.outputName = args[k]; break;
            // Takes the values of any other option still in the list, which is why options with
            // their own settings have to be removed by earlier steps.
            default: state.taskValues.push_back(args[k]); break;
            }
        }
        if (option->optionCode > OptionCode::TaskFloor)
            state.taskCode = option->optionCode;
        i += 1 + taken;
    }
    return true;
}

// The message names the task, so taskCode must be set before this is called.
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
    // The working directory is filled in only for a single command, so any other run mode gets
    // this further explanation.
    if (state.runMode != RunMode::Single)
        ReportError("Normally Pellim will use the working directory as your default destination path if you don't "
                    "specify one, but you are running in Batch mode so the destination needs to be specified on each "
                    "command line within your batch file.");
    return true;
}

bool checkSourceAndDestination(FrontEndState& state)
{
    // Remembered before the default is filled in. Otherwise a task without a destination would be
    // refused because of the "." that was set here and not by the user.
    const bool destinationGiven = !state.destination.empty();
    if (!destinationGiven && state.runMode == RunMode::Single)
        state.destination = ".";

    const Option* task = FindOptionByCode(state.taskCode);
    // Bit 1 stands for sources, bit 2 for a destination and bit 4 for task values; a value of 3
    // would ask for sources and a destination. Without a table row nothing is needed, so any
    // source or given destination is refused.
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
        // This is the total over all options that store into taskValues, whereas
        // parseTaskAndValues checks each option by itself.
        const size_t count = state.taskValues.size();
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
    if (list.showLinkers != ShowMode::No && list.showLinkees != ShowMode::No) {
        std::cerr << linkers << " and " << linkees << " cannot be used together.\n";
        return false;
    }
    // With orphans set to "no" or "only", both link settings have to be "no".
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
        // Both link settings are "no" at this point, so the filter rule below has nothing to
        // check.
        return true;
    }
    // Reached only when orphans are shown. At most one link setting is still active here, because
    // the pair was refused above.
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
