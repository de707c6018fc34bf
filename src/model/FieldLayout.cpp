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


} // namespace

void FieldDeclarationOrder::ranksOf(std::span<Field* const> fields, std::span<uint64_t> ranks)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!kept_) {
            ranks[i] = i;
            continue;
        }
        uint32_t& rank = fields[i]->declarationRank();
        if (rank == Field::kUnranked)
            rank = nextRank_++;
        ranks[i] = rank;
    }
}

void FieldDeclarationOrder::keep(std::span<Field* const> fields, std::span<const uint64_t> ranks, bool moved)
{
    // Until a field moves, the list order is the declaration order (or there is nothing to rank).
    if (!kept_) {
        if (!moved)
            return;
        kept_ = true;
        nextRank_ = static_cast<uint32_t>(fields.size());
    }
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i]->declarationRank() = static_cast<uint32_t>(ranks[i]);
}

namespace {

// Gives each field of the list, in list order, its offset for the variant (-1 when absent) and
// returns the record's size.
uint32_t PlaceInOrder(std::span<Field* const> fields, int format)
{
    uint64_t sum = 0;
    for (Field* field : fields) {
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

// The usual list: in its declaration order, the fields present in the variant already come in
// order, and only absent ones may stand between them. The sort then moves the absent fields
// behind the others, each group in list order; this does the same without sorting, and places
// the fields in the same pass. False for any other list, which the sort then lays out (and
// places again whatever this placed).
bool PlaceInListOrder(std::span<Field*> fields, int format, FieldDeclarationOrder& declaration, uint32_t& size)
{
    if (!declaration.followsList())
        return false;
    uint64_t sum = 0;
    int32_t previous = -1;
    bool absentSeen = false;
    bool moved = false;
    for (Field* field : fields) {
        field->setFormatVersion(format);
        const int32_t order = field->orderFor(format);
        if (order < 0) {
            field->currentOffset() = -1;
            absentSeen = true;
            continue;
        }
        if (order < previous)
            return false;
        previous = order;
        moved = moved || absentSeen;
        field->currentOffset() = static_cast<int32_t>(sum);
        sum += field->byteSize();
    }
    size = static_cast<uint32_t>(sum);
    if (!moved)
        return true;
    // The ranks are the list positions; the absent fields wait in a buffer of their own.
    constexpr size_t kShortList = 64;
    std::array<uint64_t, kShortList> shortRanks;
    std::array<Field*, kShortList> shortAbsent;
    std::vector<uint64_t> longRanks;
    std::vector<Field*> longAbsent;
    const bool isShort = fields.size() <= kShortList;
    if (!isShort) {
        longRanks.resize(fields.size());
        longAbsent.resize(fields.size());
    }
    const std::span<uint64_t> ranks(isShort ? shortRanks.data() : longRanks.data(), fields.size());
    Field** absent = isShort ? shortAbsent.data() : longAbsent.data();
    declaration.ranksOf(fields, ranks);
    declaration.keep(fields, ranks, true);
    size_t present = 0;
    size_t absentCount = 0;
    for (Field* field : fields) {
        if (field->orderFor(format) < 0)
            absent[absentCount++] = field;
        else
            fields[present++] = field;
    }
    std::copy(absent, absent + absentCount, fields.begin() + static_cast<ptrdiff_t>(present));
    return true;
}

} // namespace

uint32_t LayoutFields(std::span<Field*> fields, int format, FieldDeclarationOrder& declaration)
{
    if (uint32_t size = 0; PlaceInListOrder(fields, format, declaration, size))
        return size;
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

    for (size_t i = 0; i < entries.size(); ++i)
        fields[i] = entries[i].field;
    return PlaceInOrder(fields, format);
}

FieldOrders ordersAlpha6Only(int32_t n)
{
    return {n, -1, -1, -1, -1};
}

FieldOrders ordersExceptAlpha6(int32_t n)
{
    return {-1, n, n, n, n};
}
