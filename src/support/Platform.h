// The few operating-system services the tool needs, behind one interface. This is the only
// place that knows which platform it is built for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class StandardStream { Output, Error };

// The program's arguments as UTF-8 strings, the program path first. On Windows they are taken
// from the wide command line so that non-ASCII names survive; elsewhere argv is copied.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Whether the stream is connected to a terminal (not redirected to a file or pipe).
bool IsTerminal(StandardStream stream);

// The width in columns of the console window the stream writes to; 80 when it has none or the
// width cannot be read.
int ConsoleWidth(StandardStream stream);

// Makes the console show the UTF-8 text the tool writes, returning what to restore at exit;
// does nothing where consoles take UTF-8 already.
unsigned UseUtf8ConsoleOutput();
void RestoreConsoleOutput(unsigned previous);

// The system's dots per inch for display scaling; 96 where the platform cannot tell.
unsigned SystemDpi();

// The calendar time as local time; false when the conversion fails.
bool ToLocalTime(std::time_t time, std::tm& local);

// The last component of the path as the file system keeps it, as UTF-8 text: on a file system
// that ignores letter case this spelling can differ from the path's. None when it cannot be read.
std::optional<std::string> StoredFileName(const std::filesystem::path& path);

// Puts the file at `from` in the place of `to`, replacing a file that is there, in one step
// where the system allows it, so that `to` holds either its old bytes or all the new ones.
bool PutFileInPlace(const std::filesystem::path& from, const std::filesystem::path& to);

// Reserves a fresh name in the system's temporary folder that begins with the prefix: for each
// suffix, an empty file at name + suffix is created, exclusively, so that no other program can
// hold or redirect those paths before they are written. None when no name could be made (the
// files made on the way are removed again).
std::optional<std::string> ReserveTemporaryName(std::string_view prefix, const std::vector<std::string>& suffixes);

// Runs the program, found through the system's search path, with the arguments (the program's
// name first) and waits for it to end. No command interpreter stands between, so no argument
// can change the command. False when the program could not be started; what it returns is
// not looked at.
bool RunProgramAndWait(const std::vector<std::string>& commandLine);

// The program that opens a file in the desktop's default viewer or browser.
std::string DefaultViewerProgram();

// A hint that the memory (a large array about to be filled) is best backed by large pages, so
// that filling it takes fewer page faults. Does nothing where the system has no such hint.
void AdviseLargeArray(void* data, size_t bytes);

// A whole regular file mapped read-only into memory, so that a large file can be viewed without
// reading it into a buffer first. Mapping fails (an empty mapping) for an empty or special
// file, or when the system refuses; callers then read the file the ordinary way. Another
// program that truncates the file while it is mapped makes later reads of the lost part fault,
// so only files needed for a short stretch are mapped.
class MappedFile {
public:
    MappedFile() = default;
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool isMapped() const { return data_ != nullptr; }
    std::span<const uint8_t> bytes() const { return {data_, size_}; }
    // Unmaps the file; the mapping is then empty.
    void release();

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};
