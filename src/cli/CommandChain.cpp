/*
 * Builds the ordered steps for one command; each captures the state by reference, so the state
 * must outlive the returned callbacks.
 */
#include "cli/CommandChain.h"

#include "cli/Arguments.h"
#include "cli/CommandChecks.h"
#include "cli/OptionParsers.h"
#include "cli/Help.h"
#include "cli/PathAliases.h"
#include "cli/RunTask.h"

CommandCallbacks buildCommandCallbacks(FrontEndState& state)
{
    CommandCallbacks steps;
    if (state.runMode == RunMode::Batch)
        steps.emplace_back([&state] { return joinQuotedArguments(state.arguments); });
    else
        steps.emplace_back([&state] { return printSessionBanner(state); });
    // Duplicates are counted before the parse steps remove their options; parseTaskAndValues
    // follows those steps because it rejects or stores whatever remains.
    for (auto step : {expandPathTokens, checkDuplicateOptions, checkCompanions, parseFilterOptions, parseListOptions,
                      parseDisplayScale, parseOverwritePolicy, parseSanitizePolicy, parseTaskAndValues,
                      checkSourceAndDestination})
        steps.emplace_back([&state, step] { return step(state); });
    steps.emplace_back([&state] { return runTask(state); });
    return steps;
}
