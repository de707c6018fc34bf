// One entry of the instance descriptor table: where an instance's data lies, its name, tag
// and flags. Windows alpha 6 entries also carry a template checksum and a creation date.
#pragma once

#include "model/DescriptorValue.h"
#include "model/Fields.h"
#include "support/DescriptorFlags.h"

#include <array>

// The entry's values as fields, in record order, for showing and filtering.
struct InstanceDescriptorFields {
    FieldChecksum templateChecksum{"template checksum", -1, Visibility::Shown, Export::Value, 0, 0};
    FieldTag tag{"tag", -1, Visibility::Shown, Export::Value, 0, 0, false};
    FieldOffset dataOffset{"data offset", -1, Visibility::Shown, Export::Value, 0, 0};
    FieldOffset nameOffset{"name offset", -1, Visibility::Shown, Export::Value, 0, 0};
    FieldSize32 dataSize{"data size", -1, Visibility::Shown, Export::Value, 0, 0};
    FieldFlagSet32 descriptorFlags{"descriptor flags",  -1, Visibility::Shown, Export::Value, 0, 0, &descriptorFlagBits,
                                   &descriptorFlagNames};
    FieldDate32 creationDate{"creation date", -1, Visibility::Shown, Export::Value, 0, 0};

    std::array<const Field*, 7> fields() const
    {
        return {&templateChecksum, &tag, &dataOffset, &nameOffset, &dataSize, &descriptorFlags, &creationDate};
    }
};

struct InstanceDescriptor {
    DescriptorValue<uint64_t> templateChecksum;
    DescriptorValue<uint32_t> tag;
    DescriptorValue<uint32_t> dataOffset;
    DescriptorValue<uint32_t> nameOffset;
    DescriptorValue<uint32_t> dataSize;
    DescriptorFlagsValue descriptorFlags;
    DescriptorValue<uint32_t> creationDate;

    // The entry's fields, made on demand.
    InstanceDescriptorFields makeFields() const;
};
