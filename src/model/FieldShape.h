// What a field is apart from its value: its name, its orders and byte offsets in the five
// variants, its variant and flags. The fields of one row in every instance have the same
// shape, so they share one, counted by reference: a field that changes a shared shape moves to
// another (copy on write), and the shape remembers a few such moves, so that the next field
// that makes the same change (the layout of the next instance) finds the same shape again.
#pragma once

#include "model/FieldName.h"
#include "model/Variant.h"

#include <array>
#include <cstdint>

class FieldShape {
public:
    // What a change sets: the offset of one variant (0 to 4), the slot of a variant outside the
    // five, every offset at once, the variant (and the source variant when it is not yet set),
    // the flags, the declaration rank, or (PlacedIn) a variant and its offset together, as a
    // layout does.
    enum class Slot : uint8_t { UnknownOffset = 5, AllOffsets, Variant, Visible, Exported, Rank, Placed };
    static Slot PlacedIn(int32_t variant) { return static_cast<Slot>(static_cast<int32_t>(Slot::Placed) + variant); }
    static constexpr uint32_t kUnranked = UINT32_MAX;

    // A shape with no offsets (-1), the variant PC 1.0 and no source variant: one shared with
    // every field of the same name, orders and flags where the name is a literal or short,
    // one of its own otherwise. The caller holds one reference.
    static FieldShape* Make(FieldName&& name, const int32_t* orderPattern, int32_t orderShift, bool visible,
                            bool exported);

    void retain() { ++refs_; }
    void release() noexcept
    {
        if (--refs_ == 0)
            destroy();
    }

    // The shape with the slot set to the value, which differs from this shape's, for a holder of
    // one reference to this one: the holder gives that reference up and holds one of the
    // result. The shape itself when the holder is its only one.
    FieldShape* with(Slot slot, int32_t value)
    {
        // The fields of a row in one instance after another make the same change, which is then
        // the first one remembered.
        if (transitions_ && transitions_->slot == slot && transitions_->value == value && refs_ > 1) {
            FieldShape* to = transitions_->to;
            to->retain();
            --refs_;
            return to;
        }
        return withChange(slot, value);
    }

    std::string_view name() const { return name_.view(); }
    size_t nameHeapBytes() const { return name_.heapBytes(); }
    const int32_t* orderPattern() const { return orderPattern_; }
    int32_t orderShift() const { return orderShift_; }
    // The offset of a variant; a variant outside the five has a slot of its own.
    int32_t offset(int32_t variant) const
    {
        return IsVariant(variant) ? offsets_[static_cast<size_t>(variant)] : unknownVariantOffset_;
    }
    int32_t formatVersion() const { return formatVersion_; }
    int32_t sourceFormatVersion() const { return sourceFormatVersion_; }
    bool visible() const { return visible_; }
    bool exported() const { return exported_; }
    uint32_t declarationRank() const { return declarationRank_; }

    // Whether the shape is one field's own rather than one shared for the run.
    bool isOwn() const { return pooled_; }

    static bool IsVariant(int32_t variant) { return variant >= kWinA6 && variant < kVariantCount; }

private:
    // A change already made from this shape, and where it led.
    struct Transition {
        FieldShape* to;
        int32_t value;
        Slot slot;
    };
    static constexpr size_t kTransitions = 4;

    FieldShape(FieldName&& name, const int32_t* orderPattern, int32_t orderShift, bool visible, bool exported);
    FieldShape(const FieldShape& other);
    FieldShape& operator=(const FieldShape&) = delete;
    ~FieldShape();

    void destroy() noexcept;
    void dropTransitions() noexcept;
    FieldShape* withChange(Slot slot, int32_t value);
    void set(Slot slot, int32_t value);

    const int32_t* orderPattern_;
    FieldName name_;
    int32_t orderShift_;
    uint32_t declarationRank_ = kUnranked;
    std::array<int32_t, kVariantCount> offsets_{-1, -1, -1, -1, -1};
    int32_t unknownVariantOffset_ = -1;
    uint32_t refs_ = 1;
    // Variants are small numbers.
    int8_t sourceFormatVersion_ = kUnidentified;
    int8_t formatVersion_ = kPC10;
    bool visible_;
    bool exported_;
    // Whether the shape came from the templates' pool (a field's own) or the heap (one shared
    // for the run, or remembered by another shape).
    bool pooled_ = false;
    // The changes made from this shape, made when it was first shared and changed.
    Transition* transitions_ = nullptr;
};
