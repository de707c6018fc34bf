// Bytes opened as each kind of game data file, loaded with every stage and dumped.
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunLoaderInput(TheFuzzProcess().folder.path(), std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
