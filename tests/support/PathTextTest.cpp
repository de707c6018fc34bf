#include "support/PathText.h"

#include <gtest/gtest.h>

#include <string>

TEST(PathText, Utf8AndUtf16RoundTripWellFormedText)
{
    const std::string texts[] = {
        "", "plain.dat", "a\xEF\xBC\x9A" "b",               // U+FF1A, three bytes
        "\xC3\xA9t\xC3\xA9", "\xF0\x9F\x98\x80.png",        // two bytes; four bytes (a surrogate pair)
    };
    for (const auto& text : texts) {
        const auto wide = Utf8ToUtf16(text);
        ASSERT_TRUE(wide) << text;
        EXPECT_EQ(Utf16ToUtf8(*wide), text);
    }
    EXPECT_EQ(*Utf8ToUtf16("\xF0\x9F\x98\x80"), std::u16string(u"\xD83D\xDE00"));
}

TEST(PathText, IllFormedTextGivesNoResult)
{
    const std::string badUtf8[] = {
        "\x80",             // a continuation byte alone
        "a\xC3",            // cut short
        "\xC0\xAF",         // overlong "/"
        "\xED\xA0\x80",     // an encoded surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xFF",
    };
    for (const auto& text : badUtf8)
        EXPECT_FALSE(Utf8ToUtf16(text)) << testing::PrintToString(text);

    const std::u16string unpaired[] = {u"a\xD800", u"\xDC00z", u"\xD800\xD800"};
    for (const auto& text : unpaired) {
        EXPECT_FALSE(Utf16ToUtf8(text));
        EXPECT_NE(Utf16ToUtf8(text, true)->find("\xEF\xBF\xBD"), std::string::npos); // U+FFFD
    }
}

TEST(PathText, NarrowTextIsThePathOnThisPlatform)
{
#ifndef _WIN32
    // Any bytes name a file here, whether or not they are UTF-8.
    const std::string name = "dir/\xFF\xFEname.dat";
    const auto path = TextToPath(name);
    ASSERT_TRUE(path);
    EXPECT_EQ(PathToText(*path), name);
#else
    EXPECT_FALSE(TextToPath("\xFF"));
#endif
}
