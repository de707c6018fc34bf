// One typed value of a record: its display name, its position and byte offset in each of the
// five variants, the flags that govern listing and export, and a value with its default. All
// but the value and the default lie in a shape that the fields of one row share.
#pragma once

#include "model/FieldName.h"
#include "model/FieldShape.h"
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
    Field(FieldName&& name, int32_t order, Visibility visibility, Export exported);
    Field(FieldName&& name, const FieldOrders& orders, Visibility visibility, Export exported);
    virtual ~Field() { shape_->release(); }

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

    std::string_view name() const { return shape_->name(); }
    size_t nameHeapBytes() const { return shape_->nameHeapBytes(); }
    // The bytes of the field's shape when the field has one of its own (a name made at run
    // time, or a layout of its own); 0 when it shares one.
    size_t ownShapeBytes() const { return shape_->isOwn() ? sizeof(FieldShape) : 0; }
    // The offset of the current variant; a variant outside 0 to 4 gets a slot of its own, so a
    // field of an unidentified file never reaches outside the five.
    int32_t currentOffset() const { return shape_->offset(shape_->formatVersion()); }
    void setCurrentOffset(int32_t offset)
    {
        const int32_t variant = shape_->formatVersion();
        if (offset != currentOffset())
            change(FieldShape::IsVariant(variant) ? static_cast<FieldShape::Slot>(variant)
                                                  : FieldShape::Slot::UnknownOffset,
                   offset);
    }
    int32_t offsetFor(int32_t variant) const { return FieldShape::IsVariant(variant) ? shape_->offset(variant) : -1; }
    int32_t orderFor(int32_t variant) const
    {
        if (!FieldShape::IsVariant(variant))
            return -1;
        const int32_t order = shape_->orderPattern()[static_cast<size_t>(variant)];
        return order < 0 ? order : order + shape_->orderShift();
    }
    // Every variant's offset, and the slot of any other variant, becomes the offset.
    void setOffset(int32_t offset);
    // The first variant set is also the field's source variant.
    void setFormatVersion(int32_t variant)
    {
        if (variant != getFormatVersion() || (getSourceFormatVersion() == kUnidentified && variant != kUnidentified))
            change(FieldShape::Slot::Variant, variant);
    }
    // What a layout does to each field: the variant becomes the current one, and its offset the
    // one given (-1: absent).
    void place(int32_t variant, int32_t offset)
    {
        if (!FieldShape::IsVariant(variant)) {
            setFormatVersion(variant);
            setCurrentOffset(offset);
        } else if (variant != getFormatVersion() || getSourceFormatVersion() == kUnidentified
                   || offset != shape_->offset(variant)) {
            change(FieldShape::PlacedIn(variant), offset);
        }
    }
    int32_t getSourceFormatVersion() const { return shape_->sourceFormatVersion(); }
    int32_t getFormatVersion() const { return shape_->formatVersion(); }
    bool visibleFlag() const { return shape_->visible(); }
    bool exportedFlag() const { return shape_->exported(); }
    void setVisible(bool visible)
    {
        if (visible != visibleFlag())
            change(FieldShape::Slot::Visible, visible);
    }
    void setExported(bool exported)
    {
        if (exported != exportedFlag())
            change(FieldShape::Slot::Exported, exported);
    }
    // The field's place in the declaration order of its list, kept by the layout once a layout
    // has moved a field of the list (FieldDeclarationOrder); kUnranked until then.
    static constexpr uint32_t kUnranked = FieldShape::kUnranked;
    uint32_t declarationRank() const { return shape_->declarationRank(); }
    void setDeclarationRank(uint32_t rank)
    {
        if (rank != declarationRank())
            change(FieldShape::Slot::Rank, static_cast<int32_t>(rank));
    }

protected:
    // A copy is a new field of whatever list it joins: it has no declaration rank of its own
    // yet, and one assigned to keeps its own.
    Field(const Field& other) : shape_(other.shape_)
    {
        shape_->retain();
        setDeclarationRank(kUnranked);
    }
    // A move shares the shape as a copy does: the field moved from keeps its own reference.
    Field(Field&& other) noexcept : Field(static_cast<const Field&>(other)) {}
    Field& operator=(const Field& other)
    {
        const uint32_t rank = declarationRank();
        other.shape_->retain();
        shape_->release();
        shape_ = other.shape_;
        setDeclarationRank(rank);
        return *this;
    }
    Field& operator=(Field&& other) noexcept { return *this = static_cast<const Field&>(other); }

private:
    void change(FieldShape::Slot slot, int32_t value) { shape_ = shape_->with(slot, value); }

    // Everything but the value, shared with the fields of the same row in other instances.
    FieldShape* shape_;
};

static_assert(sizeof(void*) != 8 || sizeof(Field) == 16, "a file holds many fields: each stays at two words");

// A template's list of fields in record order: its storage comes from the pool the template
// itself comes from.
using FieldList = std::vector<Field*, PoolAllocator<Field*>>;
