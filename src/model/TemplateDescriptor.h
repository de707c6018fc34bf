// One entry of the template descriptor table: a template's tag and checksum, and how many
// instances use it.
#pragma once

#include "model/Fields.h"

#include <array>

struct TemplateDescriptor {
    FieldChecksum templateChecksum{"template checksum", -1, true, true, 0, 0};
    FieldTag tag{"tag", -1, true, true, 0, 0, false};
    FieldU32 numUsed{"num used", -1, true, true, 0, 0};

    std::array<Field*, 3> fields() { return {&templateChecksum, &tag, &numUsed}; }
    std::array<const Field*, 3> fields() const { return {&templateChecksum, &tag, &numUsed}; }
};
