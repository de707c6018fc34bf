// The raw descriptor tables of "--list-tables": every template, name and instance descriptor
// of a file with its position in the file.
#include "tasks/RawTables.h"

#include "model/GameData.h"
#include "support/Format.h"

#include <iostream>

namespace {

// Byte position of a descriptor in the file: where its first field was read.
uint32_t DescriptorPosition(const DescriptorValue<uint64_t>& first, int32_t formatVersion)
{
    return static_cast<uint32_t>(first.offsetFor(formatVersion));
}
// The same for descriptors that start with a 32-bit field, as instance descriptors do in every
// version but kWinA6.
uint32_t DescriptorPosition(const DescriptorValue<uint32_t>& first, int32_t formatVersion)
{
    return static_cast<uint32_t>(first.offsetFor(formatVersion));
}

// An empty filter selects every descriptor; otherwise the tag's text must equal the filter
// exactly.
bool TagSelected(const DescriptorValue<uint32_t>& tag, const std::string& filterTag)
{
    return filterTag.empty() || tagToString(tag.value()) == filterTag;
}

} // namespace

// A table without descriptors prints "<empty>", while one whose descriptors are all filtered out
// prints just its heading.
bool printRawTables(const GameData& data, const FilterSettings& filter)
{
    std::ostream& out = std::cout;
    const std::string& filterTag = filter.tag;
    const int32_t variant = data.formatVersion();

    out << "Printing raw tables for " << data.fileName() << ".\n";
    out << "-Template Descriptors-\n";
    if (data.templateDescriptors().empty())
        out << "   <empty>\n\n";
    for (const TemplateDescriptor& descriptor : data.templateDescriptors()) {
        if (!TagSelected(descriptor.tag, filterTag))
            continue;
        out << txt::format("template descriptor at 0x{:X} (tag 0x{:X}):\n   ",
                           DescriptorPosition(descriptor.templateChecksum, variant), descriptor.tag.value());
        // The heading line already ends with the indent of the first field, so the lead stays
        // empty until one field has been printed.
        const char* lead = "";
        const TemplateDescriptorFields made = descriptor.makeFields();
        for (const Field* field : made.fields()) {
            out << lead << field->name() << ": " << field->toString() << "\n";
            lead = "   ";
        }
        out << "\n";
    }

    // Name descriptors are not matched against a tag, so a tag filter leaves out the whole table.
    if (filterTag.empty()) {
        out << "-Name Descriptors-\n";
        if (data.nameDescriptors().empty())
            out << "   <empty>\n";
        for (const NameDescriptor& descriptor : data.nameDescriptors())
            out << txt::format("{:04}\n", descriptor.index.value());
        out << "\n";
    }

    out << "-Instance Descriptors-\n";
    if (data.instanceDescriptors().empty())
        out << "   <empty>\n";
    const bool alpha6 = variant == kWinA6;
    const uint64_t dataBlock = data.dataBlockOffset.value();
    uint64_t number = 0;
    for (const InstanceDescriptor& descriptor : data.instanceDescriptors()) {
        // Counted before the filter, so the number stays the descriptor's index in the file: if
        // only the third one matches, it prints as #2.
        const uint64_t position = number++;
        if (!TagSelected(descriptor.tag, filterTag))
            continue;
        // The position is that of the first field, which is the template checksum in kWinA6 and
        // the tag in the other versions.
        const uint32_t at = alpha6 ? DescriptorPosition(descriptor.templateChecksum, variant)
                                   : DescriptorPosition(descriptor.tag, variant);
        out << "instance descriptor #" << position << " at " << txt::format("0x{:X}", at) << ":\n   ";
        const char* lead = "";
        // Needs a name of its own, because the loop recognises fields by comparing their addresses
        // with the members of this object.
        const InstanceDescriptorFields made = descriptor.makeFields();
        for (const Field* field : made.fields()) {
            // These two fields are printed for kWinA6 alone. Skipping one leaves the lead as it
            // is, so the first field really printed still follows the heading's indent.
            const bool alpha6Only = field == &made.templateChecksum || field == &made.creationDate;
            if (alpha6Only && !alpha6)
                continue;
            out << lead << field->name() << ": " << field->toString();
            // The stored offset counts from the start of the data block: a block at 0x1000 and an
            // offset of 0x20 print 0x1020.
            if (field == &made.dataOffset)
                out << txt::format(" (abs. address 0x{:X})", dataBlock + descriptor.dataOffset.value());
            out << "\n";
            lead = "   ";
        }
        out << "\n";
    }
    return true;
}
