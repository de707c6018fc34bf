#include "templates/Record.h"

#include "model/LoadBudget.h"
#include "model/Template.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// Every field of a block starts on the boundary of Field, the strictest of any field class.
constexpr size_t kAlignment = alignof(Field);
static_assert(alignof(FieldString) <= kAlignment && alignof(FieldLink) <= kAlignment &&
              alignof(FieldDataBlob) <= kAlignment && alignof(FieldPadding) <= kAlignment &&
              alignof(FieldFlagSet32) <= kAlignment && alignof(FieldTypeCode32) <= kAlignment);

size_t SizeOf(FieldClass fieldClass)
{
    switch (fieldClass) {
    case FieldClass::U8: return sizeof(FieldU8);
    case FieldClass::S16: return sizeof(FieldS16);
    case FieldClass::U16: return sizeof(FieldU16);
    case FieldClass::S32: return sizeof(FieldS32);
    case FieldClass::U32: return sizeof(FieldU32);
    case FieldClass::F32: return sizeof(FieldF32);
    case FieldClass::Bool: return sizeof(FieldBool);
    case FieldClass::Offset: return sizeof(FieldOffset);
    case FieldClass::Size32: return sizeof(FieldSize32);
    case FieldClass::Link: return sizeof(FieldLink);
    case FieldClass::Tag: return sizeof(FieldTag);
    case FieldClass::String: return sizeof(FieldString);
    case FieldClass::Padding: return sizeof(FieldPadding);
    case FieldClass::DataBlob: return sizeof(FieldDataBlob);
    case FieldClass::FlagSet16: return sizeof(FieldFlagSet16);
    case FieldClass::FlagSet32: return sizeof(FieldFlagSet32);
    case FieldClass::TypeCode8: return sizeof(FieldTypeCode8);
    case FieldClass::TypeCode16: return sizeof(FieldTypeCode16);
    case FieldClass::TypeCode32: return sizeof(FieldTypeCode32);
    }
    return 0;
}

template <typename F, typename T>
Field* MakeMapped(void* at, FieldName name, const FieldOrders& orders, const FieldRow& row)
{
    const ValueMaps* maps = row.maps ? &row.maps() : nullptr;
    return new (at) F(std::move(name), orders, row.visibility, row.exported, T{0}, T{0}, maps ? &maps->values : nullptr,
                      maps ? &maps->names : nullptr);
}

Field* Make(void* at, const FieldRow& row, FieldName name, const FieldOrders& orders)
{
    const Visibility shown = row.visibility;
    const Export exported = row.exported;
    switch (row.fieldClass) {
    case FieldClass::U8:
        return new (at) FieldU8(std::move(name), orders, shown, exported, uint8_t{0}, uint8_t{0});
    case FieldClass::S16:
        return new (at) FieldS16(std::move(name), orders, shown, exported, int16_t{0}, int16_t{0});
    case FieldClass::U16:
        return new (at) FieldU16(std::move(name), orders, shown, exported, uint16_t{0}, uint16_t{0});
    case FieldClass::S32:
        return new (at) FieldS32(std::move(name), orders, shown, exported, 0, 0);
    case FieldClass::U32:
        return new (at) FieldU32(std::move(name), orders, shown, exported, 0u, 0u);
    case FieldClass::F32:
        return new (at) FieldF32(std::move(name), orders, shown, exported, 0.0f, 0.0f);
    case FieldClass::Bool:
        return new (at) FieldBool(std::move(name), orders, shown, exported, uint8_t{0}, uint8_t{0});
    case FieldClass::Offset:
        return new (at) FieldOffset(std::move(name), orders, shown, exported, 0u, 0u);
    case FieldClass::Size32:
        return new (at) FieldSize32(std::move(name), orders, shown, exported, 0u, 0u);
    case FieldClass::Link:
        return new (at) FieldLink(std::move(name), orders, shown, exported, 0u, 0u, 0u);
    case FieldClass::Tag:
        return new (at) FieldTag(std::move(name), orders, shown, exported, 0u, 0u, false);
    case FieldClass::String:
        return new (at) FieldString(std::move(name), orders, shown, exported, std::string(), std::string(), row.width);
    case FieldClass::Padding:
        return new (at)
            FieldPadding(std::move(name), orders, shown, exported, ByteArray{}, ByteArray(row.width, 0), row.width);
    case FieldClass::DataBlob:
        return new (at) FieldDataBlob(std::move(name), orders, shown, exported, ByteArray{}, ByteArray{}, row.width);
    case FieldClass::FlagSet16:
        return MakeMapped<FieldFlagSet16, uint16_t>(at, std::move(name), orders, row);
    case FieldClass::FlagSet32:
        return MakeMapped<FieldFlagSet32, uint32_t>(at, std::move(name), orders, row);
    case FieldClass::TypeCode8:
        return MakeMapped<FieldTypeCode8, uint8_t>(at, std::move(name), orders, row);
    case FieldClass::TypeCode16:
        return MakeMapped<FieldTypeCode16, uint16_t>(at, std::move(name), orders, row);
    case FieldClass::TypeCode32:
        return MakeMapped<FieldTypeCode32, uint32_t>(at, std::move(name), orders, row);
    }
    return nullptr;
}

template <typename F>
Field* CopyOf(void* at, const Field& field)
{
    return new (at) F(static_cast<const F&>(field));
}

// A copy of a field made from a row of the class, placed at `at`. Made for every field of most
// builds, so kept in the loops that call it.
[[gnu::always_inline]] inline Field* Copy(void* at, FieldClass fieldClass, const Field& field)
{
    switch (fieldClass) {
    case FieldClass::U8: return CopyOf<FieldU8>(at, field);
    case FieldClass::S16: return CopyOf<FieldS16>(at, field);
    case FieldClass::U16: return CopyOf<FieldU16>(at, field);
    case FieldClass::S32: return CopyOf<FieldS32>(at, field);
    case FieldClass::U32: return CopyOf<FieldU32>(at, field);
    case FieldClass::F32: return CopyOf<FieldF32>(at, field);
    case FieldClass::Bool: return CopyOf<FieldBool>(at, field);
    case FieldClass::Offset: return CopyOf<FieldOffset>(at, field);
    case FieldClass::Size32: return CopyOf<FieldSize32>(at, field);
    case FieldClass::Link: return CopyOf<FieldLink>(at, field);
    case FieldClass::Tag: return CopyOf<FieldTag>(at, field);
    case FieldClass::String: return CopyOf<FieldString>(at, field);
    case FieldClass::Padding: return CopyOf<FieldPadding>(at, field);
    case FieldClass::DataBlob: return CopyOf<FieldDataBlob>(at, field);
    case FieldClass::FlagSet16: return CopyOf<FieldFlagSet16>(at, field);
    case FieldClass::FlagSet32: return CopyOf<FieldFlagSet32>(at, field);
    case FieldClass::TypeCode8: return CopyOf<FieldTypeCode8>(at, field);
    case FieldClass::TypeCode16: return CopyOf<FieldTypeCode16>(at, field);
    case FieldClass::TypeCode32: return CopyOf<FieldTypeCode32>(at, field);
    }
    return nullptr;
}

// The name of field `row` of record `record` of a repeated part.
std::string NumberedName(const RepeatedRows& r, const FieldRow& row, uint32_t record)
{
    const std::string number = std::to_string(r.first + r.step * record);
    if (r.numbering == Numbering::Joined)
        return r.prefix + number + row.name;
    if (r.numbering == Numbering::Bracketed)
        return row.name + number + "]";
    if (r.numbering == Numbering::Nested)
        return row.name + std::to_string(r.outer) + "][" + number + "]";
    if (r.numbering == Numbering::InPlace) {
        const std::string_view name = row.name;
        const size_t mark = name.find('#');
        if (mark == std::string_view::npos)
            return std::string(name) + number;
        return std::string(name.substr(0, mark)) + number + std::string(name.substr(mark + 1));
    }
    return r.prefix + number + " " + row.name;
}

// A text kept for the rest of the run.
const char* Kept(std::string_view text)
{
    static auto* texts = new std::unordered_set<std::string>;
    return texts->emplace(text).first->c_str();
}

// The names that a repeated part gives its fields, made once for the run: every build of the
// same rows numbers its fields alike, so the fields refer to these names as to literals, with
// no text of their own. The rows may be made at run time, so the entry keeps their names to
// tell them apart from other rows at the same address.
struct NumberedNames {
    std::vector<std::string> rowNames;
    std::vector<const char*> names; // record by record, row by row
};

struct NumberedPartKey {
    const FieldRow* rows;
    size_t rowCount;
    std::string prefix;
    uint32_t first;
    uint32_t step;
    uint32_t outer;
    Numbering numbering;
    bool operator==(const NumberedPartKey&) const = default;
};

struct NumberedPartHash {
    size_t operator()(const NumberedPartKey& key) const
    {
        size_t hash = std::hash<std::string>()(key.prefix);
        for (const size_t part : {reinterpret_cast<size_t>(key.rows), key.rowCount, size_t{key.first}, size_t{key.step},
                                  size_t{key.outer}, static_cast<size_t>(key.numbering)})
            hash = hash * 1000003 ^ part;
        return hash;
    }
};

bool SameRowNames(const NumberedNames& entry, std::span<const FieldRow> rows)
{
    for (size_t k = 0; k < rows.size(); ++k)
        if (entry.rowNames[k] != rows[k].name)
            return false;
    return true;
}

// What numbers the names of a repeated part's fields.
NumberedPartKey NamesKey(const RepeatedRows& r)
{
    const bool prefixed = r.numbering == Numbering::Joined || r.numbering == Numbering::Spaced;
    return {r.rows.data(), r.rows.size(), prefixed ? r.prefix : "", r.first, r.step,
            r.numbering == Numbering::Nested ? r.outer : 0, r.numbering};
}

// Rows made at run time may come back at one address with other contents, so a few entries
// are kept for each key: the one made from these rows, added (by init) when there is none.
template <typename Entry, typename Same, typename Init>
Entry& EntryFor(std::vector<Entry>& candidates, std::span<const FieldRow> rows, Same same, Init init)
{
    for (Entry& candidate : candidates)
        if (same(candidate, rows))
            return candidate;
    Entry& entry = candidates.emplace_back();
    init(entry);
    return entry;
}

// The names of the first `count` records of the part, row by row, or of fewer: the names are
// kept for the run, so all the parts together keep a bounded number of them (a huge array would
// else keep hundreds of thousands), and the records past them name their fields themselves.
const std::vector<const char*>& NamesOf(const RepeatedRows& r)
{
    static auto* entries = new std::unordered_map<NumberedPartKey, std::vector<NumberedNames>, NumberedPartHash>;
    NumberedNames* entry = &EntryFor((*entries)[NamesKey(r)], r.rows, SameRowNames, [&r](NumberedNames& made) {
        for (const FieldRow& row : r.rows)
            made.rowNames.emplace_back(row.name);
    });
    constexpr size_t kMostNames = size_t{1} << 18;
    static size_t nameCount = 0;
    const size_t rowCount = std::max<size_t>(r.rows.size(), 1);
    const size_t have = entry->names.size();
    size_t wanted = size_t{r.count} * r.rows.size();
    if (wanted > have && wanted - have > kMostNames - nameCount)
        wanted = have + (kMostNames - nameCount) / rowCount * rowCount;
    if (have < wanted) {
        nameCount += wanted - have;
        entry->names.reserve(wanted);
        for (auto record = static_cast<uint32_t>(have / rowCount); entry->names.size() < wanted; ++record)
            for (const FieldRow& row : r.rows)
                entry->names.push_back(Kept(NumberedName(r, row, record)));
    }
    return entry->names;
}

// The fields of a part placed at order 0 (of its first records, when it is repeated), made once
// for the run: every build of the same rows, numbering and stride makes them alike but for where
// they start, so a build copies them and moves their orders, which costs a fraction of making
// each field from its row. The rows may be made at run time, so the entry keeps what its fields
// were made from to tell them apart from other rows at the same address.
struct PartOriginals {
    std::vector<FieldRow> rows;
    std::vector<std::string> rowNames;
    std::vector<Field*> fields; // record by record, row by row
};

struct OriginalsKey {
    NumberedPartKey names;
    int32_t stride;
    // Plain rows name their fields as the rows do; the same rows repeated number them.
    bool repeated;
    bool operator==(const OriginalsKey&) const = default;
};

struct OriginalsKeyHash {
    size_t operator()(const OriginalsKey& key) const
    {
        return (NumberedPartHash()(key.names) * 1000003 ^ static_cast<uint32_t>(key.stride)) * 2 + key.repeated;
    }
};

bool SameRows(const PartOriginals& entry, std::span<const FieldRow> rows)
{
    for (size_t k = 0; k < rows.size(); ++k) {
        const FieldRow& a = entry.rows[k];
        const FieldRow& b = rows[k];
        if (a.fieldClass != b.fieldClass || a.width != b.width || a.exported != b.exported || a.maps != b.maps
            || a.visibility != b.visibility || !std::equal(a.orders.begin(), a.orders.end(), b.orders.begin())
            || std::strcmp(entry.rowNames[k].c_str(), b.name) != 0)
            return false;
    }
    return true;
}

FieldName RecordFieldName(const RecordPart& part, const FieldRow& row, uint32_t record,
                          const std::vector<const char*>* names, size_t k)
{
    if (!part.repeated)
        return FieldName::Literal(row.name);
    const size_t at = size_t{record} * part.repeat.rows.size() + k;
    if (at < names->size())
        return FieldName::Literal((*names)[at]);
    return FieldName(NumberedName(part.repeat, row, record));
}

FieldOrders RecordOrders(const RecordPart& part, const FieldRow& row, uint32_t record)
{
    // Plain rows have base 0 unless they were placed.
    FieldOrders orders = row.orders;
    const int32_t shift = part.repeat.base + part.repeat.stride * static_cast<int32_t>(record);
    for (int32_t& order : orders)
        if (order >= 0)
            order += shift;
    return orders;
}

// The originals of the part's fields (of its first `count` records, when it is repeated),
// placed at order 0, row by row; null for a part that starts before order 0 or whose records
// step back, whose orders a move could not give as its rows do, and once the originals of the
// run reach their bound.
const std::vector<Field*>* OriginalsOf(const RecordPart& part)
{
    const RepeatedRows& r = part.repeat;
    if (r.base < 0 || r.stride < 0)
        return nullptr;
    static auto* entries = new std::unordered_map<OriginalsKey, std::vector<PartOriginals>, OriginalsKeyHash>;
    const OriginalsKey key{NamesKey(r), r.stride, part.repeated};
    PartOriginals* entry =
        &EntryFor((*entries)[key], r.rows, SameRows, [&r](PartOriginals& made) {
            made.rows.assign(r.rows.begin(), r.rows.end());
            for (const FieldRow& row : r.rows)
                made.rowNames.emplace_back(row.name);
        });
    const size_t wanted = size_t{r.count} * r.rows.size();
    if (entry->fields.size() < wanted) {
        // The originals stay for the run: rows made at run time at ever new addresses, or a
        // huge array, get no more than a bounded number, and later builds make their fields.
        constexpr size_t kMostOriginals = size_t{1} << 16;
        static size_t originalCount = 0;
        if (wanted - entry->fields.size() > kMostOriginals - originalCount)
            return nullptr;
        originalCount += wanted - entry->fields.size();
        const std::vector<const char*>* names = part.repeated ? &NamesOf(r) : nullptr;
        RecordPart atZero = part;
        atZero.repeat.base = 0;
        entry->fields.reserve(wanted);
        for (auto record = static_cast<uint32_t>(entry->fields.size() / std::max<size_t>(r.rows.size(), 1));
             entry->fields.size() < wanted; ++record)
            for (size_t k = 0; k < r.rows.size(); ++k) {
                const FieldRow& row = r.rows[k];
                // Never destroyed, as the names they refer to: a plain row's name is kept, as the
                // rows need not outlive the originals.
                void* at = ::operator new(SizeOf(row.fieldClass));
                const FieldName name = part.repeated ? RecordFieldName(atZero, row, record, names, k)
                                                     : FieldName::Literal(Kept(row.name));
                entry->fields.push_back(Make(at, row, name, RecordOrders(atZero, row, record)));
            }
    }
    return &entry->fields;
}

} // namespace

size_t FieldCount(std::initializer_list<RecordPart> parts)
{
    return FieldCount(std::span<const RecordPart>(parts.begin(), parts.size()));
}

size_t FieldCount(std::span<const RecordPart> parts)
{
    size_t count = 0;
    for (const RecordPart& part : parts)
        count += part.repeat.rows.size() * part.repeat.count;
    return count;
}

uint64_t HeapBytes(std::span<const RecordPart> parts)
{
    uint64_t bytes = 0;
    for (const RecordPart& part : parts)
        for (const FieldRow& row : part.repeat.rows) {
            uint64_t rowBytes = 0;
            if (row.fieldClass == FieldClass::String)
                rowBytes = LoadBudget::AllocationBytes(uint64_t{row.width} + 1);
            else if (row.fieldClass == FieldClass::Padding)
                rowBytes = 2 * LoadBudget::AllocationBytes(row.width); // the value and the default
            bytes += rowBytes * part.repeat.count;
        }
    return bytes;
}

bool RoomFor(Template& owner, std::span<const RecordPart> parts)
{
    return owner.roomFor(FieldCount(parts), HeapBytes(parts));
}

FieldBlock& FieldStore::build(std::initializer_list<RecordPart> parts, FieldList* list)
{
    return build(std::span<const RecordPart>(parts.begin(), parts.size()), list);
}

namespace {

// The bytes of the block that a build of the parts makes.
size_t BlockBytes(std::span<const RecordPart> parts, size_t count)
{
    size_t bytes = FieldBlock::kHeaderBytes + FieldAligned(count * sizeof(Field*));
    for (const RecordPart& part : parts)
        for (const FieldRow& row : part.repeat.rows)
            bytes += FieldAligned(SizeOf(row.fieldClass)) * part.repeat.count;
    return bytes;
}

// The most plain parts that a build may have for its prototype to be kept.
constexpr size_t kMostPrototypeParts = 8;
// The rows of each of a build's parts, in order; only the first count entries are the key's.
struct PrototypeKey {
    std::array<std::pair<const FieldRow*, size_t>, kMostPrototypeParts> parts;
    size_t count = 0;

    bool operator==(const PrototypeKey& other) const
    {
        return count == other.count && std::equal(parts.begin(), parts.begin() + count, other.parts.begin());
    }
    bool operator<(const PrototypeKey& other) const
    {
        return std::lexicographical_compare(parts.begin(), parts.begin() + count, other.parts.begin(),
                                            other.parts.begin() + other.count);
    }
};

// The key of the parts when they are all plain rows, neither repeated nor placed: their builds
// all make the same fields. False for any other parts.
bool PlainKey(std::span<const RecordPart> parts, PrototypeKey& key)
{
    if (parts.size() > kMostPrototypeParts)
        return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].repeated || parts[i].repeat.base != 0)
            return false;
        key.parts[i] = {parts[i].repeat.rows.data(), parts[i].repeat.rows.size()};
    }
    key.count = parts.size();
    return true;
}

} // namespace

FieldBlock& FieldStore::build(std::span<const RecordPart> parts, FieldList* list)
{
    // The first build of plain parts is kept, never destroyed, as their prototype: later builds
    // copy its fields, which costs a fraction of making each one from its row.
    const FieldBlock* prototype = nullptr;
    if (PrototypeKey key{}; PlainKey(parts, key)) {
        // A small table in front of the map, by the address of the first rows, finds the usual
        // build without a walk through the map.
        struct Recent {
            const PrototypeKey* key = nullptr;
            const FieldBlock* prototype = nullptr;
        };
        static auto* prototypes = new std::map<PrototypeKey, FieldBlock*>;
        static std::array<Recent, 64> recent;
        const FieldRow* first = key.count != 0 ? key.parts[0].first : nullptr;
        Recent& slot = recent[(reinterpret_cast<uintptr_t>(first) >> 4) % recent.size()];
        if (!slot.key || !(*slot.key == key)) {
            auto [entry, added] = prototypes->try_emplace(key, nullptr);
            if (added) {
                FieldStore maker;
                const size_t bytes = BlockBytes(parts, FieldCount(parts));
                entry->second = &maker.make(parts, nullptr, ::operator new(bytes), bytes);
                maker.blocks_ = nullptr;
            }
            slot = {&entry->first, entry->second};
        }
        prototype = slot.prototype;
    }
    // Blocks come from the pool that the templates themselves come from; a copy of a prototype
    // takes the prototype's bytes but its addresses.
    const size_t bytes = prototype ? prototype->bytes_ - (prototype->fieldsStart() - FieldBlock::kHeaderBytes)
                                   : BlockBytes(parts, FieldCount(parts));
    return make(parts, list, Template::operator new(bytes), bytes, prototype);
}

FieldBlock& FieldStore::make(std::span<const RecordPart> parts, FieldList* list, void* memoryStart,
                             size_t bytes, const FieldBlock* prototype)
{
    static_assert(sizeof(FieldBlock) <= FieldBlock::kHeaderBytes);
    const size_t count = prototype ? prototype->count_ : FieldCount(parts);
    auto* memory = static_cast<std::byte*>(memoryStart);
    auto* block = new (memory) FieldBlock;
    block->bytes_ = bytes;
    block->layout_ = prototype ? prototype : block;
    block->next_ = blocks_;
    blocks_ = block;
    if (list)
        list->reserve(list->size() + count);

    if (prototype) {
        // Each copy takes its original's place, less the prototype's addresses, which the copy
        // does without.
        const auto* source = reinterpret_cast<const std::byte*>(prototype);
        const size_t left = prototype->fieldsStart() - FieldBlock::kHeaderBytes;
        size_t i = 0;
        for (const RecordPart& part : parts)
            for (uint32_t record = 0; record < part.repeat.count; ++record)
                for (const FieldRow& row : part.repeat.rows) {
                    const Field* original = prototype->addresses()[i];
                    const auto place = static_cast<size_t>(reinterpret_cast<const std::byte*>(original) - source) - left;
                    Field* field = Copy(memory + place, row.fieldClass, *original);
                    // Counted as made, so that a copy that fails leaves the ones before it to clear().
                    block->count_ = ++i;
                    if (list)
                        list->push_back(field);
                }
        return *block;
    }

    std::byte* at = memory + FieldBlock::kHeaderBytes + FieldAligned(count * sizeof(Field*));
    for (const RecordPart& part : parts) {
        const std::vector<Field*>* originals = OriginalsOf(part);
        const std::vector<const char*>* names = part.repeated && !originals ? &NamesOf(part.repeat) : nullptr;
        for (uint32_t record = 0; record < part.repeat.count; ++record)
            for (size_t k = 0; k < part.repeat.rows.size(); ++k) {
                const FieldRow& row = part.repeat.rows[k];
                Field* field = nullptr;
                if (originals) {
                    field = Copy(at, row.fieldClass, *(*originals)[record * part.repeat.rows.size() + k]);
                    field->shiftOrders(part.repeat.base);
                } else {
                    field = Make(at, row, RecordFieldName(part, row, record, names, k), RecordOrders(part, row, record));
                }
                at += FieldAligned(SizeOf(row.fieldClass));
                block->addresses()[block->count_++] = field;
                if (list)
                    list->push_back(field);
            }
    }
    return *block;
}

bool FieldBlock::holds(const Field* field) const
{
    const auto* at = reinterpret_cast<const std::byte*>(field);
    const auto* start = reinterpret_cast<const std::byte*>(this);
    const std::less<const std::byte*> before;
    return !before(at, start) && before(at, start + bytes_);
}

void FieldStore::clear() noexcept
{
    while (blocks_) {
        FieldBlock* block = blocks_;
        blocks_ = block->next_;
        for (size_t i = block->count_; i-- > 0;)
            block->at(i)->~Field();
        const size_t bytes = block->bytes_;
        block->~FieldBlock();
        Template::operator delete(block, bytes);
    }
}

void FieldStore::clearFrom(FieldList& list) noexcept
{
    if (!blocks_)
        return;
    // A field belongs to the store when it lies inside the memory of one of its blocks.
    std::erase_if(list, [this](const Field* field) {
        for (const FieldBlock* block = blocks_; block; block = block->next_) {
            const auto* start = reinterpret_cast<const std::byte*>(block);
            const auto* at = reinterpret_cast<const std::byte*>(field);
            if (!std::less<>()(at, start) && std::less<>()(at, start + block->bytes_))
                return true;
        }
        return false;
    });
    clear();
}
