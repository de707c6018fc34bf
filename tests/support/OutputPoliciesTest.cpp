/*
 * Checks how names are made fit for use as file names, under full-width replacements and under
 * percent codes. sanitizeFileName follows a policy shared by the whole program, so tests that set
 * it hold a guard that puts it back. The two Avoid functions depend on no such setting and give
 * the same results on every platform; one takes its policy as an argument. The last two tests
 * check that sanitizeFileName applies these Windows rules only in a Windows build, while
 * separators are replaced everywhere.
 */
#include "support/OutputPolicies.h"

#include "support/Format.h"

#include <gtest/gtest.h>

namespace {
// Sets FullWidth when the scope ends, whatever policy was in force before. Without it, the
// PercentCodes set last in a loop would carry over into later tests in the same run.
struct SanitizePolicyGuard {
    ~SanitizePolicyGuard() { setSanitizePolicy(SanitizePolicy::FullWidth); }
};
}

TEST(OutputPolicies, SanitizeReplacesSeparatorsUnderEitherPolicy)
{
    SanitizePolicyGuard guard;
    struct Case { std::string name; std::string fullWidth; std::string percent; };
    // The literals are split after some escapes because a hex escape takes in every hex digit that
    // follows: "\x9A" directly before "c" would be read as one oversized escape.
    const Case cases[] = {
        {"ab:c/d", "ab\xEF\xBC\x9A" "c\xEF\xBC\x8F" "d", "ab%3Ac%2Fd"},
        {"a\\b", "a\xEF\xBC\xBC" "b", "a%5Cb"},
        {"::", "\xEF\xBC\x9A\xEF\xBC\x9A", "%3A%3A"},
        {"50% off", "50% off", "50% off"}, // an existing "%" stays
        {"plain.name", "plain.name", "plain.name"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        setSanitizePolicy(SanitizePolicy::FullWidth);
        EXPECT_EQ(sanitizeFileName(c.name), c.fullWidth) << c.name;
        setSanitizePolicy(SanitizePolicy::PercentCodes);
        EXPECT_EQ(sanitizeFileName(c.name), c.percent) << c.name;
    }
}

TEST(OutputPolicies, ReservedDeviceNamesGetAnUnderscore)
{
    // The part before the first "." decides, without regard to case or to spaces at its end, so
    // "PRN .txt" counts as a device. The whole part has to match: "COM10" and "CONSOLE" pass
    // unchanged, and so does "my.CON", where the device name stands after the dot.
    struct Case { std::string name; std::string safe; };
    const Case cases[] = {
        {"CON", "_CON"},
        {"con", "_con"},
        {"Aux.onix", "_Aux.onix"},
        {"nul.tar.gz", "_nul.tar.gz"},
        {"PRN .txt", "_PRN .txt"},
        {"COM1", "_COM1"},
        {"lpt9.png", "_lpt9.png"},
        {"COM0", "COM0"},
        {"COM10", "COM10"},
        {"LPT", "LPT"},
        {"CONSOLE", "CONSOLE"},
        {"xCON", "xCON"},
        {"my.CON", "my.CON"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AvoidReservedDeviceName(c.name), c.safe) << c.name;
}

TEST(OutputPolicies, WindowsIllegalCharactersAreReplacedUnderEitherPolicy)
{
    // Builds all control bytes from 0x01 to 0x1F and their expected codes side by side; 0x0A, for
    // example, becomes "%0A".
    std::string controls, controlCodes;
    for (int c = 0x01; c <= 0x1F; ++c) {
        controls += static_cast<char>(c);
        controlCodes += txt::format("%{:02X}", c);
    }
    struct Case { std::string name; std::string fullWidth; std::string percent; };
    const Case cases[] = {
        {"a\"b", "a\xEF\xBC\x82" "b", "a%22b"},
        {"*", "\xEF\xBC\x8A", "%2A"},
        {"<x>", "\xEF\xBC\x9Cx\xEF\xBC\x9E", "%3Cx%3E"},
        {"why?", "why\xEF\xBC\x9F", "why%3F"},
        {"a|b", "a\xEF\xBD\x9C" "b", "a%7Cb"},
        {"\"*<>?|", "\xEF\xBC\x82\xEF\xBC\x8A\xEF\xBC\x9C\xEF\xBC\x9E\xEF\xBC\x9F\xEF\xBD\x9C",
         "%22%2A%3C%3E%3F%7C"},
        // Control bytes take their percent code under either policy.
        {"c" + controls + "d", "c" + controlCodes + "d", "c" + controlCodes + "d"},
        {"tab\there", "tab%09here", "tab%09here"},
        // Only the last character of the name is cut by Windows, and only that one is replaced.
        {"a.", "a%2E", "a%2E"},
        {"a ", "a%20", "a%20"},
        {"a. ", "a.%20", "a.%20"},
        {"a .", "a %2E", "a %2E"},
        {".", "%2E", "%2E"},
        {"..", ".%2E", ".%2E"},
        {"a b.c", "a b.c", "a b.c"},
        {"?.", "\xEF\xBC\x9F%2E", "%3F%2E"},
        {".?", ".\xEF\xBC\x9F", ".%3F"},
        // What is legal stays: DEL, bytes above 0x7F, full-width forms, "%" and the separators,
        // which sanitizeFileName replaces itself.
        {"\x7F", "\x7F", "\x7F"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"\xEF\xBC\x82%22", "\xEF\xBC\x82%22", "\xEF\xBC\x82%22"},
        {"a:b/c\\d", "a:b/c\\d", "a:b/c\\d"},
        {"plain.name", "plain.name", "plain.name"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // The policy is passed in, so this test needs no guard.
        EXPECT_EQ(AvoidWindowsIllegalCharacters(c.name, SanitizePolicy::FullWidth), c.fullWidth) << c.name;
        EXPECT_EQ(AvoidWindowsIllegalCharacters(c.name, SanitizePolicy::PercentCodes), c.percent) << c.name;
    }
}

TEST(OutputPolicies, SanitizeKeepsDeviceNamesOffWindowsOnly)
{
#ifdef _WIN32
    EXPECT_EQ(sanitizeFileName("nul"), "_nul");
#else
    EXPECT_EQ(sanitizeFileName("nul"), "nul");
#endif
}

TEST(OutputPolicies, SanitizeReplacesWindowsIllegalCharactersOnWindowsOnly)
{
    SanitizePolicyGuard guard;
    // Expected results are split by platform because only separators are replaced outside Windows:
    // "a:b?" keeps its "?" there.
    struct Case {
        std::string name;
        std::string windowsFullWidth, windowsPercent; // on Windows
        std::string fullWidth, percent;               // elsewhere
    };
    const Case cases[] = {
        {"a?b", "a\xEF\xBC\x9F" "b", "a%3Fb", "a?b", "a?b"},
        {"a:b?", "a\xEF\xBC\x9A" "b\xEF\xBC\x9F", "a%3Ab%3F", "a\xEF\xBC\x9A" "b?", "a%3Ab?"},
        // The separator's replacement is not scanned again, so no final "." comes of it.
        {"end:", "end\xEF\xBC\x9A", "end%3A", "end\xEF\xBC\x9A", "end%3A"},
        {"q\"\x01 ", "q\xEF\xBC\x82%01%20", "q%22%01%20", "q\"\x01 ", "q\"\x01 "},
        // The device rule looks at the replaced name: "CON." keeps its "." and is no device.
        {"CON.", "CON%2E", "CON%2E", "CON.", "CON."},
        {"aux?", "aux\xEF\xBC\x9F", "aux%3F", "aux?", "aux?"},
        {"Nul .x", "_Nul .x", "_Nul .x", "Nul .x", "Nul .x"},
    };
    for (const auto& c : cases) {
        setSanitizePolicy(SanitizePolicy::FullWidth);
        // Both full-width results have to be taken before the policy changes; sanitizing again
        // under the other policy would not test the same rule.
        const std::string fullWidth = sanitizeFileName(c.name);
        const std::string again = sanitizeFileName(fullWidth);
        setSanitizePolicy(SanitizePolicy::PercentCodes);
        const std::string percent = sanitizeFileName(c.name);
#ifdef _WIN32
        EXPECT_EQ(fullWidth, c.windowsFullWidth) << c.name;
        EXPECT_EQ(percent, c.windowsPercent) << c.name;
#else
        EXPECT_EQ(fullWidth, c.fullWidth) << c.name;
        EXPECT_EQ(percent, c.percent) << c.name;
#endif
        // The file handle sanitizes the stem of a name made safe already; that changes nothing.
        EXPECT_EQ(again, fullWidth) << c.name;
        // PercentCodes is still in force here. The codes survive a second pass because "%" itself
        // is not replaced: "a%3Ab" stays "a%3Ab".
        EXPECT_EQ(sanitizeFileName(percent), percent) << c.name;
    }
}
