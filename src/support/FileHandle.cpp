/*
 * Tests and splits a path in the constructor, then serves the file's bytes through a cache and a
 * cursor. loadIntoCache does the reading from the stream: it appends to the cache, and
 * ensureCached and getSpan call it when bytes are lacking. The size found at construction bounds
 * these reads, with -1 for a failed query. mapAll opens the path again instead, and falls back on
 * takeAll.
 */
#include "support/FileHandle.h"

#include "support/Format.h"
#include "support/Messages.h"
#include "support/NaturalOrder.h"
#include "support/OutputPolicies.h"
#include "support/PathText.h"
#include "support/Platform.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Text that cannot become a path is reported like any other failed query of that path.
std::error_code BadPathError() { return std::make_error_code(std::errc::illegal_byte_sequence); }

std::string NameText(const fs::path& part) { return PathToText(part).value_or(std::string()); }
}

FileHandle::FileHandle(std::string path, int mode, int verbosity)
    : path_(std::move(path)), mode_(mode), verbosity_(verbosity)
{
    if (path_.empty())
        return;

    const auto native = TextToPath(path_);
    std::error_code ec = native ? std::error_code() : BadPathError();
    if (native)
        exists_ = fs::exists(*native, ec);
    if (ec) {
        exists_ = false;
        if (verbosity_ >= 1)
            ReportError("Existence test got filesystem error: " + ec.message() + ".");
    }
    if (!exists_ && verbosity_ == 2)
        ReportAdvisory("Failed to find item " + Quote(path_) + ".");

    // exists_ can be true only when native holds a path, so the dereferences below have one.
    if (exists_) {
        isFile_ = fs::is_regular_file(*native, ec);
        if (ec && verbosity_ >= 1)
            ReportError("File test got filesystem error: " + ec.message() + ".");
        isDirectory_ = fs::is_directory(*native, ec);
        if (ec && verbosity_ >= 1)
            ReportError("Directory test got filesystem error: " + ec.message() + ".");
        if (!isFile_ && !isDirectory_ && verbosity_ == 2)
            ReportAdvisory("Item at path " + Quote(path_) + " is not a file or directory.");
    }

    if (isFile_) {
        const uintmax_t bytes = fs::file_size(*native, ec);
        if (ec) {
            // -1 keeps a failed query apart from an empty file, whose size is 0; loadIntoCache
            // refuses a negative size.
            size_ = -1;
            if (verbosity_ >= 1)
                ReportError("Size query got filesystem error: " + ec.message() + ".");
        } else {
            size_ = static_cast<int64_t>(bytes);
            if (size_ == 0 && verbosity_ == 2)
                ReportAdvisory("File at path " + Quote(path_) + " is zero bytes.");
        }
    }

    if (native) {
        fileName_ = NameText(native->filename());
        stem_ = NameText(native->stem());
        extension_ = NameText(native->extension());
    }
    // The library keeps the dot: "a.tar.gz" splits into "a.tar" and ".gz". The field holds "gz",
    // and setFileName puts the dot back.
    if (!extension_.empty() && extension_.front() == '.')
        extension_.erase(0, 1);

    // Only names that are to be written are made safe: a file opened for reading must be the
    // one that was tested, whatever characters its name holds.
    if (!isDirectory_ && mode_ == 0) {
        std::string safeStem = sanitizeFileName(stem_);
        if (safeStem != stem_) {
            const std::string parent = parentPath();
            setFileName(std::move(safeStem));
            path_ = parent.empty() ? fileName_ : joinPath(parent, fileName_);
        }
    }

    // Size 0 also covers folders and missing items, so none of these is opened; with a size of -1
    // the open is still tried.
    if (size_ != 0 && mode_ != 0 && native) {
        input_.open(*native, mode_ == 1 ? std::ios::in | std::ios::binary : std::ios::in);
        if (!input_.is_open() && verbosity_ >= 1)
            ReportError("Failed to open file.");
    }

    if (input_.fail())
        return;
    bool loaded = false;
    // Mode 2 caches the whole file at once. Mode 1 takes only the first 64 bytes and leaves the
    // rest to later calls, so a file of 63 bytes starts with an empty cache.
    if (mode_ == 2)
        loaded = loadIntoCache();
    else if (mode_ == 1 && static_cast<uint64_t>(size_) >= 64)
        loaded = loadIntoCache(64);
    if (loaded && verbosity_ == 2)
        std::cout << "Opened " << path_ << ".\n";
}

FileHandle::~FileHandle()
{
    if (input_.is_open())
        input_.close();
}

void FileHandle::setFileName(std::string stem)
{
    stem_ = std::move(stem);
    fileName_ = extension_.empty() ? stem_ : stem_ + "." + extension_;
}

// Reads on from the stream's position and appends what arrives. With a file of 100 bytes and 64
// already read, a call without a count takes the last 36, and a count of 50 is cut to 36 too.
bool FileHandle::loadIntoCache(std::optional<uint64_t> count)
{
    const std::streamoff position = input_.is_open() ? static_cast<std::streamoff>(input_.tellg()) : -1;
    if (position < 0) {
        if (verbosity_ >= 1)
            ReportError("loadIntoCache() could not get stream position.");
        return false;
    }
    // An unknown size, or a stream already past the size, leaves nothing sound to read.
    if (size_ < 0 || position > size_) {
        if (verbosity_ >= 1)
            ReportError("loadIntoCache() failed to read file.");
        return false;
    }
    const uint64_t remaining = static_cast<uint64_t>(size_ - position);
    const uint64_t wanted = count.value_or(remaining);
    if (wanted == 0)
        return true;

    // Never more than the file still holds, whatever count was asked for.
    const uint64_t toRead = std::min(wanted, remaining);
    const size_t oldLength = cache_.size();
    if (cache_.capacity() < oldLength + toRead) {
        cache_.reserve(oldLength + toRead);
    }
    cache_.resize(oldLength + toRead);
    input_.read(reinterpret_cast<char*>(cache_.data() + oldLength),
                static_cast<std::streamsize>(toRead));
    const auto got = static_cast<uint64_t>(input_.gcount());
    // The bytes past what was read were never given a value, so they are cut off here.
    cache_.resize(oldLength + got);

    // A read that meets the end of the file sets both the fail and the end flag; only a failure
    // without the end flag counts as an error.
    if (!input_.fail() || input_.eof()) {
        // Text mode can deliver fewer bytes than the size; the read is still complete, and the
        // stream must stay usable for the next position query.
        input_.clear();
        if (verbosity_ == 2) {
            if (count && got != *count)
                ReportWarning(txt::format("loadIntoCache() only read {} bytes, not the requested {} bytes.",
                                          got, *count));
            if (got != wanted)
                ReportWarning(txt::format("loadIntoCache() read {} bytes but expected to read {} bytes.",
                                          got, remaining));
        }
        return true;
    }
    if (verbosity_ >= 1)
        ReportError("loadIntoCache() failed to read file.");
    return false;
}

// Loads all the rest rather than stopping at n, so later requests find their bytes in the cache.
// The cache is measured again after the load, because a text read can succeed with fewer bytes
// than the size.
bool FileHandle::ensureCached(uint64_t n)
{
    if (n > static_cast<uint64_t>(size_))
        return false;
    if (cache_.size() >= n)
        return true;
    if (cache_.size() >= static_cast<uint64_t>(size_))
        return false;
    return loadIntoCache() && cache_.size() >= n;
}

std::optional<ByteView> FileHandle::getSpan(SpanForm form, std::optional<uint64_t> count,
                                            std::optional<uint64_t> offset)
{
    const uint64_t start = offset.value_or(cursor_);
    if (form == SpanForm::FixedCount) {
        const auto fileSize = static_cast<uint64_t>(size_);
        // Comparing start with fileSize - *count avoids a sum that could overflow. With 100 bytes
        // and a count of 40, a start of 60 is the last that fits and 61 fails. A failed request
        // leaves the cursor where it was.
        if (!count || *count == 0 || *count > fileSize || start > fileSize - *count
            || !ensureCached(start + *count))
            return std::nullopt;
        cursor_ = start + *count;
        return ByteView(cache_.data() + start, *count);
    }

    // A fully cached file needs no read, and no stream position query either.
    if (size_ < 0 || cache_.size() < static_cast<uint64_t>(size_))
        loadIntoCache();
    if (start >= cache_.size())
        return ByteView();
    const uint64_t rest = cache_.size() - start;
    const void* zero = std::memchr(cache_.data() + start, 0, rest);
    const uint64_t length = zero ? static_cast<uint64_t>(static_cast<const uint8_t*>(zero) - (cache_.data() + start)) : rest;
    // The cursor stops on the zero byte, not after it: for "ab", a zero and "cd", a start of 0
    // gives "ab" and a cursor of 2. Another call without an offset then gives an empty view.
    cursor_ = start + length;
    return ByteView(cache_.data() + start, length);
}

// Works on the cache alone and loads nothing, so the text must have been cached before. For "a\nb"
// the calls give "a" with the cursor at 2, "b" with it at 3, then false; a final "\n" adds no
// empty line.
bool FileHandle::readLine(std::string& line)
{
    if (cursor_ >= cache_.size())
        return false;
    const auto begin = cache_.begin() + static_cast<ptrdiff_t>(cursor_);
    const auto end = std::find(begin, cache_.end(), uint8_t{'\n'});
    line.assign(begin, end);
    cursor_ = static_cast<uint64_t>(end - cache_.begin());
    if (end != cache_.end())
        ++cursor_;
    return true;
}

// Copies the bytes out and keeps the cache. An empty file gives no value rather than an empty
// array. A size of -1 becomes the largest uint64_t, and the load that ensureCached then tries
// refuses it.
std::optional<ByteArray> FileHandle::readAll()
{
    if (size_ == 0 || !ensureCached(static_cast<uint64_t>(size_)))
        return std::nullopt;
    cursor_ = static_cast<uint64_t>(size_);
    return ByteArray(cache_.begin(), cache_.begin() + static_cast<ptrdiff_t>(size_));
}

std::optional<ByteArray> FileHandle::takeAll()
{
    if (size_ == 0 || !ensureCached(static_cast<uint64_t>(size_)))
        return std::nullopt;
    ByteArray bytes(cache_.begin(), cache_.begin() + static_cast<ptrdiff_t>(size_));
    // Swapping with a temporary gives the memory back, which clear() would not. The stream stays
    // at its end, so a second takeAll finds nothing to load and returns no value.
    decltype(cache_)().swap(cache_);
    cursor_ = 0;
    return bytes;
}

// Opens the path afresh, so mapping does not depend on the handle's own stream; the fallback
// through takeAll does need that stream, or a cache that already holds the whole file.
std::optional<PoolBytes> FileHandle::mapAll()
{
    if (size_ > 0)
        if (const auto native = TextToPath(path_)) {
            ReadOnlyFile file(*native);
            // A file that changed size since it was tested is read the ordinary way.
            if (file.isOpen() && file.size() == static_cast<uint64_t>(size_)) {
                MappedFile mapping = file.map();
                if (mapping.isMapped() && mapping.bytes().size() == static_cast<uint64_t>(size_)) {
                    cache_.clear();
                    cursor_ = 0;
                    return PoolBytes(std::move(file), std::move(mapping), path_);
                }
            }
        }
    std::optional<ByteArray> bytes = takeAll();
    if (!bytes)
        return std::nullopt;
    return PoolBytes(std::move(*bytes));
}

// An error while walking the folder discards the paths gathered so far, so an empty result can
// mean failure as well as an empty folder. An entry whose path cannot be converted is reported and
// left out, and the walk goes on.
std::vector<std::string> FileHandle::listChildren() const
{
    std::vector<std::string> children;
    if (!isDirectory_) {
        ReportError("Cannot enumerate children of " + Quote(path_) + " because it is not a directory.");
        return children;
    }
    const auto failed = [&](const std::error_code& ec) {
        ReportError("Failed to enumerate children of " + Quote(path_) + ": " + ec.message() + ".");
        return std::vector<std::string>();
    };
    const auto native = TextToPath(path_);
    if (!native)
        return failed(BadPathError());
    std::error_code ec;
    fs::directory_iterator entry(*native, ec);
    if (ec)
        return failed(ec);
    while (entry != fs::directory_iterator()) {
        if (auto text = PathToText(entry->path()))
            children.push_back(std::move(*text));
        else
            ReportError("Skipping entry " + Quote(PathToDisplayText(entry->path())) + " of "
                        + Quote(path_) + ": " + BadPathError().message() + ".");
        entry.increment(ec);
        if (ec)
            return failed(ec);
    }
    std::sort(children.begin(), children.end(),
              [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    return children;
}

// Empty for a bare name such as "a.txt" as well as for a path that cannot be converted; callers
// then use the name alone.
std::string FileHandle::parentPath() const
{
    const auto native = TextToPath(path_);
    if (!native)
        return {};
    return PathToText(native->parent_path()).value_or(std::string());
}

std::string joinPath(std::string_view folder, std::string_view name)
{
    const auto folderPath = TextToPath(folder);
    const auto namePath = TextToPath(name);
    if (folderPath && namePath)
        if (auto joined = PathToText(*folderPath / *namePath))
            return *joined;
    // Only text that is no path at all gets here; the queries on it then fail and say so.
    return std::string(folder) + static_cast<char>(fs::path::preferred_separator) + std::string(name);
}

// The name "icon" with the suffix "png" gives "icon.png". Only the name is sanitized here, not the
// folder or the suffix.
FileHandle openFileIn(std::string_view folder, std::string_view name, std::string_view suffix,
                      int mode, int verbosity)
{
    std::string fileName = sanitizeFileName(name);
    if (!suffix.empty())
        fileName += "." + std::string(suffix);
    return FileHandle(joinPath(folder, fileName), mode, verbosity);
}
