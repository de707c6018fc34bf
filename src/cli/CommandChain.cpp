#include "cli/CommandChain.h"

#include "cli/Arguments.h"
#include "cli/CommandChecks.h"
#include "cli/OptionParsers.h"
#include "cli/Help.h"
#include "cli/PathAliases.h"
#include "cli/RunTask.h"
#include "support/Messages.h"

#include <iostream>
#include <new>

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
    steps.emplace_back([&state] { return runTask(state); });
    return steps;
}

CommandOutcome runCommand(const CommandCallbacks& callbacks)
{
    try {
        for (const auto& step : callbacks)
            if (!step())
                return CommandOutcome::Failed;
    } catch (const std::bad_alloc&) {
        // The steps' objects, the game data manager and every file it opened among them, are
        // gone by now, so the message has the memory it needs. A stream that failed to grow
        // its buffer on the way is usable again.
        std::cout.clear();
        std::cerr.clear();
        ReportError("Out of memory while running this command.");
        return CommandOutcome::OutOfMemory;
    }
    return CommandOutcome::Done;
}
