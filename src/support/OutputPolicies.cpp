/*
 * Holds the two output settings in file-level variables and rewrites names so that they can stand
 * as one file name. sanitizeFileName replaces the separators on every platform; on Windows its
 * result then passes through the check for illegal characters and finally the one for device
 * names. Those two helpers read no shared state: the policy is handed in where it matters.
 */
#include "support/OutputPolicies.h"

#include <algorithm>
#include <array>

namespace {
// These values apply until a setter is called.
OverwritePolicy currentOverwritePolicy = OverwritePolicy::Ask;
SanitizePolicy currentSanitizePolicy = SanitizePolicy::FullWidth;

char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares an ASCII upper-case copy, so "nul" and "Nul" match as well. The caller has already cut
// off the extension and trailing spaces.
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
    // The length test comes first, so that upper[3] exists: "COM1" matches, but "COM", "COM0" and
    // "COM10" do not.
    for (auto name : numbered)
        if (upper.size() == 4 && upper.starts_with(name) && upper[3] >= '1' && upper[3] <= '9')
            return true;
    return false;
}

// Writes one byte as "%" and two upper-case hex digits: '*' is 0x2A and gives "%2A". The parameter
// is unsigned so that bytes from 0x80 up cannot index below the table.
std::string PercentCode(unsigned char c)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return {'%', digits[c >> 4], digits[c & 0xF]};
}

// The characters Windows refuses in a name besides ":", "/" and "\", with their full-width
// forms (U+FF02, U+FF0A, U+FF1C, U+FF1E, U+FF1F, U+FF5C) in UTF-8.
struct WindowsIllegalCharacter {
    char c;
    std::string_view fullWidth;
};
constexpr std::array<WindowsIllegalCharacter, 6> windowsIllegal = {{
    {'"', "\xEF\xBC\x82"},
    {'*', "\xEF\xBC\x8A"},
    {'<', "\xEF\xBC\x9C"},
    {'>', "\xEF\xBC\x9E"},
    {'?', "\xEF\xBC\x9F"},
    {'|', "\xEF\xBD\x9C"},
}};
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

std::string AvoidWindowsIllegalCharacters(std::string_view name, SanitizePolicy policy)
{
    const bool percent = policy == SanitizePolicy::PercentCodes;
    std::string result;
    result.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const auto byte = static_cast<unsigned char>(c);
        const auto illegal = std::find_if(windowsIllegal.begin(), windowsIllegal.end(),
                                          [c](const WindowsIllegalCharacter& row) { return row.c == c; });
        // The table is searched first; a dot or space counts only as the last byte, so "a.b."
        // becomes "a.b%2E".
        if (illegal != windowsIllegal.end())
            result += percent ? PercentCode(byte) : std::string(illegal->fullWidth);
        else if ((byte >= 0x01 && byte <= 0x1F) || (i + 1 == name.size() && (c == '.' || c == ' ')))
            result += PercentCode(byte);
        else
            result += c;
    }
    return result;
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
    // The device name check runs last, on the name that will really be used: "NUL " has become
    // "NUL%20" by then and needs no prefix, while "con.txt" becomes "_con.txt".
    result = AvoidReservedDeviceName(AvoidWindowsIllegalCharacters(result, currentSanitizePolicy));
#endif
    return result;
}
