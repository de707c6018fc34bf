#include "support/DashPattern.h"

bool MatchesDashPattern(std::string_view pattern, std::string_view text)
{
    size_t p = 0;
    size_t n = 0;
    size_t lastDash = std::string_view::npos; // position in the pattern of the last "-" seen
    size_t dashStart = 0;                      // position in the text where it started matching
    while (n < text.size()) {
        if (p < pattern.size() && pattern[p] == '-') {
            lastDash = p++;
            dashStart = n;
        } else if (p < pattern.size() && pattern[p] == text[n]) {
            ++p;
            ++n;
        } else if (lastDash != std::string_view::npos) {
            // Let the last "-" absorb one more character and try again after it.
            p = lastDash + 1;
            n = ++dashStart;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '-')
        ++p;
    return p == pattern.size();
}
