#include "model/FieldShape.h"

#include "support/BlockPool.h"

#include <new>
#include <unordered_map>
#include <utility>

namespace {

// What tells apart the shapes that Make shares: the name's own bytes (the address of a literal,
// or a short text), its size and kind, the orders and the flags.
struct SharedKey {
    FieldName::Identity name;
    const int32_t* orderPattern;
    int32_t orderShift;
    bool visible;
    bool exported;
    bool operator==(const SharedKey&) const = default;
};

struct SharedKeyHash {
    size_t operator()(const SharedKey& key) const
    {
        // Multiplying mixes the parts into the high bits, which the table of recent keys uses.
        uint64_t hash = key.name.bytes * 0x9E3779B97F4A7C15u;
        hash ^= (uint64_t{key.name.sizeAndKind} << 2 | uint64_t{key.visible} << 1 | uint64_t{key.exported})
                * 0xC2B2AE3D27D4EB4Fu;
        hash ^= reinterpret_cast<uintptr_t>(key.orderPattern) * 0x165667B19E3779F9u;
        hash ^= static_cast<uint64_t>(static_cast<uint32_t>(key.orderShift)) * 0x27D4EB2F165667C5u;
        return static_cast<size_t>(hash ^ hash >> 32);
    }
};

} // namespace

FieldShape::FieldShape(FieldName&& name, const int32_t* orderPattern, int32_t orderShift, bool visible, bool exported)
    : orderPattern_(orderPattern), name_(std::move(name)), orderShift_(orderShift), visible_(visible), exported_(exported)
{
}

// A copy that nothing holds yet but its maker, with no changes of its own.
FieldShape::FieldShape(const FieldShape& other)
    : orderPattern_(other.orderPattern_),
      name_(other.name_),
      orderShift_(other.orderShift_),
      declarationRank_(other.declarationRank_),
      offsets_(other.offsets_),
      unknownVariantOffset_(other.unknownVariantOffset_),
      sourceFormatVersion_(other.sourceFormatVersion_),
      formatVersion_(other.formatVersion_),
      visible_(other.visible_),
      exported_(other.exported_)
{
}

FieldShape::~FieldShape()
{
    dropTransitions();
}

void FieldShape::dropTransitions() noexcept
{
    if (!transitions_)
        return;
    for (size_t i = 0; i < kTransitions && transitions_[i].to; ++i)
        transitions_[i].to->release();
    delete[] transitions_;
    transitions_ = nullptr;
}

void FieldShape::destroy() noexcept
{
    const bool pooled = pooled_;
    this->~FieldShape();
    if (pooled)
        SharedBlockPool().deallocate(this, sizeof(FieldShape));
    else
        ::operator delete(this);
}

FieldShape* FieldShape::Make(FieldName&& name, const int32_t* orderPattern, int32_t orderShift, bool visible,
                             bool exported)
{
    if (!name.needsNoHeap()) {
        // A name of its own, so a shape of its own, from the pool that templates and fields
        // come from.
        auto* shape = new (SharedBlockPool().allocate(sizeof(FieldShape)))
            FieldShape(std::move(name), orderPattern, orderShift, visible, exported);
        shape->pooled_ = true;
        return shape;
    }
    // One shape for the run per key, held by the table; the fields of a record come in runs
    // of the same rows, so a small table of recent keys finds most of them first.
    static std::array<FieldShape*, 16384> recent{};
    const SharedKey key{name.identity(), orderPattern, orderShift, visible, exported};
    FieldShape*& slot = recent[(SharedKeyHash()(key) >> 8) % recent.size()];
    if (!slot || !(SharedKey{slot->name_.identity(), slot->orderPattern_, slot->orderShift_, slot->visible_,
                             slot->exported_} == key)) {
        static auto* shared = new std::unordered_map<SharedKey, FieldShape*, SharedKeyHash>;
        FieldShape*& entry = (*shared)[key];
        if (!entry)
            entry = new FieldShape(std::move(name), orderPattern, orderShift, visible, exported);
        slot = entry;
    }
    slot->retain();
    return slot;
}

void FieldShape::set(Slot slot, int32_t value)
{
    switch (slot) {
    case Slot::UnknownOffset: unknownVariantOffset_ = value; return;
    case Slot::AllOffsets:
        offsets_.fill(value);
        unknownVariantOffset_ = value;
        return;
    case Slot::Variant:
        formatVersion_ = static_cast<int8_t>(value);
        if (sourceFormatVersion_ == kUnidentified)
            sourceFormatVersion_ = formatVersion_;
        return;
    case Slot::Visible: visible_ = value != 0; return;
    case Slot::Exported: exported_ = value != 0; return;
    case Slot::Rank: declarationRank_ = static_cast<uint32_t>(value); return;
    default: break;
    }
    if (slot < Slot::UnknownOffset) {
        offsets_[static_cast<size_t>(slot)] = value;
        return;
    }
    const int32_t variant = static_cast<int32_t>(slot) - static_cast<int32_t>(Slot::Placed);
    set(Slot::Variant, variant);
    offsets_[static_cast<size_t>(variant)] = value;
}

FieldShape* FieldShape::withChange(Slot slot, int32_t value)
{
    if (refs_ == 1) {
        // The changes remembered lead from the state that this one leaves.
        dropTransitions();
        set(slot, value);
        return this;
    }
    size_t free = kTransitions;
    if (transitions_)
        for (size_t i = 0; i < kTransitions; ++i) {
            const Transition& transition = transitions_[i];
            if (!transition.to) {
                free = i;
                break;
            }
            if (transition.slot == slot && transition.value == value) {
                transition.to->retain();
                release();
                return transition.to;
            }
        }
    else
        free = 0;
    FieldShape* changed = nullptr;
    if (free < kTransitions) {
        // Remembered for the fields that make the same change next; held for the run by this
        // shape, so from the heap.
        if (!transitions_)
            transitions_ = new Transition[kTransitions]{};
        changed = new FieldShape(*this);
        changed->set(slot, value);
        changed->retain();
        transitions_[free] = {changed, value, slot};
    } else {
        changed = new (SharedBlockPool().allocate(sizeof(FieldShape))) FieldShape(*this);
        changed->pooled_ = true;
        changed->set(slot, value);
    }
    release();
    return changed;
}
