#include "support/OutputPolicies.h"

#include <array>

namespace {
OverwritePolicy currentOverwritePolicy = OverwritePolicy::Ask;
SanitizePolicy currentSanitizePolicy = SanitizePolicy::FullWidth;

char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsReservedDeviceName(std::string_view base)
{
    static constexpr std::array<std::string_view, 4> plain = {"CON", "PRN", "AUX", "NUL"};
    static constexpr std::array<std::string_view, 2> numbered = {"COM", "LPT"};
    std::string upper;
    for (char c : base)
        upper += ToUpperAscii(c);
    for (auto name : plain)
        if (upper == name)
            return true;
    for (auto name : numbered)
        if (upper.size() == 4 && upper.starts_with(name) && upper[3] >= '1' && upper[3] <= '9')
            return true;
    return false;
}
}

void setOverwritePolicy(OverwritePolicy policy) { currentOverwritePolicy = policy; }
void setSanitizePolicy(SanitizePolicy policy) { currentSanitizePolicy = policy; }
OverwritePolicy overwritePolicy() { return currentOverwritePolicy; }
SanitizePolicy sanitizePolicy() { return currentSanitizePolicy; }

std::string AvoidReservedDeviceName(std::string_view name)
{
    // Windows looks only at the part before the first "." and ignores trailing spaces there.
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    if (IsReservedDeviceName(base))
        return "_" + std::string(name);
    return std::string(name);
}

std::string sanitizeFileName(std::string_view name)
{
    const bool percent = currentSanitizePolicy == SanitizePolicy::PercentCodes;
    std::string result;
    result.reserve(name.size());
    for (char c : name) {
        switch (c) {
        case ':': result += percent ? "%3A" : "\xEF\xBC\x9A"; break; // U+FF1A
        case '/': result += percent ? "%2F" : "\xEF\xBC\x8F"; break; // U+FF0F
        case '\\': result += percent ? "%5C" : "\xEF\xBC\xBC"; break; // U+FF3C
        default: result += c; break;
        }
    }
#ifdef _WIN32
    result = AvoidReservedDeviceName(result);
#endif
    return result;
}
