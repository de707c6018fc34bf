// The three template factory tables: every tag of the game data (main tags, sub-tags of BINA,
// sub-tags of BINA/OBJC), the class that reads it, if any, and the template checksum that class
// expects in each variant.
#pragma once

#include "model/Variant.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class Template;

// Makes a template of one class for an instance name and a formatVersion.
using TemplateCreateFunction = std::unique_ptr<Template> (*)(const std::string& instanceName,
                                                             int formatVersion);

struct FactoryEntry {
    uint32_t tag;                    // four characters, most significant byte first
    TemplateCreateFunction create;   // null while the tag has no class
    std::array<uint64_t, kVariantCount> checksum; // by formatVersion; 0 = the variant is not supported
};

enum FactoryTableId : int { FactoryMain = 0, FactoryBINA = 1, FactoryBINA_OBJC = 2, FactoryTableCount = 3 };

// A tag text of four characters as a tag, the first character in the most significant byte.
constexpr uint32_t TagFromText(std::string_view text)
{
    if (text.size() != 4)
        return 0;
    uint32_t tag = 0;
    for (char c : text)
        tag = (tag << 8) | static_cast<uint8_t>(c);
    return tag;
}

// The rows of a table (empty for a table that does not exist), sorted by tag.
std::span<const FactoryEntry> GetFactoryTable(int table);

// "Main", "BINA" or "BINA/OBJC"; empty for a table that does not exist.
std::string_view GetFactoryTableName(int table);

// The row of a tag, found by binary search; null when the table has none.
const FactoryEntry* FindFactoryEntry(std::span<const FactoryEntry> rows, uint32_t tag);
const FactoryEntry* FindFactoryEntry(int table, uint32_t tag);
