/*
 * Builds both flag maps from the same table, kDescriptorFlags, during static initialization.
 */
#include "support/DescriptorFlags.h"

const IdNameMap descriptorFlagNames = MakeIdNameMap(kDescriptorFlags);
const IdValueMap descriptorFlagBits = MakeIdValueMap(kDescriptorFlags);
