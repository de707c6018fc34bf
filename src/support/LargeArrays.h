// Storage for arrays of many megabytes that are filled in one pass (a file's bytes, its
// descriptor tables): it starts on a large-page boundary and is advised for large pages, so
// that filling it takes a few page faults rather than one for every small page.
#pragma once

#include "support/Platform.h"

#include <cstddef>
#include <new>
#include <vector>

template <typename T>
struct LargeArrayAllocator {
    using value_type = T;
    static constexpr size_t kLargePage = size_t{2} << 20;
    // Arrays under half a large page take ordinary storage: a large page would mostly stay unused.
    static constexpr size_t kSmallest = kLargePage / 2;

    LargeArrayAllocator() = default;
    template <typename U>
    LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        const size_t bytes = count * sizeof(T);
        if (bytes < kSmallest)
            return static_cast<T*>(::operator new(bytes));
        // Whole large pages, so that the end of the array is advised too.
        const size_t whole = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        void* storage = ::operator new(whole, std::align_val_t{kLargePage});
        AdviseLargeArray(storage, whole);
        return static_cast<T*>(storage);
    }
    void deallocate(T* pointer, size_t count) noexcept
    {
        if (count * sizeof(T) < kSmallest)
            ::operator delete(pointer);
        else
            ::operator delete(pointer, std::align_val_t{kLargePage});
    }

    template <typename U>
    bool operator==(const LargeArrayAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <typename T>
using LargeArray = std::vector<T, LargeArrayAllocator<T>>;
