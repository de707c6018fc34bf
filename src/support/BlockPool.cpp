/*
 * Does the pool work that the inline allocate leaves over: new blocks, requests outside the slot
 * sizes, and taking slots back. Both directions keep a count of live slots, and the blocks are
 * freed when it falls to zero.
 */
#include "support/BlockPool.h"

#include "support/Platform.h"

#include <new>

namespace {
// Blocks start on a large-page boundary, so the whole block can be advised.
constexpr std::align_val_t kBlockAlignment{size_t{2} << 20};
} // namespace

BlockPool::~BlockPool()
{
    releaseBlocks();
}

void* BlockPool::allocateElsewhere(size_t size)
{
    if (kPassThrough || size == 0 || size > kLargestSlot)
        return ::operator new(size);
    const size_t slotSize = (size + kGranule - 1) / kGranule * kGranule;
    // Room in the list comes first, so that push_back cannot throw and leak the block just
    // allocated.
    blocks_.reserve(blocks_.size() + 1);
    auto* block = static_cast<std::byte*>(::operator new(kBlockSize, kBlockAlignment));
    AdviseLargeArray(block, kBlockSize);
    blocks_.push_back(block);
    next_ = block + slotSize;
    end_ = block + kBlockSize;
    ++live_;
    return block;
}

void BlockPool::deallocate(void* pointer, size_t size) noexcept
{
    if (pointer == nullptr)
        return;
    if (kPassThrough || size == 0 || size > kLargestSlot) {
        ::operator delete(pointer);
        return;
    }
    const size_t granules = (size + kGranule - 1) / kGranule;
    // The free slot's own memory holds the list link, so the object in it must already be
    // destroyed.
    auto* slot = static_cast<FreeSlot*>(pointer);
    slot->next = freeSlots_[granules];
    freeSlots_[granules] = slot;
    if (--live_ == 0)
        releaseBlocks();
}

void BlockPool::releaseBlocks() noexcept
{
    for (std::byte* block : blocks_)
        ::operator delete(block, kBlockAlignment);
    blocks_.clear();
    // The free lists point into the blocks just freed, so they must be emptied before the next
    // allocate.
    freeSlots_.fill(nullptr);
    next_ = end_ = nullptr;
    live_ = 0;
}

BlockPool& SharedBlockPool()
{
    static BlockPool* pool = new BlockPool;
    return *pool;
}
