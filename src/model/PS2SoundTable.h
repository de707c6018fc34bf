// The sound table of a PlayStation 2 level ("SOUND.DAT"): where each sound's data lies in the
// level's "SOUND.SEP" or "SOUND.RAW".
#pragma once

#include "support/Numbers.h"

#include <cstdint>
#include <map>

struct PS2SoundEntry {
    uint32_t a = 0;         // byte size of the sound's data
    uint32_t value = 0;     // byte offset of the data in the pool that `computed` selects
    bool computed = false;  // true: in "SOUND.RAW"; false: in "SOUND.SEP"
};

using PS2SoundTable = std::map<uint16_t, PS2SoundEntry>;

// Reads 10-byte records (id, size a, offset b) up to the id 0xFFFE or the last whole record.
// Records with b != 0, and the first with b == 0, lie in "SOUND.SEP" at b; every later record
// with b == 0 lies in "SOUND.RAW", packed one after another in table order.
PS2SoundTable ParsePS2SoundTable(ByteView bytes);
