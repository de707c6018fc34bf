// Bytes opened as each kind of game data file, loaded with every stage, listed and reported.
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const LoadResult result =
        RunLoaderInput(TheFuzzProcess().folder.path(), std::string_view(reinterpret_cast<const char*>(data), size));
    // Files that claim the most descriptors the limits allow take long to load; they were run,
    // but the corpus does not keep them to grow from.
    return result.printed ? 0 : -1;
}
