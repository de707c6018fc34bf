/*
 * Gives string, byte and padding fields their sizes, texts and output bytes. Most of the work is
 * in the blob, which holds its own bytes, a view of bytes elsewhere, a run of zeros not yet
 * allocated, or a place in a pool that is read on demand. The hold and reserve methods switch
 * between these states, and firstBytes is where they come together again: printing and writing
 * both go through it. Outside the first state value() is emptied, so code that needs a blob's
 * content must ask bytes() instead.
 */
#include "model/DataFields.h"

#include "support/Format.h"
#include "support/Messages.h"

#include <algorithm>
#include <limits>

namespace {
// Lengths beyond 32 bits become 4294967295 instead of wrapping round to a small number.
uint32_t ClampedLength(size_t length)
{
    return static_cast<uint32_t>(std::min<size_t>(length, std::numeric_limits<uint32_t>::max()));
}

// The size, or the limit with a warning when the size is above it.
uint32_t CappedSize(uint32_t size, uint32_t limit, std::string_view asker)
{
    if (size <= limit)
        return size;
    ReportWarning(txt::format("{} was asked to allocate {} bytes of space. Capping to {}.", asker,
                              size, limit));
    return limit;
}

// "{:02X}" of each byte with the separator after it, and "..." after the last shown.
std::string HexBytes(ByteView bytes, size_t shown, std::string_view separator)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        text += txt::format("{:02X}", bytes[i]);
        text += separator;
        // The dots depend on reaching the count, not on bytes being left over, so a caller may
        // pass just the leading bytes. With a count of 2 and a space, the bytes 0A FF 10 give "0A
        // FF ...".
        if (i + 1 == shown) {
            text += "...";
            break;
        }
    }
    return text;
}
}

FieldString::FieldString(FieldName name, int32_t order, Visibility visibility, Export exported, std::string value,
                         std::string defaultValue, uint32_t fixedLength)
    : FieldT(std::move(name), order, visibility, exported, std::move(value), std::move(defaultValue)),
      fixedLength_(fixedLength)
{
}

FieldString::FieldString(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported,
                         std::string value, std::string defaultValue, uint32_t fixedLength)
    : FieldT(std::move(name), orders, visibility, exported, std::move(value), std::move(defaultValue)),
      fixedLength_(fixedLength)
{
}

uint32_t FieldString::byteSize() const
{
    // A fixed length of 0 means there is none, and the text's own length counts.
    return fixedLength_ != 0 ? fixedLength_ : ClampedLength(value().size());
}

std::string FieldDataSpan::toString() const { return txt::format("{} bytes of data", byteSize()); }
uint32_t FieldDataSpan::byteSize() const { return ClampedLength(value().size()); }

FieldDataBlob::FieldDataBlob(FieldName name, int32_t order, Visibility visibility, Export exported, ByteArray value,
                             ByteArray defaultValue, uint32_t reservedSize)
    : FieldT(std::move(name), order, visibility, exported, std::move(value), std::move(defaultValue)),
      reservedSize_(CappedSize(reservedSize, kMaxReservedSize, "FieldDataBlob::FieldDataBlob(..., int order)"))
{
    // A longer value is cut and a shorter one filled up with zeros: 3 bytes with a reserved size
    // of 5 gain two. The parameter hides the method of the same name, hence this->.
    this->value().resize(reservedSize_, 0);
}

FieldDataBlob::FieldDataBlob(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported,
                             ByteArray value, ByteArray defaultValue, uint32_t reservedSize)
    : FieldT(std::move(name), orders, visibility, exported, std::move(value), std::move(defaultValue)),
      reservedSize_(CappedSize(reservedSize, kMaxReservedSize, "FieldDataBlob::FieldDataBlob(..., array<> orders)"))
{
    this->value().resize(reservedSize_, 0);
}

bool WriteFieldValue(ByteArray& out, const Field& field, std::optional<uint32_t> width)
{
    // Blobs must not go through valueVariant(), as their value may be empty while the data is held
    // elsewhere. They are written at full length whatever the width. When the bytes cannot be had,
    // nothing is appended.
    if (field.kind() == FieldKind::Data)
        if (const auto* blob = dynamic_cast<const FieldDataBlob*>(&field)) {
            const std::optional<BlobBytes> bytes = blob->bytes();
            if (!bytes)
                return false;
            out.insert(out.end(), bytes->view().begin(), bytes->view().end());
            return true;
        }
    WriteNum(out, field.valueVariant(), width);
    return true;
}

// Bytes the text of a blob shows before its "...".
constexpr size_t kShownBlobBytes = 6;

std::string FieldDataBlob::toString() const
{
    // Six bytes at most are fetched, so printing a large pool part does not read all of it. A
    // failed read still yields a text with the size.
    const std::optional<BlobBytes> shown = firstBytes(kShownBlobBytes);
    if (!shown)
        return txt::format("{} bytes of data (unreadable)", byteSize());
    return txt::format("{} bytes of data ({})", byteSize(), HexBytes(*shown, kShownBlobBytes, " "));
}

uint32_t FieldDataBlob::byteSize() const
{
    // While the blob holds its own bytes the array decides the size, so changes made through
    // value() count. In the other states the array is empty and the reserved size stands in.
    return held_ == Held::Value ? ClampedLength(value().size()) : reservedSize_;
}

void FieldDataBlob::setReservedSize(uint32_t size)
{
    reservedSize_ = CappedSize(size, kMaxReservedSize, "FieldDataBlob::setReservedSize()");
    held_ = Held::Value;
    value().assign(reservedSize_, 0);
}

void FieldDataBlob::reserveForRead(uint32_t size)
{
    reservedSize_ = CappedSize(size, kMaxReservedSize, "FieldDataBlob::setReservedSize()");
    // No memory is taken for the size yet, unlike in setReservedSize, which allocates the zeros at
    // once.
    held_ = Held::Zeros;
    // Swapping with a temporary releases the old memory, where clear() would keep the capacity.
    ByteArray().swap(value());
}

void FieldDataBlob::shrinkReservedSize(uint32_t size)
{
    // The size can only go down here. Views, zeros and pool parts need just the smaller number,
    // while own bytes are cut as well.
    if (size >= reservedSize_)
        return;
    reservedSize_ = size;
    if (held_ == Held::Value && value().size() > size)
        value().resize(size);
}

void FieldDataBlob::holdView(ByteView bytes)
{
    // The view may shorten the reserved size but not lengthen it: 10 reserved and 6 viewed give 6,
    // while 4 reserved and 6 viewed give 4. The bytes stay with their owner, which must keep them
    // alive, and must not be this field's own value, which is released below.
    reservedSize_ = static_cast<uint32_t>(std::min<size_t>(reservedSize_, bytes.size()));
    held_ = Held::View;
    view_ = bytes.data();
    ByteArray().swap(value());
}

void FieldDataBlob::holdPoolPart(const PoolBytes& pool, uint64_t offset, const std::string& owner)
{
    // Nothing is read yet, and the size stays the reserved one, so that must be set beforehand.
    // Pool and owner are kept by address and must outlive this state.
    held_ = Held::PoolPart;
    pool_ = &pool;
    poolOffset_ = offset;
    owner_ = &owner;
    ByteArray().swap(value());
}

void FieldDataBlob::assign(ByteArray bytes)
{
    held_ = Held::Value;
    value() = std::move(bytes);
    reservedSize_ = ClampedLength(value().size());
}

std::optional<BlobBytes> FieldDataBlob::bytes() const
{
    return firstBytes(byteSize());
}

std::optional<BlobBytes> FieldDataBlob::firstBytes(size_t count) const
{
    // Cutting the count to the size first keeps the view and the pool read below within the blob's
    // range.
    count = std::min<size_t>(count, byteSize());
    switch (held_) {
    case Held::Value:
        return BlobBytes(ByteView(value()).first(count));
    case Held::View:
        return BlobBytes(ByteView(view_, count));
    case Held::Zeros:
        // make_unique clears the new array, which supplies the zeros. The pool copy below skips
        // that clearing, since the read is to fill it.
        return BlobBytes(std::make_unique<uint8_t[]>(count), count);
    case Held::PoolPart:
        break;
    }
    auto copy = std::make_unique_for_overwrite<uint8_t[]>(count);
    // On failure the copy is dropped and the caller gets no bytes at all, so a partly filled array
    // cannot be taken for data.
    if (!pool_->readAgain(poolOffset_, std::span<uint8_t>(copy.get(), count))) {
        ReportError("The data of instance " + Quote(*owner_) + " can no longer be read: " + Quote(pool_->path())
                    + " has changed since it was loaded.");
        return std::nullopt;
    }
    return BlobBytes(std::move(copy), count);
}

FieldPadding::FieldPadding(FieldName name, int32_t order, Visibility visibility, Export exported, ByteArray value,
                           ByteArray defaultValue, uint32_t fixedSize)
    : FieldT(std::move(name), order, visibility, exported, std::move(value), std::move(defaultValue)),
      fixedSize_(CappedSize(fixedSize, kMaxFixedSize, "FieldPadding::FieldPadding(..., int order)"))
{
    this->value().resize(fixedSize_, 0);
}

FieldPadding::FieldPadding(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported,
                           ByteArray value, ByteArray defaultValue, uint32_t fixedSize)
    : FieldT(std::move(name), orders, visibility, exported, std::move(value), std::move(defaultValue)),
      fixedSize_(CappedSize(fixedSize, kMaxFixedSize, "FieldPadding::FieldPadding(..., array<> orders)"))
{
    this->value().resize(fixedSize_, 0);
}

// At most ten bytes are shown, with no separators: two zero bytes read "0x0000", and from ten
// bytes on the text ends in dots.
std::string FieldPadding::toString() const { return "0x" + HexBytes(value(), 10, ""); }

void FieldPadding::setFixedSize(uint32_t size)
{
    fixedSize_ = CappedSize(size, kMaxFixedSize, "FieldPadding::setFixedSize()");
    // The old content is discarded and replaced by zeros, whereas the constructors keep whatever
    // fits.
    value().assign(fixedSize_, 0);
}
