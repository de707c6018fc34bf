#include "cli/CommandCallbacks.h"

#include "support/Messages.h"

#include <iostream>
#include <new>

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
