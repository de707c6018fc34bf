#include "support/Numbers.h"

uint64_t BytesToNum(ByteView bytes)
{
    uint64_t result = 0;
    for (size_t i = bytes.size(); i-- > 0;)
        result = (result << 8) | bytes[i];
    return result;
}
