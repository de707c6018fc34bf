// The flags word of an instance descriptor: its flags, and the process-wide maps of their names
// and bits, built before the program's main work starts and only read afterwards.
#pragma once

#include "support/IdMaps.h"

#include <cstdint>

inline constexpr IdRow kDescriptorFlags[] = {
    {1, 0x1, "unnamed"},
    {2, 0x2, "placeholder"},
    {3, 0x4, "duplicate"},
    {4, 0x8, "duplicate source"},
    {5, 0x100000, "unsaved"},
    {6, 0x200000, "in batch file"},
    {7, 0x400000, "to be deleted"},
};

extern const IdNameMap descriptorFlagNames;
extern const IdValueMap descriptorFlagBits;

// The bit of the flag with that id; 0 for an id that names no flag. Loading asks it for every
// instance, so it reads the table, and a constant id gives a constant bit.
constexpr uint32_t DescriptorFlagBit(int32_t id)
{
    for (const IdRow& row : kDescriptorFlags)
        if (row.id == id)
            return row.value;
    return 0;
}
