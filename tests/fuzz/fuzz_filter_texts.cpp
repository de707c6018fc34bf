// The value, index and size filter texts and the field-name pattern.
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TheFuzzProcess();
    RunFilterTextInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
