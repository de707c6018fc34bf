/*
 * Collects the arguments, loads the aliases and then runs one command or a batch, with a single
 * FrontEndState carrying the results between the steps.
 */
#include "cli/Program.h"

#include "cli/Arguments.h"
#include "cli/CommandChain.h"
#include "cli/ConsoleStreams.h"
#include "cli/PathAliases.h"
#include "cli/RunTask.h"

namespace {

int RunCommands(FrontEndState& state, const std::vector<std::string>& programArguments)
{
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

} // namespace

int RunProgram(const std::vector<std::string>& programArguments, FinalRelease finalRelease)
{
    ConsoleStreams console;
    FrontEndState state;
    const int exitCode = RunCommands(state, programArguments);
    // release() gives up ownership without deleting, so the destructor of state finds nothing left
    // to destroy. The cast discards the returned pointer on purpose.
    if (finalRelease == FinalRelease::LeaveToSystem)
        static_cast<void>(state.finishedCommand.release());
    return exitCode;
}
