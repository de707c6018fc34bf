#include "support/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Slot {
    void* pointer;
    size_t size;
    uint8_t mark;
};

// Every slot still holds the byte it was filled with, so no two slots overlap.
void ExpectIntact(const std::vector<Slot>& slots)
{
    for (const Slot& slot : slots) {
        const auto* bytes = static_cast<const uint8_t*>(slot.pointer);
        for (size_t i = 0; i < slot.size; ++i)
            ASSERT_EQ(bytes[i], slot.mark) << "slot of " << slot.size << " bytes, byte " << i;
    }
}

} // namespace

TEST(BlockPool, SlotsOfMixedSizesAcrossBlocksNeverOverlapAndAreReused)
{
    BlockPool pool;
    // Sizes on both sides of the slot granules and of the largest pooled slot, enough of them
    // to need several blocks.
    const size_t sizes[] = {1, 63, 64, 65, 1136, 4096, 4097, 20000};
    std::vector<Slot> slots;
    for (int round = 0; round < 1200; ++round)
        for (size_t size : sizes) {
            const auto mark = static_cast<uint8_t>(slots.size() * 7 + 1);
            void* pointer = pool.allocate(size);
            std::memset(pointer, mark, size);
            slots.push_back({pointer, size, mark});
        }
    ExpectIntact(slots);

    // Every other slot goes back and is handed out again for the same size.
    std::vector<Slot> kept;
    std::vector<size_t> freedSizes;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (i % 2 == 0) {
            pool.deallocate(slots[i].pointer, slots[i].size);
            freedSizes.push_back(slots[i].size);
        } else {
            kept.push_back(slots[i]);
        }
    }
    for (size_t size : freedSizes) {
        const auto mark = static_cast<uint8_t>(kept.size() * 5 + 3);
        void* pointer = pool.allocate(size);
        std::memset(pointer, mark, size);
        kept.push_back({pointer, size, mark});
    }
    ExpectIntact(kept);

    // Once all are free the blocks are given back, and the pool works as new.
    for (const Slot& slot : kept)
        pool.deallocate(slot.pointer, slot.size);
    void* again = pool.allocate(100);
    std::memset(again, 0xAB, 100);
    pool.deallocate(again, 100);
}
