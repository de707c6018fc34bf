/*
 * Provides system services in two versions, one for Windows and one for POSIX systems: program
 * arguments, console queries, temporary names, running a program and reading files. ReadOnlyFile
 * opens a file and records its stamp; readAt() and map() use that handle, and unchanged() compares
 * a new stamp with the recorded one. A MappedFile owns one view and does not need the file to stay
 * open. On POSIX it also holds a slot in guardedRanges, through which the SIGBUS handler tells it
 * of lost bytes. The destructors and moves at the end serve both versions and rely on close() and
 * release() leaving an empty object.
 */
#include "support/Platform.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>

#include "support/PathText.h"

namespace {
// Fresh temporary names tried before giving up, should others keep taking them first.
constexpr int kTemporaryNameAttempts = 100;
} // namespace

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#include <io.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

DWORD HandleId(StandardStream stream)
{
    return stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
}

std::optional<std::wstring> ToWide(std::string_view text)
{
    const auto wide = Utf8ToUtf16(text);
    if (!wide)
        return std::nullopt;
    return std::wstring(wide->begin(), wide->end());
}

// The argument as one word of a command line, as programs split their command lines: bare
// when it is made of plain characters only, else in double quotes, with the backslashes before
// a double quote (and before the closing one) doubled and the double quote escaped.
std::wstring QuotedArgument(const std::wstring& argument)
{
    // An empty argument must not take this way out: without its quotes it would vanish from the
    // command line and shift the arguments after it.
    if (!argument.empty()
        && argument.find_first_not_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._")
               == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows whether they need doubling. One
        // backslash before a double quote becomes three, two for itself and one for the quote;
        // before any other character it stays one.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    // Trailing backslashes stand before the closing quote, so they are doubled, or the last would
    // escape that quote.
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

std::string ToUtf8(const wchar_t* text)
{
    // The first call only measures, counting the terminating zero: 0 means failure and 1 an empty
    // text, and both give an empty string. The second call fills the buffer, and the terminator is
    // then cut off.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return {};
    std::string result(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), bytes, nullptr, nullptr);
    result.resize(static_cast<size_t>(bytes - 1));
    return result;
}

}  // namespace

// Takes the arguments from the wide command line, since argv has already been converted to the
// code page and may have lost characters.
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
    // CommandLineToArgvW returns the array and its strings as one block, so one LocalFree releases
    // everything.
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
    // Both edges belong to the window, hence the 1: columns 0 to 119 are 120 wide. When the stream
    // is not a console the query fails and 80 is used.
    return info.srWindow.Right - info.srWindow.Left + 1;
}

// Returns the code page that was active, for RestoreConsoleOutput to put back; 0 means that there
// was none to restore.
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

// Gives only the last component, in the letter case the file system stores. It fails when nothing
// exists at the path.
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

// Finds a base name for which a file with each suffix can be created, and leaves those empty files
// in place as the reservation. The caller gets the base without a suffix and has to remove the
// files.
std::optional<std::string> ReserveTemporaryName(std::string_view prefix, const std::vector<std::string>& suffixes)
{
    const auto widePrefix = TextToPath(prefix);
    if (!widePrefix)
        return std::nullopt;
    std::vector<std::wstring> wideSuffixes;
    for (const std::string& suffix : suffixes) {
        const auto wide = ToWide(suffix);
        if (!wide)
            return std::nullopt;
        wideSuffixes.push_back(*wide);
    }
    // Without suffixes one empty suffix stands in, so the base name itself is created and
    // reserved.
    if (wideSuffixes.empty())
        wideSuffixes.emplace_back();
    // The system's temporary folder (named by TMP where that is set), never the current folder.
    wchar_t systemFolder[MAX_PATH + 1] = {};
    const DWORD folderLength = GetTempPathW(MAX_PATH + 1, systemFolder);
    // GetTempPathW returns 0 on failure and the length it needs when the buffer is too small, so
    // both cases end here.
    if (folderLength == 0 || folderLength > MAX_PATH)
        return std::nullopt;
    const std::filesystem::path folder(systemFolder);
    std::random_device random;
    static unsigned reserved = 0;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        // The counter changes with each attempt and the process number differs between running
        // programs, so names vary even if the random source repeats itself.
        const unsigned tag = random() ^ (static_cast<unsigned>(GetCurrentProcessId()) << 16) ^ ++reserved;
        std::wstring digits;
        // Writes the 32-bit tag as eight hex digits, highest four bits first.
        for (int shift = 28; shift >= 0; shift -= 4)
            digits += L"0123456789abcdef"[(tag >> shift) & 0xF];
        const std::wstring base = (folder / (*widePrefix).native()).native() + digits;
        // Creating each file exclusively makes the name ours.
        std::vector<std::wstring> made;
        bool clash = false;
        for (const std::wstring& suffix : wideSuffixes) {
            const std::wstring path = base + suffix;
            const int file = _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
            if (file < 0) {
                // Only a name that exists already is worth another attempt. errno is read at once,
                // before the clean-up below can change it.
                clash = errno == EEXIST;
                break;
            }
            _close(file);
            made.push_back(path);
        }
        if (made.size() == wideSuffixes.size())
            return PathToText(std::filesystem::path(base));
        // A partly reserved set is removed, so that a failed attempt leaves no files behind.
        for (const std::wstring& path : made)
            _wremove(path.c_str());
        if (!clash)
            return std::nullopt;
    }
    return std::nullopt;
}

// Returns true once the program was started and has ended; its exit code is not looked at. False
// means that it never ran.
bool RunProgramAndWait(const std::vector<std::string>& commandLine)
{
    if (commandLine.empty())
        return false;
    std::wstring line;
    for (const std::string& argument : commandLine) {
        const auto wide = ToWide(argument);
        if (!wide)
            return false;
        if (!line.empty())
            line += L' ';
        line += QuotedArgument(*wide);
    }
    // The child shares the console and the standard handles, as under the command interpreter.
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer. With no
    // application name given, the program is looked up from the first word. TRUE lets the child
    // inherit handles.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Both handles belong to this process and are closed after the wait; the thread handle is not
    // needed for anything else.
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

std::string DefaultViewerProgram()
{
    return "explorer.exe";
}

void AdviseLargeArray(void*, size_t) {}

// Replaces an existing target and returns only after the move has reached the disk. Copying is not
// allowed by these flags, so a move to another volume fails.
bool PutFileInPlace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

namespace {

HANDLE AsHandle(intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path)
{
    // Others may go on reading, writing and removing the file: what they do is noticed by its
    // stamp. A mapped file cannot be cut shorter, so nothing is lost while it is mapped.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // The handle is stored before the stamp is taken because currentStamp() works on handle_.
    // Pipes and devices are refused, and close() then leaves the object not open.
    handle_ = reinterpret_cast<intptr_t>(file);
    const std::optional<Stamp> stamp = GetFileType(file) == FILE_TYPE_DISK ? currentStamp() : std::nullopt;
    if (!stamp) {
        close();
        return;
    }
    stamp_ = *stamp;
}

std::optional<ReadOnlyFile::Stamp> ReadOnlyFile::currentStamp() const
{
    BY_HANDLE_FILE_INFORMATION information {};
    if (!isOpen() || !GetFileInformationByHandle(AsHandle(handle_), &information))
        return std::nullopt;
    Stamp stamp;
    stamp.size = uint64_t{information.nFileSizeHigh} << 32 | information.nFileSizeLow;
    // On Windows these two fields are the upper and lower halves of the 64-bit write time, not
    // seconds and a fraction. They serve for comparing stamps, not as a time.
    stamp.seconds = static_cast<int64_t>(information.ftLastWriteTime.dwHighDateTime);
    stamp.fraction = static_cast<int64_t>(information.ftLastWriteTime.dwLowDateTime);
    return stamp;
}

bool ReadOnlyFile::readAt(uint64_t offset, std::span<uint8_t> bytes) const
{
    if (!isOpen())
        return false;
    while (!bytes.empty()) {
        // The position travels with each call, so a read does not depend on where an earlier one
        // stopped.
        OVERLAPPED at {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        // One call takes a 32-bit count, so larger reads are made in pieces of at most 1 GiB.
        const auto wanted = static_cast<DWORD>(std::min<size_t>(bytes.size(), DWORD{1} << 30));
        DWORD got = 0;
        // Zero bytes read means the end of the file. The whole span has to be filled, so this is a
        // failure, though its front may already have been overwritten.
        if (!ReadFile(AsHandle(handle_), bytes.data(), wanted, &got, &at) || got == 0)
            return false;
        bytes = bytes.subspan(got);
        offset += got;
    }
    return true;
}

MappedFile ReadOnlyFile::map() const
{
    // An empty file cannot be mapped, and on a 32-bit system a file may be larger than the address
    // space. Both give an empty MappedFile.
    if (!isOpen() || stamp_.size == 0 || stamp_.size > SIZE_MAX)
        return {};
    const HANDLE mapping = CreateFileMappingW(AsHandle(handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr)
        return {};
    // The view keeps the mapping alive after its handle is closed; it covers the file as it is
    // now, which is the size opened unless another program changed it meanwhile.
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(stamp_.size));
    CloseHandle(mapping);
    if (view == nullptr)
        return {};
    // The -1 stands for no guard slot; slots exist only in the POSIX version.
    return MappedFile(static_cast<const uint8_t*>(view), static_cast<size_t>(stamp_.size), -1);
}

// May be called again: kNoHandle makes the second call do nothing.
void ReadOnlyFile::close()
{
    if (isOpen())
        CloseHandle(AsHandle(handle_));
    handle_ = kNoHandle;
}

void MappedFile::release()
{
    if (data_ != nullptr)
        UnmapViewOfFile(data_);
    data_ = nullptr;
    size_ = 0;
}

bool MappedFile::lostBytes() const
{
    return false;
}

#else

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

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

// A terminal that does not know its size reports 0 columns, which is treated like a failed query.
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

// Takes the name as written in the path, without asking the file system, so it also answers for
// files that do not exist.
std::optional<std::string> StoredFileName(const std::filesystem::path& path)
{
    return PathToText(path.filename());
}

std::optional<std::string> ReserveTemporaryName(std::string_view prefix, const std::vector<std::string>& suffixes)
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        return std::nullopt;
    std::vector<std::string> wanted = suffixes;
    if (wanted.empty())
        wanted.emplace_back();
    const std::string& first = wanted.front();
    // The six X's are the part that mkstemps fills in; they must stand directly before the suffix
    // whose length it is told.
    const std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).native() + first;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        // mkstemps overwrites the X's in its argument, so each attempt starts from a new copy of
        // the pattern.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // Creates the first file exclusively under a fresh name.
        const int descriptor = mkstemps(buffer.data(), static_cast<int>(first.size()));
        // mkstemps tries many names by itself, so its failure is final and not a reason for
        // another round.
        if (descriptor < 0)
            return std::nullopt;
        close(descriptor);
        // Cutting the first suffix off the finished name leaves the base that the other suffixes
        // are added to.
        const std::string base(buffer.data(), pattern.size() - first.size());
        std::vector<std::string> made = {base + first};
        bool clash = false;
        for (size_t i = 1; i < wanted.size(); ++i) {
            const std::string path = base + wanted[i];
            // O_EXCL makes the call fail if the name exists, and mode 0600 gives access to the
            // owner alone.
            const int file = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (file < 0) {
                clash = errno == EEXIST;
                break;
            }
            close(file);
            made.push_back(path);
        }
        if (made.size() == wanted.size())
            return base;
        for (const std::string& path : made)
            unlink(path.c_str());
        if (!clash)
            return std::nullopt;
    }
    return std::nullopt;
}

bool RunProgramAndWait(const std::vector<std::string>& commandLine)
{
    if (commandLine.empty())
        return false;
    std::vector<char*> arguments;
    arguments.reserve(commandLine.size() + 1);
    // The pointers lead into commandLine's strings, which outlive the call. posix_spawnp takes
    // them as non-const but does not change them; the null pointer ends the list.
    for (const std::string& argument : commandLine)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    // Looks the program up in PATH and returns an error number directly, not through errno.
    if (posix_spawnp(&child, arguments.front(), nullptr, nullptr, arguments.data(), environ) != 0)
        return false;
    int status = 0;
    // A signal may interrupt the wait, which is then resumed; otherwise the function would return
    // while the child still runs.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

std::string DefaultViewerProgram()
{
#ifdef __APPLE__
    return "open";
#else
    return "xdg-open";
#endif
}

void AdviseLargeArray(void* data, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    // Only whole large pages inside the array can be advised; the hint may be refused.
    constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
    const auto start = reinterpret_cast<uintptr_t>(data);
    // Rounds the start up and the end down to 2 MiB. An array of 5 MiB at 0x300000 is advised from
    // 0x400000 to 0x800000; one that holds no whole large page is left alone.
    const uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t last = (start + bytes) & ~(kLargePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

bool PutFileInPlace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // rename replaces an existing target in one step, so others see either the old file or the new
    // one. It fails across file systems.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

namespace {

// Mapped files watched for pages that a truncation took away: a read of such a page raises
// SIGBUS, and the handler puts zero pages in place of the lost part, so that the read, and
// every later one there, gives zeros. The tool has one thread, so the table needs no lock;
// the handler only reads it and sets the flag.
struct GuardedRange {
    uintptr_t start = 0; // 0: a free slot
    uintptr_t end = 0;
    volatile sig_atomic_t lost = 0;
};
// The limit on views mapped at the same time: once all slots are taken, map() gives an empty
// result.
constexpr int kGuardSlots = 64;
GuardedRange guardedRanges[kGuardSlots];
struct sigaction previousBusAction {};
uintptr_t pageSize = 0;

void OnBusError(int, siginfo_t* info, void*)
{
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    // A fault of the memory system, not a signal that some program sent.
    if (info->si_code > 0)
        for (GuardedRange& range : guardedRanges) {
            if (range.start == 0 || address < range.start || address >= range.end)
                continue;
            // Covers everything from the faulting page to the end of the range, as a truncation
            // takes the tail. With 4 KiB pages, a fault at 0x5123 in a range ending at 0x7800
            // replaces 0x5000 to 0x8000.
            const uintptr_t first = address & ~(pageSize - 1);
            const uintptr_t last = (range.end + pageSize - 1) & ~(pageSize - 1);
            // MAP_FIXED puts the zero pages at the very addresses of the lost ones. After the
            // return the interrupted read runs again and succeeds.
            void* zeros = mmap(reinterpret_cast<void*>(first), last - first, PROT_READ,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            if (zeros != MAP_FAILED) {
                range.lost = 1;
                return;
            }
            break;
        }
    // Anything else takes its ordinary course: the faulting read runs again under the handler
    // that was there before, and a sent signal is delivered to it.
    sigaction(SIGBUS, &previousBusAction, nullptr);
    // A sent signal has no faulting instruction to repeat, so it is raised again; SIGBUS is
    // blocked during the handler and arrives after it returns.
    if (info->si_code <= 0)
        raise(SIGBUS);
}

// A slot watching the bytes, or -1 when none is free or the handler cannot be installed.
int GuardRange(const uint8_t* data, size_t size)
{
    struct sigaction current {};
    if (sigaction(SIGBUS, nullptr, &current) != 0)
        return -1;
    // Installs the handler on first use, and again if something else has replaced it since. The
    // test keeps OnBusError from being saved as its own predecessor, which would make a fault
    // repeat forever.
    if (!(current.sa_flags & SA_SIGINFO) || current.sa_sigaction != OnBusError) {
        const long page = sysconf(_SC_PAGESIZE);
        if (page <= 0)
            return -1;
        // Set before the handler is installed, because the handler computes its page limits from
        // it.
        pageSize = static_cast<uintptr_t>(page);
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        if (sigaction(SIGBUS, &action, &previousBusAction) != 0)
            return -1;
    }
    for (int slot = 0; slot < kGuardSlots; ++slot)
        if (guardedRanges[slot].start == 0) {
            guardedRanges[slot].lost = 0;
            guardedRanges[slot].end = reinterpret_cast<uintptr_t>(data) + size;
            // The start is written last, since a nonzero start is what marks the slot as taken.
            guardedRanges[slot].start = reinterpret_cast<uintptr_t>(data);
            return slot;
        }
    return -1;
}

} // namespace

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat status {};
    // Only regular files are accepted. The descriptor is not in handle_ yet, so it is closed
    // directly; the "::" is needed because close alone names the member here.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
        ::close(descriptor);
        return;
    }
    handle_ = descriptor;
    const std::optional<Stamp> stamp = currentStamp();
    if (!stamp) {
        close();
        return;
    }
    stamp_ = *stamp;
}

std::optional<ReadOnlyFile::Stamp> ReadOnlyFile::currentStamp() const
{
    struct stat status {};
    if (!isOpen() || fstat(static_cast<int>(handle_), &status) != 0 || status.st_size < 0)
        return std::nullopt;
#ifdef __APPLE__
    const struct timespec& written = status.st_mtimespec;
#else
    const struct timespec& written = status.st_mtim;
#endif
    return Stamp{static_cast<uint64_t>(status.st_size), static_cast<int64_t>(written.tv_sec),
                 static_cast<int64_t>(written.tv_nsec)};
}

bool ReadOnlyFile::readAt(uint64_t offset, std::span<uint8_t> bytes) const
{
    if (!isOpen())
        return false;
    while (!bytes.empty()) {
        // An offset beyond what off_t can hold would turn negative in the cast below.
        if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
            return false;
        // pread leaves the file position alone and may return less than asked, so the loop goes on
        // with the rest. An interrupted call is repeated; the end of the file before the span is
        // full is a failure.
        const ssize_t got = pread(static_cast<int>(handle_), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes = bytes.subspan(static_cast<size_t>(got));
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

MappedFile ReadOnlyFile::map() const
{
    if (!isOpen() || stamp_.size == 0 || stamp_.size > SIZE_MAX)
        return {};
    const auto size = static_cast<size_t>(stamp_.size);
    void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, static_cast<int>(handle_), 0);
    if (view == MAP_FAILED)
        return {};
    const auto* data = static_cast<const uint8_t*>(view);
    const int guard = GuardRange(data, size);
    // A view without a guard is not handed out, since a truncation of the file could then end the
    // program with SIGBUS.
    if (guard < 0) {
        munmap(view, size);
        return {};
    }
    return MappedFile(data, size, guard);
}

void ReadOnlyFile::close()
{
    if (isOpen())
        ::close(static_cast<int>(handle_));
    handle_ = kNoHandle;
}

void MappedFile::release()
{
    // The view goes first and the slot after it, so the range is watched as long as it is mapped.
    // munmap needs size_, which is why the fields are cleared last.
    if (data_ != nullptr)
        munmap(const_cast<uint8_t*>(data_), size_);
    if (guard_ >= 0)
        guardedRanges[guard_].start = 0;
    data_ = nullptr;
    size_ = 0;
    guard_ = -1;
}

// Has to be asked while the file is still mapped: release() gives up the slot, and the answer is
// false from then on.
bool MappedFile::lostBytes() const
{
    return guard_ >= 0 && guardedRanges[guard_].lost != 0;
}

#endif

MappedFile::~MappedFile()
{
    release();
}

// The temporary ReadOnlyFile closes its handle when this constructor is done; the view stays valid
// without it. A file that cannot be opened gives an empty object.
MappedFile::MappedFile(const std::filesystem::path& path) : MappedFile(ReadOnlyFile(path).map()) {}

// The source is emptied so that its destructor neither unmaps the view nor frees the slot. The
// slot watches addresses, which a move does not change.
MappedFile::MappedFile(MappedFile&& other) noexcept : data_(other.data_), size_(other.size_), guard_(other.guard_)
{
    other.data_ = nullptr;
    other.size_ = 0;
    other.guard_ = -1;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    // On self-assignment release() would unmap the very view that is to be kept.
    if (this != &other) {
        release();
        data_ = other.data_;
        size_ = other.size_;
        guard_ = other.guard_;
        other.data_ = nullptr;
        other.size_ = 0;
        other.guard_ = -1;
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile()
{
    close();
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept : handle_(other.handle_), stamp_(other.stamp_)
{
    other.handle_ = kNoHandle;
}

// Closes its own handle before taking over the other one, and the stamp moves along, so
// unchanged() still compares with the time of opening.
ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept
{
    if (this != &other) {
        close();
        handle_ = other.handle_;
        stamp_ = other.stamp_;
        other.handle_ = kNoHandle;
    }
    return *this;
}

// Compares size and write time, not content. A stamp that can no longer be taken, as after
// close(), counts as changed.
bool ReadOnlyFile::unchanged() const
{
    const std::optional<Stamp> now = currentStamp();
    return now && *now == stamp_;
}
