/*
 * Walks the table once and carries the running offset of the packed sounds from record to record.
 */
#include "model/PS2SoundTable.h"

PS2SoundTable ParsePS2SoundTable(ByteView bytes)
{
    constexpr size_t kRecordSize = 10;
    PS2SoundTable table;
    bool seenZeroOffset = false;
    uint32_t rawOffset = 0;
    // The subtraction cannot wrap, as at moves on by a record only when a whole one was left.
    for (size_t at = 0; bytes.size() - at >= kRecordSize; at += kRecordSize) {
        const auto id = static_cast<uint16_t>(BytesToNum(bytes.subspan(at, 2)));
        if (id == 0xFFFE)
            break;
        PS2SoundEntry entry;
        entry.a = static_cast<uint32_t>(BytesToNum(bytes.subspan(at + 2, 4)));
        const auto b = static_cast<uint32_t>(BytesToNum(bytes.subspan(at + 6, 4)));
        // Three records with b = 0 and sizes 100, 40 and 60 get the offsets 0 (not computed), 0
        // and 40 (both computed).
        if (b != 0 || !seenZeroOffset) {
            entry.value = b;
            seenZeroOffset = seenZeroOffset || b == 0;
        } else {
            entry.computed = true;
            entry.value = rawOffset;
            rawOffset += entry.a;
        }
        // A repeated id replaces the earlier entry, but the earlier size still counts in
        // rawOffset.
        table[id] = entry;
    }
    return table;
}
