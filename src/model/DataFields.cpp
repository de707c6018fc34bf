#include "model/DataFields.h"

#include "support/Format.h"
#include "support/Messages.h"

#include <algorithm>
#include <limits>

namespace {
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
std::string HexBytes(const ByteArray& bytes, size_t shown, std::string_view separator)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        text += txt::format("{:02X}", bytes[i]);
        text += separator;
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
    return fixedLength_ != 0 ? fixedLength_ : ClampedLength(value().size());
}

std::string FieldDataSpan::toString() const { return txt::format("{} bytes of data", byteSize()); }
uint32_t FieldDataSpan::byteSize() const { return ClampedLength(value().size()); }

FieldDataBlob::FieldDataBlob(FieldName name, int32_t order, Visibility visibility, Export exported, ByteArray value,
                             ByteArray defaultValue, uint32_t reservedSize)
    : FieldT(std::move(name), order, visibility, exported, std::move(value), std::move(defaultValue)),
      reservedSize_(CappedSize(reservedSize, kMaxReservedSize, "FieldDataBlob::FieldDataBlob(..., int order)"))
{
    this->value().resize(reservedSize_, 0);
}

FieldDataBlob::FieldDataBlob(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported,
                             ByteArray value, ByteArray defaultValue, uint32_t reservedSize)
    : FieldT(std::move(name), orders, visibility, exported, std::move(value), std::move(defaultValue)),
      reservedSize_(CappedSize(reservedSize, kMaxReservedSize, "FieldDataBlob::FieldDataBlob(..., array<> orders)"))
{
    this->value().resize(reservedSize_, 0);
}

std::string FieldDataBlob::toString() const
{
    return txt::format("{} bytes of data ({})", byteSize(), HexBytes(value(), 6, " "));
}

uint32_t FieldDataBlob::byteSize() const { return ClampedLength(value().size()); }

void FieldDataBlob::setReservedSize(uint32_t size)
{
    reservedSize_ = CappedSize(size, kMaxReservedSize, "FieldDataBlob::setReservedSize()");
    value().assign(reservedSize_, 0);
}

void FieldDataBlob::shrinkReservedSize(uint32_t size)
{
    if (size >= reservedSize_)
        return;
    reservedSize_ = size;
    if (value().size() > size)
        value().resize(size);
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

std::string FieldPadding::toString() const { return "0x" + HexBytes(value(), 10, ""); }

void FieldPadding::setFixedSize(uint32_t size)
{
    fixedSize_ = CappedSize(size, kMaxFixedSize, "FieldPadding::setFixedSize()");
    value().assign(fixedSize_, 0);
}
