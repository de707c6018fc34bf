/*
 * Turns the raw program arguments into a list that the option steps can read, and picks the run
 * mode. collectArguments fills state.arguments, drops the program path, calls joinQuotedArguments
 * and only then looks for the version and batch options, because positions are final only after
 * the joining. joinQuotedArguments edits the vector in place and strips quotes through
 * unquoteArgument. A batch run leaves at most alias options with their values in the list.
 */
#include "cli/Arguments.h"

#include "cli/ArgumentText.h"

namespace {

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

}  // namespace

// Erases the first character without looking at it, so callers must check for a quote first. A
// lone quote becomes empty here, hence the second test for emptiness before back().
void unquoteArgument(std::string& argument)
{
    if (argument.empty())
        return;
    argument.erase(0, 1);
    if (!argument.empty() && IsQuote(argument.back()))
        argument.pop_back();
}

bool joinQuotedArguments(std::vector<std::string>& arguments)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        // front() and back() below need at least one character.
        if (arguments[i].empty())
            continue;
        // The two kinds of quote are not matched with each other: an opening single quote can be
        // closed by a double one.
        const bool opensQuote = IsQuote(arguments[i].front()) && !IsQuote(arguments[i].back());

        if (opensQuote) {
            // Running out of arguments also ends this loop; the value is then accepted and loses
            // only its opening quote.
            while (i + 1 < arguments.size()) {
                // A copy, because the erase below removes the element before its last character is
                // tested.
                const std::string next = arguments[i + 1];
                if (StartsWithHyphen(next)) {
                    ReportError("Could not process arguments because this value did not end before another "
                                "option was reached: " + Quote(next));
                    return false;
                }
                arguments[i] += ' ';
                arguments[i] += next;
                arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                if (!next.empty() && IsQuote(next.back()))
                    break;
            }
            unquoteArgument(arguments[i]);
            continue;
        }

        // A trailing backslash stands for a space the shell split at, but only when a value
        // follows: before an option, or at the end, it is the path's own separator. Only the
        // backslashes that did the splitting are removed, so the path keeps its separators.
        while (arguments[i].back() == '\\' && i + 1 < arguments.size() && !StartsWithHyphen(arguments[i + 1])) {
            arguments[i].pop_back();
            arguments[i] += ' ';
            arguments[i] += arguments[i + 1];
            arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }

        // A value quoted whole (first and last character quotes) loses its quotes.
        if (IsQuote(arguments[i].front()))
            unquoteArgument(arguments[i]);
    }
    return true;
}

bool collectArguments(FrontEndState& state, const std::vector<std::string>& programArguments)
{
    std::vector<std::string>& args = state.arguments;
    args.insert(args.end(), programArguments.begin(), programArguments.end());
    if (args.empty()) {
        state.runMode = RunMode::NoArguments;
        return true;
    }
    args.erase(args.begin());
    if (args.empty()) {
        ReportAdvisory("No options received. Run Pellim with the " + QuotedNames(OptionCode::Help) +
                       " option.");
        return false;
    }
    if (!joinQuotedArguments(args))
        return false;

    // findOption gives args.size() when nothing matches.
    if (findOption(args, OptionCode::Version) != args.size()) {
        if (args.size() != 1) {
            ReportAdvisory("When asking for the version, you should not pass Pellim any other arguments.");
            return false;
        }
        state.taskCode = OptionCode::Version;
        state.runMode = RunMode::Single;
        return true;
    }

    const size_t batch = findOption(args, OptionCode::Batch);
    if (batch == args.size()) {
        state.runMode = RunMode::Single;
        return true;
    }
    if (batch + 1 >= args.size() || StartsWithHyphen(args[batch + 1])) {
        ReportError("Did not receive a path to the batch file you want to run.");
        return false;
    }
    // Accepts only the batch option, alias options and their values; the extra increment steps
    // over the value.
    for (size_t i = 0; i < args.size(); ++i) {
        if (i == batch) {
            ++i;
            continue;
        }
        if (isOption(args[i], OptionCode::Alias) && i + 1 < args.size() && !StartsWithHyphen(args[i + 1])) {
            ++i;
            continue;
        }
        ReportError("When using batch mode, you should only pass Pellim the batch option, the path of the batch "
                    "file you want to run, and optionally the " + QuotedNames(OptionCode::Alias) +
                    " option with a path alias file.");
        return false;
    }
    // The path is copied before the erase shifts the list. With batch at 0, elements 0 and 1 go,
    // and an alias pair at 2 and 3 moves to 0 and 1.
    state.batchFilePath = args[batch + 1];
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(batch), args.begin() + static_cast<std::ptrdiff_t>(batch) + 2);
    state.runMode = RunMode::Batch;
    return true;
}
