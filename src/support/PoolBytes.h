// The bytes of a companion pool that is read whole and dropped once the instances are built:
// a read-only mapping of its file where the system allows one, else an owned copy.
#pragma once

#include "support/Numbers.h"
#include "support/Platform.h"

#include <algorithm>
#include <utility>

class PoolBytes {
public:
    PoolBytes() = default;
    explicit PoolBytes(ByteArray bytes) : owned_(std::move(bytes)) {}
    explicit PoolBytes(MappedFile mapping) : mapping_(std::move(mapping)) {}

    ByteView view() const { return mapping_.isMapped() ? mapping_.bytes() : ByteView(owned_); }
    operator ByteView() const { return view(); }
    size_t size() const { return view().size(); }
    bool empty() const { return view().empty(); }
    bool isMapped() const { return mapping_.isMapped(); }
    // Gives back the memory or the mapping.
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
};
