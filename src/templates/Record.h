// Record layouts as declarations: a template lists its fields as constant rows (class, name,
// orders, width, export, value maps), and one engine makes the typed fields from the rows.
// A repeated record (array elements, placed objects, numbered slots) is one table of rows made
// count times, with its orders and names numbered.
#pragma once

#include "model/Fields.h"
#include "model/Variant.h"
#include "support/IdMaps.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

// The set of variants that hold a field.
class Variants {
public:
    constexpr Variants(std::initializer_list<Variant> variants)
    {
        for (Variant v : variants)
            bits_ |= static_cast<uint8_t>(1u << v);
    }
    constexpr bool holds(int32_t variant) const { return variant >= 0 && variant < kVariantCount && (bits_ >> variant & 1u); }
    // The orders of a field at one order in every variant of the set, absent elsewhere.
    constexpr FieldOrders at(int32_t order) const
    {
        FieldOrders orders{-1, -1, -1, -1, -1};
        for (int32_t v = 0; v < kVariantCount; ++v)
            if (holds(v))
                orders[static_cast<size_t>(v)] = order;
        return orders;
    }

private:
    uint8_t bits_ = 0;
};

inline constexpr Variants kEveryVariant{kWinA6, kPC10, kMacB4, kPC11, kPS2};
inline constexpr Variants kRetailVariants{kPC10, kMacB4, kPC11, kPS2}; // all but Windows alpha 6
inline constexpr Variants kAlpha6Only{kWinA6};
inline constexpr Variants kPS2Only{kPS2};
inline constexpr Variants kExceptPS2{kWinA6, kPC10, kMacB4, kPC11};

// Orders in the order WinA6, PC1.0, MacB4, PC1.1, PS2; -1 where the variant lacks the field.
constexpr FieldOrders InAll(int32_t order) { return kEveryVariant.at(order); }
constexpr FieldOrders InRetail(int32_t order) { return kRetailVariants.at(order); }
constexpr FieldOrders InAlpha6(int32_t order) { return kAlpha6Only.at(order); }
constexpr FieldOrders PerVariant(int32_t winA6, int32_t pc10, int32_t macB4, int32_t pc11, int32_t ps2)
{
    return {winA6, pc10, macB4, pc11, ps2};
}

// The classes of field a row can declare.
enum class FieldClass : uint8_t {
    U8, S16, U16, S32, U32, F32, Bool, Offset, Size32, Link, Tag, String, Padding, DataBlob,
    FlagSet16, FlagSet32, TypeCode8, TypeCode16, TypeCode32,
};

// The flag or type-code maps of a row, built once and shared by every field that uses them.
using ValueMapsFunction = const ValueMaps& (*)();
template <const auto& Rows>
const ValueMaps& SharedValueMaps()
{
    // Never destroyed: fields of templates that outlive static destruction may point at it.
    static const ValueMaps* maps = new ValueMaps(MakeValueMaps(Rows));
    return *maps;
}

// One field: its class, its name (a literal, or for repeated rows the name's prefix or
// suffix), its orders, the fixed length of a text, the size of a padding or the reserved size
// of a blob, what the export writes, for flag sets and type codes their maps, and whether the
// field is shown. Every field made from a row starts with value and default 0.
struct FieldRow {
    FieldClass fieldClass;
    const char* name;
    FieldOrders orders;
    uint32_t width = 0;
    Export exported = Export::Value;
    ValueMapsFunction maps = nullptr;
    Visibility visibility = Visibility::Shown;
};

// How the fields of a repeated record are named: "prefix [" + i + "]" (the row's name is the
// prefix), block prefix + number + " " + the row's name, block prefix + number + the row's
// name ("rotation [" + 3 + "] pelvis x"), Nested, a record within record `outer` of another:
// "prefix [" + outer + "][" + i + "]", or InPlace, the row's name with the number in place of
// its "#" (for names that go on after the number: "runtime data [#] (unused)").
enum class Numbering : uint8_t { Bracketed, Spaced, Joined, Nested, InPlace };

// A record made count times. The fields of record i take the row's orders plus base + stride i
// (in every variant that holds them) and the number first + step i in their names.
struct RepeatedRows {
    std::span<const FieldRow> rows;
    uint32_t count;
    int32_t base;
    int32_t stride;
    Numbering numbering = Numbering::Bracketed;
    const char* prefix = "";
    uint32_t first = 0;
    uint32_t step = 1;
    uint32_t outer = 0; // the number of the enclosing record, for Numbering::Nested
};

// Plain rows placed at a point known only when the fields are made: their orders plus base in
// every variant that holds them, their names as written.
struct PlacedRows {
    std::span<const FieldRow> rows;
    int32_t base;
};

// One part of a build: plain rows (placed or not), or rows repeated.
struct RecordPart {
    RecordPart(std::span<const FieldRow> rows) : repeat{rows, 1, 0, 0} {}
    // A table itself, so that a list of parts can name it as it names a repeated part.
    template <size_t N>
    RecordPart(const FieldRow (&rows)[N]) : RecordPart(std::span<const FieldRow>(rows)) {}
    RecordPart(const RepeatedRows& repeated) : repeat(repeated), repeated(true) {}
    RecordPart(const PlacedRows& placed) : repeat{placed.rows, 1, placed.base, 0} {}
    RepeatedRows repeat;
    bool repeated = false;
};

// The index of the row of a name in a table and the field class it declares, checked when the
// program is compiled: a name the table lacks, or another class, does not build.
template <typename F>
struct RowOf {
    size_t index;
};
template <typename F>
struct FieldClassOf;
template <> struct FieldClassOf<FieldU8> { static constexpr FieldClass value = FieldClass::U8; };
template <> struct FieldClassOf<FieldS16> { static constexpr FieldClass value = FieldClass::S16; };
template <> struct FieldClassOf<FieldU16> { static constexpr FieldClass value = FieldClass::U16; };
template <> struct FieldClassOf<FieldS32> { static constexpr FieldClass value = FieldClass::S32; };
template <> struct FieldClassOf<FieldU32> { static constexpr FieldClass value = FieldClass::U32; };
template <> struct FieldClassOf<FieldF32> { static constexpr FieldClass value = FieldClass::F32; };
template <> struct FieldClassOf<FieldBool> { static constexpr FieldClass value = FieldClass::Bool; };
template <> struct FieldClassOf<FieldOffset> { static constexpr FieldClass value = FieldClass::Offset; };
template <> struct FieldClassOf<FieldSize32> { static constexpr FieldClass value = FieldClass::Size32; };
template <> struct FieldClassOf<FieldLink> { static constexpr FieldClass value = FieldClass::Link; };
template <> struct FieldClassOf<FieldTag> { static constexpr FieldClass value = FieldClass::Tag; };
template <> struct FieldClassOf<FieldString> { static constexpr FieldClass value = FieldClass::String; };
template <> struct FieldClassOf<FieldPadding> { static constexpr FieldClass value = FieldClass::Padding; };
template <> struct FieldClassOf<FieldDataBlob> { static constexpr FieldClass value = FieldClass::DataBlob; };
template <> struct FieldClassOf<FieldFlagSet16> { static constexpr FieldClass value = FieldClass::FlagSet16; };
template <> struct FieldClassOf<FieldFlagSet32> { static constexpr FieldClass value = FieldClass::FlagSet32; };
template <> struct FieldClassOf<FieldTypeCode8> { static constexpr FieldClass value = FieldClass::TypeCode8; };
template <> struct FieldClassOf<FieldTypeCode16> { static constexpr FieldClass value = FieldClass::TypeCode16; };
template <> struct FieldClassOf<FieldTypeCode32> { static constexpr FieldClass value = FieldClass::TypeCode32; };

// The bytes that a field of the row takes in a record: 0 for a text without a fixed length.
constexpr uint32_t RowByteSize(const FieldRow& row)
{
    switch (row.fieldClass) {
    case FieldClass::U8:
    case FieldClass::Bool:
    case FieldClass::TypeCode8: return 1;
    case FieldClass::S16:
    case FieldClass::U16:
    case FieldClass::FlagSet16:
    case FieldClass::TypeCode16: return 2;
    case FieldClass::S32:
    case FieldClass::U32:
    case FieldClass::F32:
    case FieldClass::Offset:
    case FieldClass::Size32:
    case FieldClass::Link:
    case FieldClass::Tag:
    case FieldClass::FlagSet32:
    case FieldClass::TypeCode32: return 4;
    case FieldClass::String:
    case FieldClass::Padding:
    case FieldClass::DataBlob: return row.width;
    }
    return 0;
}

// The bytes of one record of the rows, each field after the one before.
constexpr uint32_t RecordByteSize(std::span<const FieldRow> rows)
{
    uint32_t size = 0;
    for (const FieldRow& row : rows)
        size += RowByteSize(row);
    return size;
}

template <typename F>
consteval RowOf<F> FieldNamed(std::span<const FieldRow> rows, std::string_view name)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::string_view(rows[i].name) == name) {
            if (rows[i].fieldClass != FieldClassOf<F>::value)
                throw "the row of this name declares another field class";
            return {i};
        }
    throw "no row has this name";
}

// A block's header, its addresses and every field start on this boundary, the strictest of any
// field class.
constexpr size_t FieldAligned(size_t n)
{
    return (n + alignof(Field) - 1) / alignof(Field) * alignof(Field);
}

// The fields of one build, in row order, in one allocation; they never move. A build of its own
// keeps the addresses of its fields after its header; a copy of a prototype keeps none, as its
// fields lie where the prototype's lie: it finds them through the prototype's addresses.
class FieldBlock {
public:
    FieldBlock(const FieldBlock&) = delete;
    FieldBlock& operator=(const FieldBlock&) = delete;

    // The fields in row order, as a run of pointers to them.
    class Range {
    public:
        class Iterator {
        public:
            using value_type = Field*;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            Iterator(const FieldBlock* block, size_t i) : block_(block), i_(i) {}
            Field* operator*() const { return block_->at(i_); }
            Iterator& operator++()
            {
                ++i_;
                return *this;
            }
            Iterator operator++(int)
            {
                Iterator before = *this;
                ++i_;
                return before;
            }
            bool operator==(const Iterator& other) const { return i_ == other.i_; }

        private:
            const FieldBlock* block_ = nullptr;
            size_t i_ = 0;
        };

        Range(const FieldBlock* block, size_t first, size_t end) : block_(block), first_(first), end_(end) {}
        Iterator begin() const { return {block_, first_}; }
        Iterator end() const { return {block_, end_}; }
        size_t size() const { return end_ - first_; }
        // count fields from the offset on, within the range.
        Range subspan(size_t offset, size_t count) const
        {
            const size_t first = first_ + std::min(offset, size());
            return {block_, first, first + std::min(count, end_ - first)};
        }

    private:
        const FieldBlock* block_;
        size_t first_;
        size_t end_;
    };

    Range fields() const { return {this, 0, count_}; }
    size_t size() const { return count_; }
    Field& operator[](size_t i) const { return *at(i); }
    // Field i of the build, whose row the caller found with FieldNamed.
    template <typename F>
    F& get(RowOf<F> row) const
    {
        return static_cast<F&>(*at(row.index));
    }
    // Field k of record i of a repeated part made with rowsPerRecord rows, from the part's start.
    template <typename F>
    F& get(RowOf<F> row, size_t record, size_t rowsPerRecord, size_t partStart = 0) const
    {
        return static_cast<F&>(*at(partStart + record * rowsPerRecord + row.index));
    }
    // Whether the field is one of this build's.
    bool holds(const Field* field) const;

    // The header takes four words.
    static constexpr size_t kHeaderBytes = FieldAligned(sizeof(void*) * 4);

private:
    friend class FieldStore;
    FieldBlock() = default;

    bool ownsAddresses() const { return layout_ == this; }
    // The addresses of a build of its own, right after its header.
    Field** addresses() const
    {
        return reinterpret_cast<Field**>(const_cast<std::byte*>(reinterpret_cast<const std::byte*>(this)) + kHeaderBytes);
    }
    // Where the block's first field may lie.
    size_t fieldsStart() const { return kHeaderBytes + (ownsAddresses() ? FieldAligned(count_ * sizeof(Field*)) : 0); }
    Field* at(size_t i) const
    {
        if (ownsAddresses())
            return addresses()[i];
        // The field's place in the prototype, from the prototype's first field on.
        const auto* prototype = reinterpret_cast<const std::byte*>(layout_);
        const auto place = static_cast<size_t>(reinterpret_cast<const std::byte*>(layout_->addresses()[i]) - prototype)
                           - layout_->fieldsStart();
        return reinterpret_cast<Field*>(const_cast<std::byte*>(reinterpret_cast<const std::byte*>(this)) + fieldsStart()
                                        + place);
    }

    FieldBlock* next_ = nullptr;
    // The block whose addresses place the fields: this one, or the prototype it copies.
    const FieldBlock* layout_ = nullptr;
    size_t count_ = 0;
    size_t bytes_ = 0;
};

// Owns the fields that a template makes from rows: each build is one block, sized before the
// first field is made, so the pointers that the field lists keep stay valid until clear().
class FieldStore {
public:
    FieldStore() = default;
    FieldStore(const FieldStore&) = delete;
    FieldStore& operator=(const FieldStore&) = delete;
    ~FieldStore() { clear(); }

    // Makes the fields of the parts in order and appends them to list (when given). Plain rows
    // (neither repeated nor placed) must be tables that live for the run unchanged, as their
    // names do: the first build of such rows is kept as their prototype, which later builds of
    // the same rows copy.
    FieldBlock& build(std::initializer_list<RecordPart> parts, FieldList* list);
    FieldBlock& build(std::span<const FieldRow> rows, FieldList* list) { return build({RecordPart(rows)}, list); }
    // The same for a number of parts known when the program runs.
    FieldBlock& build(std::span<const RecordPart> parts, FieldList* list);
    // The block of the last build, for a template that takes several typed fields from it.
    FieldBlock& latest() const { return *blocks_; }
    // Destroys every field made so far; the caller takes them out of its lists first.
    void clear() noexcept;
    // Takes every field made so far out of list and destroys them: for the elements of an
    // array that is built again.
    void clearFrom(FieldList& list) noexcept;
    bool empty() const { return blocks_ == nullptr; }

private:
    // Makes the fields of the parts in the memory given, copies of the prototype's fields when
    // there is one.
    FieldBlock& make(std::span<const RecordPart> parts, FieldList* list, void* memory, size_t bytes,
                     const FieldBlock* prototype = nullptr);

    FieldBlock* blocks_ = nullptr;
};

// The number of fields that a build of the parts makes.
size_t FieldCount(std::initializer_list<RecordPart> parts);
size_t FieldCount(std::span<const RecordPart> parts);
// The heap bytes that the texts and paddings of a build of the parts may take.
uint64_t HeapBytes(std::span<const RecordPart> parts);

class Template;
// Whether the file's load budget has room for what a build of the parts makes; when it has not,
// the template makes nothing (the loader then reports it).
bool RoomFor(Template& owner, std::span<const RecordPart> parts);

// The orders a record of these rows takes: one past its highest order in any variant.
consteval int32_t OrderCount(std::span<const FieldRow> rows)
{
    int32_t count = 0;
    for (const FieldRow& row : rows)
        for (int32_t order : row.orders)
            count = order >= count ? order + 1 : count;
    return count;
}

// Whether, in every variant, the rows that it holds come in rising order, so that the
// declaration order is the record order and the layout meets no ties.
consteval bool OrdersRise(std::span<const FieldRow> rows)
{
    for (int32_t v = 0; v < kVariantCount; ++v) {
        int32_t previous = -1;
        for (const FieldRow& row : rows) {
            const int32_t order = row.orders[static_cast<size_t>(v)];
            if (order < 0)
                continue;
            if (order <= previous)
                return false;
            previous = order;
        }
    }
    return true;
}

// Two row tables as one, in order: a record that begins with rows shared by several records.
template <size_t N, size_t M>
consteval std::array<FieldRow, N + M> JoinRows(const FieldRow (&first)[N], const FieldRow (&second)[M])
{
    std::array<FieldRow, N + M> rows{};
    for (size_t i = 0; i < N; ++i)
        rows[i] = first[i];
    for (size_t i = 0; i < M; ++i)
        rows[N + i] = second[i];
    return rows;
}
