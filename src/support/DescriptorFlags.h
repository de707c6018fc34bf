// The flags word of an instance descriptor: the process-wide maps of its flag names and bits,
// built before the program's main work starts and only read afterwards.
#pragma once

#include "support/IdMaps.h"

extern const IdNameMap descriptorFlagNames;
extern const IdValueMap descriptorFlagBits;
