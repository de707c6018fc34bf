// One entry of the template descriptor table: a template's tag and checksum, and how many
// instances use it.
#pragma once

#include "model/DescriptorValue.h"
#include "model/Fields.h"

#include <array>

// The entry's values as fields, in record order.
struct TemplateDescriptorFields {
    FieldChecksum templateChecksum{"template checksum", -1, Visibility::Shown, Export::Value, 0, 0};
    FieldTag tag{"tag", -1, Visibility::Shown, Export::Value, 0, 0, false};
    FieldU32 numUsed{"num used", -1, Visibility::Shown, Export::Value, 0, 0};

    std::array<const Field*, 3> fields() const { return {&templateChecksum, &tag, &numUsed}; }
};

struct TemplateDescriptor {
    DescriptorValue<uint64_t> templateChecksum;
    DescriptorValue<uint32_t> tag;
    DescriptorValue<uint32_t> numUsed;

    TemplateDescriptorFields makeFields() const;
};
