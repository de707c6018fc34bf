/*
 * Reads an instance's fields from its packet and from the pools beside it, and works out the sizes
 * and offsets that raw data gets on writing. readInstanceData comes first; readRawData and
 * resolveLinks build on the fields it laid out. Each section follows the same path: make the array
 * elements, lay out the field list to give offsets, then read every field at its offset. Derived
 * templates join in through the virtual-style hooks, whose defaults do nothing or return a neutral
 * value. Memory for array elements and copied blobs is asked of loadBudget first, when one is set.
 */
#include "model/Template.h"

#include "support/BlockPool.h"
#include "support/Format.h"
#include "support/Messages.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <type_traits>
#include <variant>

namespace {

// Stores an offset in the default as the default's own kind of number, so the field keeps its
// width and its alternative.
void SetDefaultOffset(Field* field, uint32_t offset)
{
    // Only numbers are changed; a default that is a text or a run of bytes stays as it is. A
    // default narrower than 32 bits keeps just what fits its type.
    std::visit(
        [offset](auto* value) {
            using T = std::remove_pointer_t<decltype(value)>;
            if constexpr (std::is_arithmetic_v<T>)
                *value = static_cast<T>(offset);
        },
        field->defaultVariant());
}

uint64_t RoundUpTo32(uint64_t n)
{
    // 0 stays 0, 32 stays 32 and 33 becomes 64.
    return (n + 31) / 32 * 32;
}

} // namespace

void* Template::operator new(size_t size)
{
    return SharedBlockPool().allocate(size);
}

// The pool gets the size back with the block, so it must equal the size allocated. For a derived
// object deleted through a Template pointer, that takes a virtual destructor.
void Template::operator delete(void* pointer, size_t size) noexcept
{
    SharedBlockPool().deallocate(pointer, size);
}

Template::Template(std::string tagPath_, std::string instanceName_, int formatVersion_, size_t mainFieldCount)
    : tagPath(std::move(tagPath_)),
      instanceName(std::move(instanceName_)),
      formatVersion(formatVersion_),
      targetFormatVersion(formatVersion_),
      index("index", 0, Visibility::Shown, Export::Value, 0u, 0u),
      level("level", 1, Visibility::Shown, Export::Value, 0u, 0u)
{
    // By default room for a few more fields (the catch-all adds one) in the first allocation.
    mainFields.reserve(std::max<size_t>(mainFieldCount, 2));
    // The list points at this object's own members, so a template must not be copied or moved
    // bytewise: the pointers would still lead to the old object.
    mainFields.assign({&index, &level});
}

struct Template::WritingFields {
    FieldU32 index{"index (for writing)", -1, Visibility::Shown, Export::Value, 0u, 0u};
    FieldU32 level{"level (for writing)", -1, Visibility::Shown, Export::Value, 0u, 0u};
};

// Stands below WritingFields because destroying the owned object needs its complete type.
Template::~Template() = default;

// Both writing fields are made together on the first request for either, so a template that is
// never asked for them carries only a pointer. Later calls return the same object, and references
// to it stay good.
FieldU32& Template::indexForWriting()
{
    if (!writing_)
        writing_ = std::make_unique<WritingFields>();
    return writing_->index;
}

FieldU32& Template::levelForWriting()
{
    if (!writing_)
        writing_ = std::make_unique<WritingFields>();
    return writing_->level;
}

void Template::readFields(std::span<Field* const> fields, ByteView bytes, uint64_t base)
{
    for (Field* field : fields) {
        int32_t offset = field->currentOffset();
        // The first field without an offset ends the pass, so fields that the format has must come
        // before those it lacks.
        if (offset < 0)
            break;
        uint64_t position = base + static_cast<uint64_t>(offset);
        if (field->readNumberAt(bytes, position))
            continue;
        if (FieldDataBlob* blob = field->asDataBlob()) {
            readBlob(*blob, bytes, position);
            continue;
        }
        ByteView source = bytes;
        // A fixed-length text ends at its fixed length even when no zero byte comes first.
        if (field->kind() == FieldKind::String)
            if (const auto* text = static_cast<const FieldString*>(field); text->fixedLength() != 0) {
                // A text of 32 bytes at position 100 ends at 132. The source is cut at its end
                // only, never at its start, since position still counts from the start of the
                // bytes.
                uint64_t end = position + text->fixedLength();
                if (end < source.size())
                    source = source.first(static_cast<size_t>(end));
            }
        // The result is not looked at: a field that fails to read does not keep the ones after it
        // from being tried.
        ReadNum(field->valueVariant(), source, position, field->readSize());
    }
}

void Template::readInstanceData(ByteView packet)
{
    // The count is taken straight from the packet because the fields cannot be laid out until the
    // array's elements are among them. It stays 0 when it cannot be read.
    uint64_t countRead = 0;
    if (hasFixedWidthArray()) {
        if (fixedArrayCountBits == 16) {
            uint16_t count = 0;
            if (ReadNum(count, packet, fixedArrayCountOffset))
                countRead = count;
        } else {
            uint32_t count = 0;
            if (ReadNum(count, packet, fixedArrayCountOffset))
                countRead = count;
        }
        // Elements past the packet's end are made too; they fail to read like any other field.
        const auto count = static_cast<uint32_t>(std::min<uint64_t>(countRead, fixedArrayLimit));
        // Returning here leaves the fields unread. The refusal stays in the budget, so settle
        // later fails and createInstances gives up the load.
        if (!roomFor(uint64_t{count} * fixedArrayElementFields))
            return;
        buildFixedWidthArray(count);
    }

    layoutMainFields(formatVersion);
    readFields(mainFields, packet, 0);
    // The number lies in the upper 24 bits of the value read: 0x00000500 gives 5. The level below
    // lies in the top 7 bits: 0x06000000 gives 3. This must happen once per read, and before
    // readTrailingData or the warning uses them.
    index.value() >>= 8;
    level.value() >>= 25;
    readTrailingData(packet);

    // Held back until now because the message shows the index, which has just been read.
    if (countRead > fixedArrayLimit)
        ReportWarning(txt::format("Fixed-width variable array size of {} in instance {} (#{}) exceeds the "
                                  "safety limit of {}; capped at {}.",
                                  countRead, Quote(instanceName), index.value(), fixedArrayLimit, fixedArrayLimit));
}

// Walks a list in which each object follows its own 32-bit size, and a size of 0 ends it. Sizes 20
// and 8 move the position by 24 and then by 12, to the closing 0. The sizes found are kept in
// variableArraySizes, and the array is built from their count.
void Template::readVariableWidthList(ByteView pool)
{
    uint64_t position = variableArrayOffset + getAuxDataOffset();
    uint32_t size = 0;
    if (!ReadNum(size, pool, position))
        size = 0;
    variableArraySizes.clear();
    // The whole list is walked, however long: every step moves at least five bytes through the
    // pool, and the sizes kept are asked of the load budget as they grow.
    while (size != 0) {
        // An oversized entry ends the walk, but the sizes before it still make an array.
        if (size > objectSizeLimit) {
            ReportWarning(txt::format("Next object size of {} exceeds object size safety limit of {}.", size,
                                      objectSizeLimit));
            break;
        }
        if (variableArraySizes.size() == variableArraySizes.capacity()) {
            // Room doubles from 16 entries to 32, 64 and so on, and each step is asked for before
            // the vector grows, so push_back never allocates unasked.
            const size_t more = std::max<size_t>(variableArraySizes.capacity(), 16);
            if (!roomFor(0, uint64_t{more} * sizeof(uint32_t))) {
                // Without room no array is built at all, rather than one from part of the list.
                variableArraySizes.clear();
                return;
            }
            variableArraySizes.reserve(variableArraySizes.capacity() + more);
        }
        variableArraySizes.push_back(size);
        position += 4 + static_cast<uint64_t>(size);
        if (!ReadNum(size, pool, position)) {
            ReportWarning("Failure to read next object size in array.");
            break;
        }
    }
    uint64_t count = variableArraySizes.size();
    if (count > objectCountLimit) {
        ReportWarning(txt::format("Variable-width variable array size of {} in instance {} exceeds the safety "
                                  "limit of {}; capping at {}.",
                                  count, Quote(instanceName), objectCountLimit, objectCountLimit));
        // Only the count handed on is capped; variableArraySizes keeps every size walked.
        count = objectCountLimit;
    }
    buildVariableWidthArray(static_cast<uint32_t>(count), variableArraySizes.empty() ? 0 : variableArraySizes.back(),
                            pool);
}

void Template::readRawData(ByteView pool)
{
    // Runs before the test for empty aux fields, as building the array may be what adds them.
    if (variableArrayOffset != 0)
        readVariableWidthList(pool);
    if (auxFields.empty())
        return;
    // Sizes are set before the layout, since a field's size moves the offsets of those after it,
    // and the read below goes by these offsets.
    sizeAuxFields();
    layoutAuxFields(formatVersion);
    readFields(auxFields, pool, getAuxDataOffset());
    finishRawData();
}

void Template::readTrailingData(ByteView) {}
void Template::readPaletteData(ByteView) {}
void Template::readSoundData(ByteView, ByteView, const PS2SoundTable&) {}
void Template::buildFixedWidthArray(uint32_t) {}
void Template::buildVariableWidthArray(uint32_t, uint32_t, ByteView) {}
bool Template::convertToFormat(int) { return true; }
void Template::sizeAuxFields() {}
void Template::finishRawData() {}
void Template::resolveAgainstInstances(const std::vector<std::unique_ptr<Template>>&) {}
uint64_t Template::getAuxDataOffset() { return 0; }
// Holds for the format last laid out, as both sizes come from the layout calls.
uint32_t Template::getFixedSize() { return mainSize + auxSize; }
uint64_t Template::getRawDataOffset() { return 0; }
// Offset 0 can mean "no array" because the packet begins with the index field, never with a count.
bool Template::hasFixedWidthArray() { return fixedArrayCountOffset != 0; }
bool Template::isRawDataInSep() { return false; }

bool Template::roomFor(uint64_t fieldCount, uint64_t heapBytes)
{
    if (!loadBudget)
        return true;
    constexpr uint64_t most = std::numeric_limits<uint64_t>::max();
    const uint64_t perField = LoadBudget::kNewFieldBytes;
    // Product and sum both stop at the largest number, so an absurd count is refused instead of
    // wrapping to a small request.
    const uint64_t fieldBytes = fieldCount > most / perField ? most : fieldCount * perField;
    return loadBudget->reserve(heapBytes > most - fieldBytes ? most : fieldBytes + heapBytes);
}

void Template::reserveBlob(FieldDataBlob& blob, uint32_t size)
{
    blob.reserveForRead(size);
}

namespace {
// Whether the part lies wholly inside the bytes.
bool Holds(ByteView bytes, ByteView part)
{
    const std::less<const uint8_t*> before;
    // The part may end exactly where the bytes end. Nothing lies inside empty bytes.
    return !bytes.empty() && !before(part.data(), bytes.data())
           && !before(bytes.data() + bytes.size(), part.data() + part.size());
}
} // namespace

// Gives the blob its bytes in the cheapest way that lasts: a view into the file's cache, a place
// in a companion pool that can be read again, or else a copy.
void Template::readBlob(FieldDataBlob& blob, ByteView bytes, uint64_t offset)
{
    const uint64_t size = blob.readSize();
    // Subtracting after the offset is checked avoids the overflow that offset + size could have. A
    // blob that is empty or runs past the end is left as it was.
    if (size == 0 || offset > bytes.size() || bytes.size() - offset < size)
        return;
    const ByteView part = bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(size));
    if (keptBytes) {
        if (Holds(keptBytes->fileBytes, part)) {
            blob.holdView(part);
            return;
        }
        for (const PoolBytes* pool : keptBytes->pools)
            if (pool->canReadAgain() && Holds(pool->view(), part)) {
                // The place is measured from the start of the pool, as bytes may be only a stretch
                // of it and offset counts from there.
                blob.holdPoolPart(*pool, static_cast<uint64_t>(part.data() - pool->view().data()), instanceName);
                return;
            }
    }
    // Without room the blob makes nothing: it holds no bytes at all.
    if (!roomFor(0, LoadBudget::AllocationBytes(size))) {
        blob.reserveForRead(0);
        return;
    }
    blob.assign(ByteArray(part.begin(), part.end()));
}

void Template::resolveLinks(const InstanceNameLookup& lookup)
{
    if (!lookup)
        return;
    for (const FieldList* list : {&mainFields, &auxFields})
        for (Field* field : *list) {
            // Leaves only this list; the aux fields are still gone through after the main ones.
            if (field->currentOffset() < 0)
                break;
            field->resolveLink(lookup);
        }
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
std::vector<uint64_t> RawPartSizes(std::span<const std::pair<Field*, Field*>> parts, uint32_t auxSize)
{
    std::vector<uint64_t> sizes;
    sizes.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        int64_t begin = parts[i].second->currentOffset();
        // Parts that begin at 0, 40 and 100 in 130 bytes of aux data have sizes 40, 60 and 30. One
        // whose end is not past its start counts as 0.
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
        // Sizes 40, 60 and 30 end at 40, 64 + 60 = 124 and 128 + 30 = 158. The result is 158: gaps
        // between parts are padded, the end of the last is not.
        end = start + size;
        start = RoundUpTo32(end);
    }
    return static_cast<uint32_t>(end);
}

void Template::relayoutRawOffsets(uint32_t start)
{
    if (rawParts.empty()) {
        // Without listed parts there is one block of raw data, so every main field that exports
        // its default points at its start.
        for (Field* field : mainFields)
            if (field->useDefaultOnExport())
                SetDefaultOffset(field, start);
        return;
    }
    uint64_t position = start;
    std::vector<uint64_t> sizes = RawPartSizes(rawParts, auxSize);
    for (size_t i = 0; i < rawParts.size(); ++i) {
        SetDefaultOffset(rawParts[i].first, static_cast<uint32_t>(position));
        // From start 64, sizes 40, 60 and 30 are placed at 64, 128 and 192. The position itself is
        // rounded, not the size, so the spacing matches getAlignedRawDataSize when start is a
        // multiple of 32.
        position = RoundUpTo32(position + sizes[i]);
    }
}
