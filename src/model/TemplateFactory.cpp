/*
 * Turns a tag path into a template object. The path is parsed into a chain of table and tag pairs,
 * the file's checksum is compared with the one recorded for the chain's last tag, and the chain is
 * then searched from its most specific pair for a row that can create a class. A failed comparison
 * or a fruitless search ends in a catch-all. The functions that take a table and a row skip all
 * this and create samples straight from the row.
 */
#include "model/TemplateFactory.h"

#include "model/GameData.h"
#include "model/Template.h"
#include "support/Format.h"
#include "support/Messages.h"
#include "model/TemplateCatchAll.h"
#include "model/Variant.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

constexpr Variant sampleFormatVersion = kPC11;
constexpr const char* sampleName = "<temp>";

struct ChainLink {
    int table;
    uint32_t tag;
};

// The (table, tag) pairs of a tag path, the most specific first; empty for a malformed path.
struct TagChain {
    std::array<ChainLink, 3> links{};
    size_t size = 0;

    bool empty() const { return size == 0; }
    const ChainLink& front() const { return links[0]; }
    // Needs a chain that is not empty: with size 0 the index would wrap around.
    const ChainLink& back() const { return links[size - 1]; }
    const ChainLink* begin() const { return links.data(); }
    const ChainLink* end() const { return links.data() + size; }
};

TagChain ParseTagPath(std::string_view path)
{
    constexpr std::string_view bina = "BINA/";
    constexpr std::string_view objc = "BINA/OBJC/";
    // The lengths tested are prefix plus four-character tag: 4, 5 + 4 and 10 + 4. "BINA/ABCD"
    // gives ABCD in the BINA table, then BINA in the main table.
    if (path.size() == 4)
        return {{{{FactoryMain, TagFromText(path)}}}, 1};
    if (path.size() == 9 && path.starts_with(bina))
        return {{{{FactoryBINA, TagFromText(path.substr(5))}, {FactoryMain, TagFromText("BINA")}}}, 2};
    if (path.size() == 14 && path.starts_with(objc))
        return {{{{FactoryBINA_OBJC, TagFromText(path.substr(10))},
                  {FactoryBINA, TagFromText("OBJC")},
                  {FactoryMain, TagFromText("BINA")}}},
                3};
    return {};
}

} // namespace

const FactoryTableSet& DefaultFactoryTables()
{
    static const FactoryTableSet tables = {GetFactoryTable(FactoryMain), GetFactoryTable(FactoryBINA),
                                           GetFactoryTable(FactoryBINA_OBJC)};
    return tables;
}

std::optional<FactoryEntryInfo> getFactoryEntryInfo(int table, size_t row, const FactoryTableSet& tables)
{
    if (table < 0 || table >= FactoryTableCount) {
        ReportError("Asked to retrieve entry from a non-existent factory table.");
        return std::nullopt;
    }
    // No error here, unlike for a bad table number, so a caller can count rows up until no result
    // comes back.
    if (row >= tables[table].size())
        return std::nullopt;
    const FactoryEntry& entry = tables[table][row];
    FactoryEntryInfo info;
    info.tableName = std::string(GetFactoryTableName(table));
    info.tagText = tagToString(entry.tag);
    info.hasTemplate = entry.create != nullptr;
    // The certified flag belongs to a template object, so one is made to read it and dropped at
    // the end of this block.
    if (entry.create) {
        std::unique_ptr<Template> sample = entry.create(sampleName, sampleFormatVersion);
        info.certified = sample && sample->certified;
    }
    return info;
}

std::unique_ptr<Template> makeDummyInstance(int table, size_t row, const FactoryTableSet& tables)
{
    if (table < 0 || table >= FactoryTableCount) {
        ReportError("Asked to make dummy instance from a non-existent factory table.");
        return nullptr;
    }
    if (row >= tables[table].size()) {
        ReportError("Asked to make dummy instance for entry outside of factory table.");
        return nullptr;
    }
    const FactoryEntry& entry = tables[table][row];
    if (!entry.create)
        return nullptr;
    return entry.create(sampleName, sampleFormatVersion);
}

std::unique_ptr<Template> CreateTemplateForTagPath(const std::string& tagPath, const std::string& instanceName,
                                                   int formatVersion, uint64_t expectedChecksum,
                                                   std::set<std::string>& warnedUnsupported,
                                                   std::set<std::string>& warnedChecksum,
                                                   const FactoryTableSet& tables)
{
    const TagChain chain = ParseTagPath(tagPath);
    if (chain.empty())
        return nullptr;
    const std::string tagText = tagToString(chain.front().tag);
    // A catch-all keeps the instance's own tag (BINA for every BINA path), so that filters and
    // export see the instance as what it is.
    const std::string ownTag = tagToString(chain.back().tag);
    auto catchAll = [&] { return std::make_unique<TemplateCatchAll>(ownTag, instanceName, formatVersion); };

    // The checksum array is indexed by variant, 0 to 4, so an unidentified file (5) must not reach
    // it. Such a file, or an expected checksum of 0, goes straight to the search below.
    if (expectedChecksum != 0 && formatVersion >= kWinA6 && formatVersion < kVariantCount) {
        // For a BINA path this is the BINA row of the main table, so its checksum decides for a
        // nested tag too, even one with a class of its own.
        if (const FactoryEntry* own = FindFactoryEntry(tables[FactoryMain], chain.back().tag)) {
            uint64_t known = own->checksum[formatVersion];
            if (own->create && known == 0) {
                // The insert succeeds only for a tag text new to the set, so the advice appears
                // once per tag while each further instance still gets its catch-all.
                if (warnedUnsupported.insert(tagText).second)
                    ReportAdvisory(txt::format("Template {} is not supported in this format; it will be stored "
                                               "as raw binary data.",
                                               Quote(tagText)));
                return catchAll();
            }
            if (known != 0 && known != expectedChecksum) {
                if (warnedChecksum.insert(tagText).second)
                    ReportAdvisory(txt::format("Template {} checksum 0x{:X} is not recognized for this format; it "
                                               "will be stored as raw binary data.",
                                               Quote(tagText), expectedChecksum));
                return catchAll();
            }
        }
    }

    // A row without a class is passed over rather than ending the search: for BINA/OBJC/T the
    // order is T, then OBJC, then BINA.
    for (const ChainLink& link : chain)
        if (const FactoryEntry* entry = FindFactoryEntry(tables[link.table], link.tag); entry && entry->create)
            return entry->create(instanceName, formatVersion);
    return catchAll();
}
