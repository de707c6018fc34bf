#include "support/OutputPolicies.h"

#include <gtest/gtest.h>

namespace {
struct SanitizePolicyGuard {
    ~SanitizePolicyGuard() { setSanitizePolicy(SanitizePolicy::FullWidth); }
};
}

TEST(OutputPolicies, SanitizeReplacesSeparatorsUnderEitherPolicy)
{
    SanitizePolicyGuard guard;
    struct Case { std::string name; std::string fullWidth; std::string percent; };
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

TEST(OutputPolicies, SanitizeKeepsDeviceNamesOffWindowsOnly)
{
#ifdef _WIN32
    EXPECT_EQ(sanitizeFileName("nul"), "_nul");
#else
    EXPECT_EQ(sanitizeFileName("nul"), "nul");
#endif
}
