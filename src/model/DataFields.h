// Fields that hold text or runs of bytes: strings, views of bytes owned elsewhere, owned data
// blobs and padding.
#pragma once

#include "model/FieldT.h"

// Text without its terminating zero; with a fixed length it fills exactly that many bytes.
class FieldString : public FieldT<std::string> {
public:
    FieldString(FieldName name, int32_t order, Visibility visibility, Export exported, std::string value,
                std::string defaultValue, uint32_t fixedLength);
    FieldString(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported, std::string value,
                std::string defaultValue, uint32_t fixedLength);

    std::string toString() const override { return value(); }
    FieldKind kind() const override { return FieldKind::String; }
    uint32_t byteSize() const override;

    void setFixedLength(uint32_t length) { fixedLength_ = length; }
    uint32_t fixedLength() const { return fixedLength_; }

private:
    uint32_t fixedLength_;
};

// A view of bytes that someone else owns and keeps alive as long as the field.
class FieldDataSpan : public FieldT<ByteView> {
public:
    using FieldT::FieldT;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Data; }
    uint32_t byteSize() const override;
};

// Raw bytes a record holds as one run; the reserved size is what readers read for it.
class FieldDataBlob : public FieldT<ByteArray> {
public:
    static constexpr uint32_t kMaxReservedSize = 10000000;

    FieldDataBlob(FieldName name, int32_t order, Visibility visibility, Export exported, ByteArray value,
                  ByteArray defaultValue, uint32_t reservedSize);
    FieldDataBlob(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported, ByteArray value,
                  ByteArray defaultValue, uint32_t reservedSize);

    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Data; }
    uint32_t byteSize() const override;
    uint32_t variableDataLength() const override { return byteSize(); }
    uint32_t readSize() const override { return reservedSize_; }

    // Makes the value that many zero bytes (capped, with a warning).
    void setReservedSize(uint32_t size);
    // Cuts the reserved size and the value down to the size; a larger size changes nothing.
    void shrinkReservedSize(uint32_t size);
    uint32_t reservedSize() const { return reservedSize_; }

private:
    uint32_t reservedSize_;
};

// Bytes that fill space in a record: zero bytes, or what was read there.
class FieldPadding : public FieldT<ByteArray> {
public:
    static constexpr uint32_t kMaxFixedSize = 1000;

    FieldPadding(FieldName name, int32_t order, Visibility visibility, Export exported, ByteArray value,
                 ByteArray defaultValue, uint32_t fixedSize);
    FieldPadding(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported, ByteArray value,
                 ByteArray defaultValue, uint32_t fixedSize);

    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Data; }
    uint32_t byteSize() const override { return fixedSize_; }
    uint32_t readSize() const override { return fixedSize_; }

    // Makes the value that many zero bytes (capped, with a warning).
    void setFixedSize(uint32_t size);
    uint32_t fixedSize() const { return fixedSize_; }

private:
    uint32_t fixedSize_;
};
