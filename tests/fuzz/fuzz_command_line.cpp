// Argument vectors, path alias files and batch files through collection, re-joining, alias
// expansion and validation.
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunCommandLineInput(TheFuzzProcess().folder.path(), std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
