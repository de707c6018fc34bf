/*
 * Converts between UTF-8 and UTF-16 by hand, one code point at a time, and builds the path
 * conversions on top. On Windows a path passes through UTF-16 in both directions, so ill-formed
 * text yields no result; elsewhere the bytes are handed over unchanged and not checked. The
 * display variant takes the same way back but asks for the lossy mode, which cannot fail.
 */
#include "support/PathText.h"

#include <cstdint>

std::optional<std::u16string> Utf8ToUtf16(std::string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        uint32_t code = 0;
        size_t length = 0;
        // The smallest code point that needs this length. It exposes overlong forms: C0 80 decodes
        // to 0, which is below 0x80, and is refused.
        uint32_t minimum = 0;
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            length = 2;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            length = 3;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            length = 4;
            minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        // Checked before the continuation bytes are read, so a sequence cut off by the end of the
        // text is never read past it.
        if (text.size() - i < length)
            return std::nullopt;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        if (code >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, whose upper ten
            // bits give D83D and whose lower ten give DE00.
            code -= 0x10000;
            result += static_cast<char16_t>(0xD800 + (code >> 10));
            result += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            result += static_cast<char16_t>(code);
        }
        i += length;
    }
    return result;
}

namespace {
// Writes one code point in the shortest form. It does not check for surrogates or for values above
// 0x10FFFF; the caller passes neither.
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text, bool lossy)
{
    constexpr uint32_t replacement = 0xFFFD;
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t unit = text[i];
        // A high surrogate counts only together with a low one right after it. D83D DE00 gives
        // 0x10000 + 0xF400 + 0x200, which is U+1F600, and the extra step of i skips the second
        // unit.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            AppendUtf8(result, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // An unpaired surrogate: only this unit is replaced, and the next one is examined on
            // its own.
            if (!lossy)
                return std::nullopt;
            AppendUtf8(result, replacement);
        } else {
            AppendUtf8(result, unit);
        }
    }
    return result;
}

#ifdef _WIN32

std::optional<std::filesystem::path> TextToPath(std::string_view text)
{
    const auto wide = Utf8ToUtf16(text);
    if (!wide)
        return std::nullopt;
    // wchar_t has 16 bits on Windows, so each UTF-16 unit is copied over as one wide character.
    return std::filesystem::path(std::wstring(wide->begin(), wide->end()));
}

std::optional<std::string> PathToText(const std::filesystem::path& path)
{
    const std::wstring& native = path.native();
    return Utf16ToUtf8(std::u16string(native.begin(), native.end()));
}

std::string PathToDisplayText(const std::filesystem::path& path)
{
    const std::wstring& native = path.native();
    // The result can be dereferenced unchecked because the only failing branch of Utf16ToUtf8 is
    // not taken in lossy mode.
    return *Utf16ToUtf8(std::u16string(native.begin(), native.end()), true);
}

#else

// Elsewhere the native form is the bytes themselves: nothing to convert, nothing to fail.
std::optional<std::filesystem::path> TextToPath(std::string_view text)
{
    return std::filesystem::path(std::string(text));
}

std::optional<std::string> PathToText(const std::filesystem::path& path) { return path.native(); }

std::string PathToDisplayText(const std::filesystem::path& path) { return path.native(); }

#endif
