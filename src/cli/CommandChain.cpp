#include "cli/CommandChain.h"

#include "cli/Arguments.h"
#include "cli/CommandChecks.h"
#include "cli/OptionParsers.h"
#include "cli/ConsoleStreams.h"
#include "cli/Help.h"
#include "cli/PathAliases.h"

CommandCallbacks buildCommandCallbacks(FrontEndState& state)
{
    CommandCallbacks steps;
    if (state.runMode == RunMode::Batch)
        steps.emplace_back([&state] { return joinQuotedArguments(state.arguments); });
    else
        steps.emplace_back([&state] { return printSessionBanner(state); });
    for (auto step : {expandPathTokens, checkDuplicateOptions, checkCompanions, parseFilterOptions, parseListOptions,
                      parseDisplayScale, parseOverwritePolicy, parseSanitizePolicy, parseTaskAndValues,
                      checkSourceAndDestination})
        steps.emplace_back([&state, step] { return step(state); });
    // Running the task joins the chain here as its last step.
    return steps;
}

bool runCommand(const CommandCallbacks& callbacks)
{
    for (const auto& step : callbacks)
        if (!step())
            return false;
    return true;
}

int RunProgram(const std::vector<std::string>& programArguments)
{
    ConsoleStreams console;
    FrontEndState state;
    if (!collectArguments(state, programArguments))
        return 1;
    loadPathAliases(state);
    const CommandCallbacks callbacks = buildCommandCallbacks(state);
    switch (state.runMode) {
    case RunMode::Single:
        return runCommand(callbacks) ? 0 : 1;
    case RunMode::Batch:
        // The batch loop runs the chain once per line of the batch file; until it is in
        // place a batch run does nothing and fails.
        return 1;
    default:
        return 1;
    }
}
