/*
 * Keeps a running total of what the templates of one file take and decides whether more fits.
 * While an instance is made, reserve adds up its requests; settle then drops those and books what
 * the instance really holds, which TemplateBytes works out from its fields. Both ask admits, which
 * weighs the instance against the instances already settled. A refusal is remembered, so one
 * failed request makes every later reserve and settle fail too.
 */
#include "model/LoadBudget.h"

#include "model/Fields.h"
#include "model/Template.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <variant>

namespace {

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

// Sticks at the largest number instead of wrapping round, so that a huge request cannot come out
// as a small one and be admitted.
uint64_t SaturatingAdd(uint64_t a, uint64_t b)
{
    return b > kMax - a ? kMax : a + b;
}

// The largest object of the field classes of each kind, by FieldKind.
constexpr uint64_t kObjectBytes[] = {
    std::max({sizeof(FieldU8), sizeof(FieldS16), sizeof(FieldU16), sizeof(FieldS32), sizeof(FieldU32),
              sizeof(FieldF32), sizeof(FieldSize16), sizeof(FieldSize32)}),
    sizeof(FieldBool),
    sizeof(FieldString),
    std::max(sizeof(FieldFlagSet16), sizeof(FieldFlagSet32)),
    std::max({sizeof(FieldTypeCode8), sizeof(FieldTypeCode16), sizeof(FieldTypeCode32)}),
    std::max(sizeof(FieldDate24), sizeof(FieldDate32)),
    sizeof(FieldTag),
    sizeof(FieldLink),
    sizeof(FieldOffset),
    sizeof(FieldChecksum),
    std::max({sizeof(FieldDataBlob), sizeof(FieldDataSpan), sizeof(FieldPadding)}),
};
constexpr size_t kKindCount = sizeof kObjectBytes / sizeof kObjectBytes[0];
// The table is indexed by the kind's number, so a new kind needs an entry at its place. The check
// relies on Data being the last kind.
static_assert(kKindCount == static_cast<size_t>(FieldKind::Data) + 1);
constexpr uint64_t kLargestField = *std::max_element(std::begin(kObjectBytes), std::end(kObjectBytes));

// A listed field's pointer in its list, and the rank that the layout may keep for it.
constexpr uint64_t kListEntryBytes = sizeof(Field*) + sizeof(std::pair<const Field*, uint64_t>);

uint64_t TextHeapBytes(const std::string& text)
{
    // A short text lives inside the string object itself.
    const char* begin = reinterpret_cast<const char*>(&text);
    // std::less orders pointers into unrelated blocks too, which the built-in comparison does not
    // promise.
    const std::less<const char*> before;
    const bool inside = !before(text.data(), begin) && before(text.data(), begin + sizeof text);
    return inside ? 0 : LoadBudget::AllocationBytes(uint64_t{text.capacity()} + 1);
}

uint64_t ValueHeapBytes(FieldValueConstRef value)
{
    // An empty run is tested first because AllocationBytes(0) is 32, not 0.
    if (const auto* bytes = std::get_if<const ByteArray*>(&value))
        return (*bytes)->capacity() == 0 ? 0 : LoadBudget::AllocationBytes((*bytes)->capacity());
    if (const auto* text = std::get_if<const std::string*>(&value))
        return TextHeapBytes(**text);
    return 0;
}

} // namespace

// A name made at run time ("rotation left thigh [12] interval") takes a heap block of 48 bytes.
const uint64_t LoadBudget::kNewFieldBytes = kLargestField + 48 + kListEntryBytes;
namespace {
constexpr uint64_t kAllowanceElementFields = 3;
constexpr uint64_t kAllowanceBeside = uint64_t{32} << 20;
} // namespace

const uint64_t LoadBudget::kInstanceAllowance =
    uint64_t{Template::fixedArrayLimit} * kAllowanceElementFields * kNewFieldBytes + kAllowanceBeside;

// The product is clamped before it can overflow. An input of 1 MiB gives 128 + 64 = 192 MiB.
LoadBudget::LoadBudget(uint64_t inputBytes)
    : limit_(SaturatingAdd(inputBytes > kMax / kBytesMultiple ? kMax : inputBytes * kBytesMultiple, kAllowance))
{
}

uint64_t LoadBudget::capacity() const
{
    return std::max(limit_, kInstanceAllowance);
}

bool LoadBudget::admits(uint64_t instanceBytes) const
{
    const uint64_t total = SaturatingAdd(used_, instanceBytes);
    // The larger of this instance and the largest settled one is left out of the limit, up to the
    // allowance. With a limit of 192 MiB and an allowance of, say, 300, 150 used and 100 more make
    // 250: within the capacity, and 250 - 100 = 150 is within the limit.
    const uint64_t free = std::min(std::max(largest_, instanceBytes), kInstanceAllowance);
    return total <= capacity() && total - free <= limit_;
}

bool LoadBudget::reserve(uint64_t bytes)
{
    // The test covers all that the instance has asked for so far, not just this request.
    const uint64_t instanceBytes = SaturatingAdd(reserved_, bytes);
    if (exceeded_ || !admits(instanceBytes)) {
        exceeded_ = true;
        return false;
    }
    reserved_ = instanceBytes;
    return true;
}

bool LoadBudget::settle(uint64_t heldBytes)
{
    reserved_ = 0;
    // Must come before the two lines below, or the instance would be counted twice.
    exceeded_ = exceeded_ || !admits(heldBytes);
    used_ = SaturatingAdd(used_, heldBytes);
    largest_ = std::max(largest_, heldBytes);
    return !exceeded_;
}

uint64_t LoadBudget::FieldBytes(const Field& field)
{
    const FieldKind fieldKind = field.kind();
    const auto kind = static_cast<size_t>(fieldKind);
    uint64_t bytes = kind < kKindCount ? kObjectBytes[kind] : kLargestField;
    if (field.nameHeapBytes() != 0)
        bytes += AllocationBytes(field.nameHeapBytes());
    // Only texts and runs of bytes keep their values on the heap.
    if (fieldKind != FieldKind::String && fieldKind != FieldKind::Data)
        return bytes;
    bytes = SaturatingAdd(bytes, ValueHeapBytes(field.valueVariant()));
    return SaturatingAdd(bytes, ValueHeapBytes(field.defaultVariant()));
}

uint64_t LoadBudget::TemplateBytes(const Template& instance)
{
    uint64_t bytes = sizeof(Template) + sizeof(void*) + TextHeapBytes(instance.tagPath)
                     + TextHeapBytes(instance.instanceName);
    bytes += sizeof(Field*) * (instance.mainFields.capacity() + instance.auxFields.capacity())
             + sizeof(instance.rawParts[0]) * instance.rawParts.capacity()
             + sizeof(uint32_t) * instance.variableArraySizes.capacity();
    // The lists' capacity above already counts each pointer, so it is taken off the entry here.
    for (const FieldList* fields : {&instance.mainFields, &instance.auxFields})
        for (const Field* field : *fields)
            bytes = SaturatingAdd(bytes, FieldBytes(*field) + kListEntryBytes - sizeof(Field*));
    return bytes;
}
