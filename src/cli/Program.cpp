#include "cli/Program.h"

#include "cli/Arguments.h"
#include "cli/CommandChain.h"
#include "cli/ConsoleStreams.h"
#include "cli/PathAliases.h"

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
