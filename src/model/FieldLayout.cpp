#include "model/FieldLayout.h"

#include "model/Template.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <span>
#include <type_traits>
#include <variant>

namespace {

// Stores an offset in the default as the default's own kind of number, so the field keeps its
// width and its alternative.
void SetDefaultOffset(Field* field, uint32_t offset)
{
    std::visit(
        [offset](auto* value) {
            using T = std::remove_pointer_t<decltype(value)>;
            if constexpr (std::is_arithmetic_v<T>)
                *value = static_cast<T>(offset);
        },
        field->defaultVariant());
}

// Absent fields sort after every present one.
int64_t SortKey(const Field* field, int format)
{
    int32_t order = field->orderFor(format);
    return order < 0 ? std::numeric_limits<int64_t>::max() : order;
}

uint64_t RoundUpTo32(uint64_t n)
{
    return (n + 31) / 32 * 32;
}

bool ByAddress(const std::pair<const Field*, uint64_t>& a, const std::pair<const Field*, uint64_t>& b)
{
    return std::less<const Field*>()(a.first, b.first);
}

} // namespace

void FieldDeclarationOrder::ranksOf(const std::vector<Field*>& fields, std::span<uint64_t> ranks)
{
    const bool kept = !ranks_.empty();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!kept) {
            ranks[i] = i;
            continue;
        }
        const Field* field = fields[i];
        auto it = std::lower_bound(ranks_.begin(), ranks_.end(), std::make_pair(field, uint64_t{0}), ByAddress);
        ranks[i] = it != ranks_.end() && it->first == field ? it->second : nextRank_++;
    }
}

void FieldDeclarationOrder::keep(const std::vector<Field*>& fields, std::span<const uint64_t> ranks, bool moved)
{
    // An empty table means the list order is the declaration order (or there is nothing to rank).
    if (ranks_.empty()) {
        if (!moved)
            return;
        nextRank_ = fields.size();
    }
    ranks_.clear();
    ranks_.reserve(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        ranks_.emplace_back(fields[i], ranks[i]);
    std::sort(ranks_.begin(), ranks_.end(), ByAddress);
}

uint32_t LayoutFields(std::vector<Field*>& fields, int format, FieldDeclarationOrder& declaration)
{
    struct Entry {
        int64_t key;
        uint64_t rank;
        Field* field;
    };
    // Most lists are short; those are sorted without a heap allocation.
    constexpr size_t kShortList = 16;
    std::array<uint64_t, kShortList> shortRanks;
    std::array<Entry, kShortList> shortEntries;
    std::vector<uint64_t> longRanks;
    std::vector<Entry> longEntries;
    const bool isShort = fields.size() <= kShortList;
    if (!isShort) {
        longRanks.resize(fields.size());
        longEntries.resize(fields.size());
    }
    const std::span<uint64_t> ranks(isShort ? shortRanks.data() : longRanks.data(), fields.size());
    const std::span<Entry> entries(isShort ? shortEntries.data() : longEntries.data(), fields.size());

    declaration.ranksOf(fields, ranks);
    for (size_t i = 0; i < fields.size(); ++i)
        entries[i] = {SortKey(fields[i], format), ranks[i], fields[i]};
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.rank < b.rank;
    });
    bool moved = false;
    for (size_t i = 0; i < entries.size() && !moved; ++i)
        moved = entries[i].field != fields[i];
    declaration.keep(fields, ranks, moved);

    uint64_t sum = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        Field* field = entries[i].field;
        fields[i] = field;
        field->setFormatVersion(format);
        if (field->orderFor(format) < 0) {
            field->currentOffset() = -1;
            continue;
        }
        field->currentOffset() = static_cast<int32_t>(sum);
        sum += field->byteSize();
    }
    return static_cast<uint32_t>(sum);
}

FieldOrders ordersAlpha6Only(int32_t n)
{
    return {n, -1, -1, -1, -1};
}

FieldOrders ordersExceptAlpha6(int32_t n)
{
    return {-1, n, n, n, n};
}

void Template::layoutMainFields(int format)
{
    mainSize = LayoutFields(mainFields, format, mainDeclaration_);
}

void Template::layoutAuxFields(int format)
{
    auxSize = LayoutFields(auxFields, format, auxDeclaration_);
}

namespace {

// Sizes of the raw parts: each runs from its first field's offset to the next part's, the last
// one to the end of the aux data.
std::vector<uint64_t> RawPartSizes(const std::vector<std::pair<Field*, Field*>>& parts, uint32_t auxSize)
{
    std::vector<uint64_t> sizes;
    sizes.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        int64_t begin = parts[i].second->currentOffset();
        int64_t end = i + 1 < parts.size() ? parts[i + 1].second->currentOffset() : static_cast<int64_t>(auxSize);
        sizes.push_back(end > begin ? static_cast<uint64_t>(end - begin) : 0);
    }
    return sizes;
}

} // namespace

uint32_t Template::getAlignedRawDataSize() const
{
    if (rawParts.size() < 2)
        return auxSize;
    uint64_t start = 0;
    uint64_t end = 0;
    for (uint64_t size : RawPartSizes(rawParts, auxSize)) {
        end = start + size;
        start = RoundUpTo32(end);
    }
    return static_cast<uint32_t>(end);
}

void Template::relayoutRawOffsets(uint32_t start)
{
    if (rawParts.empty()) {
        for (Field* field : mainFields)
            if (field->useDefaultOnExport())
                SetDefaultOffset(field, start);
        return;
    }
    uint64_t position = start;
    std::vector<uint64_t> sizes = RawPartSizes(rawParts, auxSize);
    for (size_t i = 0; i < rawParts.size(); ++i) {
        SetDefaultOffset(rawParts[i].first, static_cast<uint32_t>(position));
        position = RoundUpTo32(position + sizes[i]);
    }
}
