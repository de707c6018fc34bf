#include "cli/Program.h"

#include "cli/Arguments.h"
#include "cli/CommandChain.h"
#include "cli/ConsoleStreams.h"
#include "cli/PathAliases.h"
#include "cli/RunTask.h"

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
        return runCommand(callbacks) == CommandOutcome::Done ? 0 : 1;
    case RunMode::Batch:
        return RunBatch(state, callbacks);
    default:
        return 1;
    }
}
