// One file or folder on disk: the only way the tool touches the file system. The path is
// tested once, on construction; a file can be opened for reading into a byte cache with a
// read cursor, and output files are written through the same class.
#pragma once

#include "support/LargeArrays.h"
#include "support/Numbers.h"
#include "support/PoolBytes.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Gives the elements of a vector that grows no value of their own: bytes that a read fills at
// once are not made zero first. A large cache starts on a large page.
template <typename T>
struct UninitializedAllocator : LargeArrayAllocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

class FileHandle {
public:
    // mode: 0 opens nothing, 1 opens for binary reading, 2 for text reading.
    // verbosity: 0 silent, 1 errors, 2 also warnings, advisories and the "Opened" line.
    explicit FileHandle(std::string path, int mode = 0, int verbosity = 0);
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&&) = default;
    FileHandle& operator=(FileHandle&&) = default;

    const std::string& path() const { return path_; }
    const std::string& fileName() const { return fileName_; }
    const std::string& stem() const { return stem_; }
    const std::string& extension() const { return extension_; }
    bool exists() const { return exists_; }
    bool isFile() const { return isFile_; }
    bool isDirectory() const { return isDirectory_; }
    // The size in bytes; 0 when the path is not a regular file, -1 when the query failed.
    int64_t size() const { return size_; }
    ByteView cache() const { return ByteView(cache_.data(), cache_.size()); }
    uint64_t cursor() const { return cursor_; }
    bool isOpen() const { return input_.is_open(); }

    // Appends `count` bytes (default: the rest of the file) from the input stream to the cache.
    bool loadIntoCache(std::optional<uint64_t> count = std::nullopt);
    // True when the cache holds at least n bytes, loading the rest of the file when needed.
    bool ensureCached(uint64_t n);

    enum class SpanForm { FixedCount, UpToNul };
    // A view into the cache at `offset` (default: the cursor); the cursor moves past it. The
    // view stays valid until the cache grows again. FixedCount needs a count and fails unless
    // the whole count lies inside the file; UpToNul always gives a view, which stops before
    // the first zero byte or at the end of the file.
    std::optional<ByteView> getSpan(SpanForm form, std::optional<uint64_t> count = std::nullopt,
                                    std::optional<uint64_t> offset = std::nullopt);
    // The bytes from the cursor to the next "\n" (not included) or the end of the cache.
    bool readLine(std::string& line);
    std::optional<ByteArray> readAll();
    // The whole file; the cache is left empty.
    std::optional<ByteArray> takeAll();
    // The whole file as a read-only mapping of the file kept open, or through takeAll where it
    // cannot be mapped.
    std::optional<PoolBytes> mapAll();

    // The paths of the folder's entries, in natural order.
    std::vector<std::string> listChildren() const;
    std::string parentPath() const;

    // Writes the bytes to `path` under the overwrite policy; the overwrite question, when it
    // is asked, reads its answer from `answers`. Results: writeWritten, writeDeclined,
    // writeFailed.
    int writeFile(ByteArray bytes, std::istream& answers = std::cin);
    int writeFile(ByteView bytes, std::istream& answers = std::cin);
    // Moves the handle to the first free name stem1 ... stem99 in the same folder.
    bool makeUniqueName();

private:
    void setFileName(std::string stem);

    std::ifstream input_;
    std::ofstream output_;
    std::vector<uint8_t, UninitializedAllocator<uint8_t>> cache_;
    uint64_t cursor_ = 0;
    std::string path_;
    std::string fileName_;
    std::string stem_;
    std::string extension_;
    int mode_ = 0;
    int verbosity_ = 0;
    bool exists_ = false;
    bool isFile_ = false;
    bool isDirectory_ = false;
    int64_t size_ = 0;
};

// Results of FileHandle::writeFile.
constexpr int writeWritten = 0;
constexpr int writeDeclined = 1; // skipped by the policy, by the answer, or for want of a free name
constexpr int writeFailed = 2;

// The file system's join of the two: a name that is itself absolute replaces the folder.
std::string joinPath(std::string_view folder, std::string_view name);

// A handle on the folder joined with the sanitized name, "." and the suffix (no "." when the
// suffix is empty).
FileHandle openFileIn(std::string_view folder, std::string_view name, std::string_view suffix,
                      int mode, int verbosity);
