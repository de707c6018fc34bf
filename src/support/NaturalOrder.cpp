/*
 * Walks both names from the front in step: where both stand at a digit, whole runs are compared at
 * once, elsewhere one byte against one byte, and the first difference decides.
 */
#include "support/NaturalOrder.h"

#include <cstdint>

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t DigitRunEnd(std::string_view text, size_t start)
{
    size_t end = start;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return end;
}
}

bool NaturalLess(std::string_view a, std::string_view b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const size_t endA = DigitRunEnd(a, i);
            const size_t endB = DigitRunEnd(b, j);
            // A shorter run is a smaller number; leading zeros count, so "7" < "007".
            if (endA - i != endB - j)
                return endA - i < endB - j;
            const int order = a.substr(i, endA - i).compare(b.substr(j, endB - j));
            if (order != 0)
                return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        // The signed cast puts bytes from 0x80 up before ASCII: 0xC3 becomes -61 and sorts before
        // 'A', which is 65.
        const auto byteA = static_cast<int8_t>(a[i]);
        const auto byteB = static_cast<int8_t>(b[j]);
        if (byteA != byteB)
            return byteA < byteB;
        ++i;
        ++j;
    }
    // Runs that compared equal have equal length, so a name that is a prefix of the other comes
    // first.
    return a.size() < b.size();
}
