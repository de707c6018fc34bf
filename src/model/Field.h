// One typed value of a record: its display name, its position and byte offset in each of the
// five variants, the flags that govern listing and export, and a value with its default.
#pragma once

#include "model/FieldName.h"
#include "model/Variant.h"
#include "support/BlockPool.h"
#include "support/IdMaps.h"
#include "support/Numbers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class FieldKind : int32_t {
    Number = 0,
    Bool = 1,
    String = 2,
    Flags = 3,
    TypeCode = 4,
    Date = 5,
    Tag = 6,
    Link = 7,
    Offset = 8,
    Checksum = 9,
    Data = 10,
};

// Whether the field dump and the file information show a field; a hidden field is still read
// and laid out.
enum class Visibility : uint8_t { Shown, Hidden };
// What the ".onix" export writes for a field: its value, or zero bytes in its place.
enum class Export : uint8_t { Value, Zeros };

// One entry per variant, indexed by formatVersion; -1 where the field does not exist.
using FieldOrders = std::array<int32_t, 5>;

class FieldDataBlob;

// Gives the name of the instance with an index; used to resolve links.
using InstanceNameLookup = std::function<std::string(uint32_t index)>;

class Field {
public:
    Field(FieldName name, int32_t order, Visibility visibility, Export exported);
    Field(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported);
    virtual ~Field() = default;

    // The value and the default, each of the alternative the class fixes.
    virtual FieldValueRef valueVariant() = 0;
    virtual FieldValueConstRef valueVariant() const = 0;
    virtual FieldValueRef defaultVariant() = 0;
    virtual FieldValueConstRef defaultVariant() const = 0;
    virtual std::string toString() const = 0;
    virtual FieldKind kind() const = 0;
    virtual bool matchesFilter(std::string_view filter) const;
    virtual uint32_t byteSize() const { return 0; }
    virtual uint32_t variableDataLength() const { return 0; }
    virtual uint32_t readSize() const { return 0; }
    // Reads the value at the position of the bytes when it is a number (of its own width, the
    // read of every such field) and says so; false, with nothing read, for any other value.
    virtual bool readNumberAt(ByteView /*bytes*/, uint64_t /*position*/) { return false; }
    virtual bool isLinkSet() const { return false; }
    virtual void resolveLink(const InstanceNameLookup& /*lookup*/) {}
    virtual bool useDefaultOnExport() const { return false; }
    virtual const IdNameMap* typeNames() const { return nullptr; }
    virtual const IdNameMap* flagNames() const { return nullptr; }
    // The field as a data blob, which a record reads through its template; null for any other
    // class. Cheaper than a type test, which compares type names.
    virtual FieldDataBlob* asDataBlob() { return nullptr; }

    std::string_view name() const { return name_.view(); }
    size_t nameHeapBytes() const { return name_.heapBytes(); }
    // The offset of the current variant; a variant outside 0 to 4 gets a slot of its own, so a
    // field of an unidentified file never reaches outside the five.
    int32_t& currentOffset()
    {
        return IsFieldVariant(formatVersion_) ? offsets_[static_cast<size_t>(formatVersion_)] : unknownVariantOffset_;
    }
    int32_t offsetFor(int32_t variant) const
    {
        return IsFieldVariant(variant) ? offsets_[static_cast<size_t>(variant)] : -1;
    }
    int32_t orderFor(int32_t variant) const
    {
        if (!IsFieldVariant(variant))
            return -1;
        const int32_t order = orderPattern_[static_cast<size_t>(variant)];
        return order < 0 ? order : order + orderShift_;
    }
    void setOffset(int32_t offset);
    // Moves every present order by the delta: the field of a record placed that much further.
    void shiftOrders(int32_t delta) { orderShift_ += delta; }
    void setFormatVersion(int32_t variant)
    {
        formatVersion_ = static_cast<int8_t>(variant);
        if (sourceFormatVersion_ == kUnidentified)
            sourceFormatVersion_ = formatVersion_;
    }
    int32_t getSourceFormatVersion() const { return sourceFormatVersion_; }
    int32_t getFormatVersion() const { return formatVersion_; }
    bool& visibleFlag() { return visible_; }
    bool& exportedFlag() { return exported_; }
    bool visibleFlag() const { return visible_; }
    bool exportedFlag() const { return exported_; }
    // The field's place in the declaration order of its list, kept by the layout once a layout
    // has moved a field of the list (FieldDeclarationOrder); kUnranked until then.
    static constexpr uint32_t kUnranked = UINT32_MAX;
    uint32_t& declarationRank() { return declarationRank_; }

protected:
    // A copy is a new field of whatever list it joins: it has no declaration rank of its own
    // yet, and one assigned to keeps its own.
    Field(const Field& other) : name_(other.name_) { copyLayout(other); }
    Field(Field&& other) noexcept : name_(std::move(other.name_)) { copyLayout(other); }
    Field& operator=(const Field& other)
    {
        name_ = other.name_;
        copyLayout(other);
        return *this;
    }
    Field& operator=(Field&& other) noexcept
    {
        name_ = std::move(other.name_);
        copyLayout(other);
        return *this;
    }

private:
    // Everything but the name and the declaration rank.
    void copyLayout(const Field& other)
    {
        orderPattern_ = other.orderPattern_;
        orderShift_ = other.orderShift_;
        offsets_ = other.offsets_;
        unknownVariantOffset_ = other.unknownVariantOffset_;
        sourceFormatVersion_ = other.sourceFormatVersion_;
        formatVersion_ = other.formatVersion_;
        visible_ = other.visible_;
        exported_ = other.exported_;
    }

    // The five variants index the orders and offsets; any other number gets no slot.
    static bool IsFieldVariant(int32_t variant) { return variant >= kWinA6 && variant < kVariantCount; }

    // The orders are a pattern that lives for the run and a shift: where the pattern's entry is
    // not negative, the order is the entry plus the shift. The fields of every record of a
    // repeated part, and of every instance, share a few patterns. The members are placed so that
    // a field takes 64 bytes.
    const int32_t* orderPattern_;
    FieldName name_;
    int32_t orderShift_;
    uint32_t declarationRank_ = kUnranked;
    FieldOrders offsets_{-1, -1, -1, -1, -1};
    int32_t unknownVariantOffset_ = -1;
    // Variants are small numbers.
    int8_t sourceFormatVersion_ = kUnidentified;
    int8_t formatVersion_ = kPC10;
    bool visible_;
    bool exported_;
};

static_assert(sizeof(void*) != 8 || sizeof(Field) == 64, "a file holds many fields: each stays at 64 bytes");

// A template's list of fields in record order: its storage comes from the pool the template
// itself comes from.
using FieldList = std::vector<Field*, PoolAllocator<Field*>>;
