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
// program may truncate the file while it is mapped: where the system would then end the
// program at the first read of a lost page, that read and every later one of the lost part
// gives zero bytes instead, and lostBytes() tells that it happened.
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
    // Whether a read found part of the file gone since it was mapped (and read zeros there).
    bool lostBytes() const;
    // Unmaps the file; the mapping is then empty.
    void release();

private:
    friend class ReadOnlyFile;
    MappedFile(const uint8_t* data, size_t size, int guard) : data_(data), size_(size), guard_(guard) {}

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    // The slot that watches the mapping for lost pages; -1 where none is needed.
    int guard_ = -1;
};

// A regular file kept open for reading, so that its bytes can be read again long after it was
// opened, with its size and last write time at that moment: a file that another program has
// since truncated or rewritten is then noticed instead of read. Other programs may still open,
// change or remove the file meanwhile; one that replaces it under the same name leaves this
// one reading the file it opened.
class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    explicit ReadOnlyFile(const std::filesystem::path& path);
    ~ReadOnlyFile();
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return handle_ != kNoHandle; }
    // The size when the file was opened.
    uint64_t size() const { return stamp_.size; }
    // Whether the file still has the size and the last write time that it had when opened.
    bool unchanged() const;
    // Fills the bytes from the offset on; false when the file is not open or ends first.
    bool readAt(uint64_t offset, std::span<uint8_t> bytes) const;
    // The whole file as it is now, mapped read-only; an empty mapping where none can be made.
    MappedFile map() const;
    void close();

private:
    struct Stamp {
        uint64_t size = 0;
        int64_t seconds = 0;
        int64_t fraction = 0;
        bool operator==(const Stamp&) const = default;
    };
    static constexpr intptr_t kNoHandle = -1;
    // The stamp of the open file now; none when the system cannot tell.
    std::optional<Stamp> currentStamp() const;

    intptr_t handle_ = kNoHandle; // a descriptor, or a Windows handle
    Stamp stamp_;
};
