#include "cli/Program.h"
#include "support/Platform.h"

int main(int argc, char** argv)
{
    return RunProgram(ProgramArguments(argc, argv));
}
