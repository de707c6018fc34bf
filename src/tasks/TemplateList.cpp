// The template list of "--list-templates": the tags and template checksums found across every
// file of a command, with a note where the files disagree.
#include "tasks/TemplateList.h"

#include "model/GameData.h"
#include "support/Format.h"
#include "support/Messages.h"

#include <iostream>

void collectTemplates(const GameData& data, const FilterSettings& filter, TemplateTagMap& tags)
{
    for (const TemplateDescriptor& descriptor : data.templateDescriptors()) {
        const std::string tag = tagToString(descriptor.tag.value());
        // An empty filter tag lets every descriptor through. The set drops repeats, so files that
        // agree on a tag leave one checksum for it.
        if (filter.tag.empty() || tag == filter.tag)
            tags[tag].insert(descriptor.templateChecksum.value());
    }
}

bool printTemplateList(const TemplateTagMap& tags, int filesRead)
{
    // Having read no file counts as an error, while files read without a match only get a plain
    // message further down; both return false.
    if (filesRead == 0) {
        ReportError("No files could be read far enough to collect template descriptors.");
        return false;
    }
    std::cout << "Printing template list for " << filesRead << " file" << (filesRead == 1 ? "" : "s") << ".\n";
    if (tags.empty()) {
        std::cout << "No templates found with the specified filter.\n";
        return false;
    }
    for (const auto& [tag, checksums] : tags) {
        std::string line = tag + ": ";
        // Empty before the first checksum only, so the ascending set {0xA, 0xB} prints as "0xA /
        // 0xB".
        const char* joiner = "";
        for (uint64_t checksum : checksums) {
            line += joiner + txt::format("0x{:X}", checksum);
            joiner = " / ";
        }
        // A second entry can only be a different checksum for the same tag.
        if (checksums.size() > 1)
            line += " [checksum conflict across files]";
        std::cout << line << "\n";
    }
    return true;
}
