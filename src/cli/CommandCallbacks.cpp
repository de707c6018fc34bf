#include "cli/CommandCallbacks.h"

bool runCommand(const CommandCallbacks& callbacks)
{
    for (const auto& step : callbacks)
        if (!step())
            return false;
    return true;
}
