// The template factory: a tag, or a BINA tag path, becomes a template of the right class, or a
// catch-all that keeps the instance's bytes when no class fits the tag and the file's variant.
#pragma once

#include "model/FactoryTables.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

class Template;

// The three tables in table order, as the factory searches them.
using FactoryTableSet = std::array<std::span<const FactoryEntry>, FactoryTableCount>;
const FactoryTableSet& DefaultFactoryTables();

// What the catalogue tasks learn of one factory row.
struct FactoryEntryInfo {
    std::string tableName;
    std::string tagText;
    bool hasTemplate = false;
    bool certified = false;
};

// No result past the last row; an error and no result for a table that does not exist.
std::optional<FactoryEntryInfo> getFactoryEntryInfo(int table, size_t row,
                                                    const FactoryTableSet& tables = DefaultFactoryTables());

// A throw-away instance of the row's class named "<temp>" in PC 1.1; null without a class.
std::unique_ptr<Template> makeDummyInstance(int table, size_t row,
                                            const FactoryTableSet& tables = DefaultFactoryTables());

// The template of one instance (GameData::createTemplate does this for its file). The two sets
// hold the tag texts already advised about for the file. Null only for a tag path that is not
// "T", "BINA/T" or "BINA/OBJC/T".
std::unique_ptr<Template> CreateTemplateForTagPath(const std::string& tagPath, const std::string& instanceName,
                                                   int formatVersion, uint64_t expectedChecksum,
                                                   std::set<std::string>& warnedUnsupported,
                                                   std::set<std::string>& warnedChecksum,
                                                   const FactoryTableSet& tables = DefaultFactoryTables());
