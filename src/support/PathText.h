// Paths are narrow UTF-8 text everywhere in the tool. These turn that text into the file
// system's own path form and back without ever throwing; a conversion that cannot be made
// gives no result, and the caller reports it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

std::optional<std::filesystem::path> TextToPath(std::string_view text);
std::optional<std::string> PathToText(const std::filesystem::path& path);

// For messages only: the path as text, with what cannot be converted shown as U+FFFD.
std::string PathToDisplayText(const std::filesystem::path& path);

// Strict UTF-8 <-> UTF-16 conversion, the native path form of Windows. Kept portable so the
// same code is tested on every platform. Ill-formed input (bad or overlong UTF-8, encoded
// surrogates, unpaired UTF-16 surrogates) gives no result, unless `lossy` asks for U+FFFD
// in place of each bad unit.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
std::optional<std::string> Utf16ToUtf8(std::u16string_view text, bool lossy = false);
