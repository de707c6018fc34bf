// The fixed chain of steps that validates and runs one command.
#pragma once

#include "cli/CommandCallbacks.h"
#include "cli/FrontEndState.h"

// The steps in their order, working on `state`. In batch mode the first step re-joins the
// line's quoted arguments in place of the start banner.
CommandCallbacks buildCommandCallbacks(FrontEndState& state);
