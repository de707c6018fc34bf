// The fields of the descriptor table entries, made from their plain values where they are shown.
#include "model/InstanceDescriptor.h"
#include "model/NameDescriptor.h"
#include "model/TemplateDescriptor.h"

#include "support/DescriptorFlags.h"

namespace {

// Copies one descriptor number into the field that displays it. Field::setOffset writes the same
// offset into all five variant slots and the slot for an unknown variant, so offsetFor gives it
// for any of the five, whichever was read. A number that was not read keeps its offset of -1, and
// the field then reports -1 too.
template <typename F, typename T>
void Fill(F& field, const DescriptorValue<T>& from)
{
    field.value() = from.value();
    field.setOffset(from.offset());
}

} // namespace

InstanceDescriptorFields InstanceDescriptor::makeFields() const
{
    InstanceDescriptorFields made;
    Fill(made.templateChecksum, templateChecksum);
    Fill(made.tag, tag);
    Fill(made.dataOffset, dataOffset);
    Fill(made.nameOffset, nameOffset);
    Fill(made.dataSize, dataSize);
    Fill(made.descriptorFlags, descriptorFlags);
    Fill(made.creationDate, creationDate);
    return made;
}

NameDescriptorFields NameDescriptor::makeFields() const
{
    NameDescriptorFields made;
    Fill(made.index, index);
    Fill(made.runtimePointer, runtimePointer);
    return made;
}

TemplateDescriptorFields TemplateDescriptor::makeFields() const
{
    TemplateDescriptorFields made;
    Fill(made.templateChecksum, templateChecksum);
    Fill(made.tag, tag);
    Fill(made.numUsed, numUsed);
    return made;
}
