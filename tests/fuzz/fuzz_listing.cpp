// "INDEX.DIR" listings of a PlayStation 2 disc folder and one of its sub-folders.
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunListingInput(TheFuzzProcess().folder.path(), std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
