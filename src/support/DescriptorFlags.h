// The flags word of an instance descriptor: the process-wide maps of its flag names and bits,
// built before the program's main work starts and only read afterwards.
#pragma once

#include "support/IdMaps.h"

#include <cstdint>

extern const IdNameMap descriptorFlagNames;
extern const IdValueMap descriptorFlagBits;

// The bit of the flag with that id; 0 for an id that names no flag. Loading asks it for every
// instance, so it reads the table rather than the map.
uint32_t DescriptorFlagBit(int32_t id);
