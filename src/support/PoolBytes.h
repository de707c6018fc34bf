// The bytes of a companion pool, read whole while a file loads: a read-only mapping of its file
// where the system allows one, else a copy. The mapping is given back once the instances are
// built, but the file stays open, so that the parts that templates hold without a copy can be
// read again where a task uses them, and a file that another program has changed since is
// noticed rather than read.
#pragma once

#include "support/Numbers.h"
#include "support/Platform.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

class PoolBytes {
public:
    PoolBytes() = default;
    // Bytes copied from a file that is not kept open.
    explicit PoolBytes(ByteArray bytes) : owned_(std::move(bytes)), size_(owned_.size()) {}
    // A file kept open, mapped (the path is what messages name it by).
    PoolBytes(ReadOnlyFile file, MappedFile mapping, std::string path)
        : mapping_(std::move(mapping)), file_(std::move(file)), path_(std::move(path)), size_(mapping_.bytes().size())
    {
    }

    // The bytes while they are loaded; empty once cleared.
    ByteView view() const { return mapping_.isMapped() ? mapping_.bytes() : ByteView(owned_); }
    operator ByteView() const { return view(); }
    size_t size() const { return view().size(); }
    bool empty() const { return view().empty(); }
    bool isMapped() const { return mapping_.isMapped(); }
    const std::string& path() const { return path_; }

    // Whether parts of the pool can be read again from its file after clear().
    bool canReadAgain() const { return file_.isOpen(); }
    // Whether the file is still what was loaded: the same size and last write time, and no
    // part of the mapping lost to a truncation.
    bool unchanged() const { return file_.isOpen() && file_.unchanged() && !mapping_.lostBytes(); }
    // Fills the bytes with those at the offset of the file as it was loaded; false when they lie
    // beyond what was loaded, or the file has changed since then.
    bool readAgain(uint64_t offset, std::span<uint8_t> bytes) const
    {
        if (offset > size_ || bytes.size() > size_ - offset || !unchanged())
            return false;
        // Checked again after the read, for a change made while it ran.
        return file_.readAt(offset, bytes) && unchanged();
    }

    // Gives back the memory or the mapping; an open file stays open.
    void clear()
    {
        mapping_.release();
        ByteArray().swap(owned_);
    }

    friend bool operator==(const PoolBytes& pool, const ByteArray& bytes)
    {
        return std::ranges::equal(pool.view(), bytes);
    }

private:
    MappedFile mapping_;
    ByteArray owned_;
    ReadOnlyFile file_;
    std::string path_;
    // The bytes loaded, which clear() leaves as it was.
    uint64_t size_ = 0;
};
