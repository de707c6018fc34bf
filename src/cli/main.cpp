#include "cli/Program.h"
#include "support/Platform.h"

#include <iostream>

int main(int argc, char** argv)
{
    // Nothing writes through C stdio, so the C++ streams need not stay in step with it; standard
    // error and input remain tied to standard output, so their interleaving is unchanged.
    std::ios::sync_with_stdio(false);
#ifdef PELLIM_SANITIZE
    // The leak checker is to see every file closed and every instance destroyed.
    return RunProgram(ProgramArguments(argc, argv), FinalRelease::Destroy);
#else
    return RunProgram(ProgramArguments(argc, argv), FinalRelease::LeaveToSystem);
#endif
}
