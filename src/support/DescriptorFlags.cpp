#include "support/DescriptorFlags.h"

namespace {
constexpr IdRow kDescriptorFlags[] = {
    {1, 0x1, "unnamed"},
    {2, 0x2, "placeholder"},
    {3, 0x4, "duplicate"},
    {4, 0x8, "duplicate source"},
    {5, 0x100000, "unsaved"},
    {6, 0x200000, "in batch file"},
    {7, 0x400000, "to be deleted"},
};
}

const IdNameMap descriptorFlagNames = MakeIdNameMap(kDescriptorFlags);
const IdValueMap descriptorFlagBits = MakeIdValueMap(kDescriptorFlags);

uint32_t DescriptorFlagBit(int32_t id)
{
    for (const IdRow& row : kDescriptorFlags)
        if (row.id == id)
            return row.value;
    return 0;
}
