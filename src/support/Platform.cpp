#include "support/Platform.h"

#include "support/PathText.h"

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#include <io.h>

namespace {

DWORD HandleId(StandardStream stream)
{
    return stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
}

std::string ToUtf8(const wchar_t* text)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return {};
    std::string result(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), bytes, nullptr, nullptr);
    result.resize(static_cast<size_t>(bytes - 1));
    return result;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    std::vector<std::string> result;
    if (argc <= 0)
        return result;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        // Without the wide command line the code-page arguments are the best there is.
        for (int i = 0; i < argc; ++i)
            result.emplace_back(argv[i] != nullptr ? argv[i] : "");
        return result;
    }
    for (int i = 0; i < count; ++i)
        result.push_back(ToUtf8(wide[i]));
    LocalFree(wide);
    return result;
}

bool IsTerminal(StandardStream stream)
{
    return _isatty(stream == StandardStream::Output ? 1 : 2) != 0;
}

int ConsoleWidth(StandardStream stream)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(GetStdHandle(HandleId(stream)), &info))
        return 80;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

unsigned SystemDpi()
{
    return GetDpiForSystem();
}

bool ToLocalTime(std::time_t time, std::tm& local)
{
    return localtime_s(&local, &time) == 0;
}

std::optional<std::string> StoredFileName(const std::filesystem::path& path)
{
    // The directory search answers with the name as stored; a name with wildcards would be a
    // pattern, and no stored name holds them.
    const std::wstring& native = path.native();
    if (native.find_first_of(L"*?") != std::wstring::npos)
        return std::nullopt;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(native.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    FindClose(search);
    return PathToText(std::filesystem::path(found.cFileName));
}

#else

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int Descriptor(StandardStream stream)
{
    return stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    std::vector<std::string> result;
    for (int i = 0; i < argc; ++i)
        result.emplace_back(argv[i] != nullptr ? argv[i] : "");
    return result;
}

bool IsTerminal(StandardStream stream)
{
    return isatty(Descriptor(stream)) != 0;
}

int ConsoleWidth(StandardStream stream)
{
    winsize size {};
    if (ioctl(Descriptor(stream), TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return 80;
    return size.ws_col;
}

unsigned SystemDpi()
{
    return 96;
}

bool ToLocalTime(std::time_t time, std::tm& local)
{
    return localtime_r(&time, &local) != nullptr;
}

std::optional<std::string> StoredFileName(const std::filesystem::path& path)
{
    return PathToText(path.filename());
}

#endif
