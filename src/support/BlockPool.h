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

    // The usual request, a slot from a free list or from the current block, takes no call.
    void* allocate(size_t size)
    {
        if (kPassThrough || size == 0 || size > kLargestSlot)
            return allocateElsewhere(size);
        const size_t granules = (size + kGranule - 1) / kGranule;
        if (FreeSlot* slot = freeSlots_[granules]) {
            ++live_;
            freeSlots_[granules] = slot->next;
            return slot;
        }
        const size_t slotSize = granules * kGranule;
        if (static_cast<size_t>(end_ - next_) < slotSize)
            return allocateElsewhere(size);
        ++live_;
        void* slot = next_;
        next_ += slotSize;
        return slot;
    }
    // size must be the size given to allocate.
    void deallocate(void* pointer, size_t size) noexcept;

private:
#ifdef PELLIM_SANITIZE
    // Every object its own heap block, so that the sanitizers see each one.
    static constexpr bool kPassThrough = true;
#else
    static constexpr bool kPassThrough = false;
#endif
    // Slots keep the alignment that operator new gives.
    static constexpr size_t kGranule = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static constexpr size_t kLargestSlot = 4096;
    static constexpr size_t kBlockSize = size_t{4} << 20;

    struct FreeSlot {
        FreeSlot* next;
    };

    // A request that the current block cannot serve: a large one, or one that needs a new block.
    void* allocateElsewhere(size_t size);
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
