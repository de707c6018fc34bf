#include "support/Platform.h"

#include <cstdio>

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

unsigned UseUtf8ConsoleOutput()
{
    const UINT previous = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    return previous;
}

void RestoreConsoleOutput(unsigned previous)
{
    if (previous != 0)
        SetConsoleOutputCP(previous);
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

void AdviseLargeArray(void*, size_t) {}

bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

MappedFile::MappedFile(const std::filesystem::path& path)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size {};
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart > 0
        && static_cast<uint64_t>(size.QuadPart) <= SIZE_MAX) {
        const HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (mapping != nullptr) {
            // The view keeps the mapping alive after both handles are closed.
            if (void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) {
                data_ = static_cast<const uint8_t*>(view);
                size_ = static_cast<size_t>(size.QuadPart);
            }
            CloseHandle(mapping);
        }
    }
    CloseHandle(file);
}

void MappedFile::release()
{
    if (data_ != nullptr)
        UnmapViewOfFile(data_);
    data_ = nullptr;
    size_ = 0;
}

#else

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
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

unsigned UseUtf8ConsoleOutput()
{
    return 0;
}

void RestoreConsoleOutput(unsigned) {}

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

void AdviseLargeArray(void* data, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    // Only whole large pages inside the array can be advised; the hint may be refused.
    constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
    const auto start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t last = (start + bytes) & ~(kLargePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

MappedFile::MappedFile(const std::filesystem::path& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0
        && static_cast<uint64_t>(status.st_size) <= SIZE_MAX) {
        const auto size = static_cast<size_t>(status.st_size);
        // The mapping outlives the descriptor.
        void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (view != MAP_FAILED) {
            data_ = static_cast<const uint8_t*>(view);
            size_ = size;
        }
    }
    close(descriptor);
}

void MappedFile::release()
{
    if (data_ != nullptr)
        munmap(const_cast<uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

#endif

MappedFile::~MappedFile()
{
    release();
}

MappedFile::MappedFile(MappedFile&& other) noexcept : data_(other.data_), size_(other.size_)
{
    other.data_ = nullptr;
    other.size_ = 0;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}
