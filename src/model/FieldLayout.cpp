#include "model/FieldLayout.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <span>

namespace {

// Absent fields sort after every present one.
int64_t SortKey(const Field* field, int format)
{
    int32_t order = field->orderFor(format);
    return order < 0 ? std::numeric_limits<int64_t>::max() : order;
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
