// Storage for many mid-sized objects made and destroyed together (the templates of a file):
// slots of a few sizes cut from large blocks, so that making one is a pointer bump or a
// free-list pop and the pages come in large steps. The blocks go back to the system once
// every slot is free again. One thread only.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

class BlockPool {
public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    void* allocate(size_t size);
    // size must be the size given to allocate.
    void deallocate(void* pointer, size_t size) noexcept;

private:
    // Slots keep the alignment that operator new gives.
    static constexpr size_t kGranule = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static constexpr size_t kLargestSlot = 4096;
    static constexpr size_t kBlockSize = size_t{4} << 20;

    struct FreeSlot {
        FreeSlot* next;
    };

    void releaseBlocks() noexcept;

    std::array<FreeSlot*, kLargestSlot / kGranule + 1> freeSlots_{};
    std::vector<std::byte*> blocks_;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    size_t live_ = 0;
};

// The pool that a file's templates, their fields and their field lists come from: one for the
// process, never destroyed, so that objects that outlive the program's static objects can go.
BlockPool& SharedBlockPool();

// An allocator for containers that belong to the objects of the shared pool (a template's field
// lists), so that they come from the same blocks rather than one heap allocation each.
template <typename T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(SharedBlockPool().allocate(count * sizeof(T))); }
    void deallocate(T* pointer, size_t count) noexcept { SharedBlockPool().deallocate(pointer, count * sizeof(T)); }

    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept
    {
        return true;
    }
};
