// Fields that hold text or runs of bytes: strings, views of bytes owned elsewhere, owned data
// blobs and padding.
#pragma once

#include "model/FieldT.h"
#include "support/PoolBytes.h"

#include <cstdint>
#include <memory>
#include <optional>

// Text without its terminating zero; with a fixed length it fills exactly that many bytes. The
// one class of the text kind.
class FieldString final : public FieldT<std::string> {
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

// The bytes of a data blob for one use: a view of bytes that stay where they are, or a copy read
// for the use, which it owns.
class BlobBytes {
public:
    explicit BlobBytes(ByteView view) : view_(view) {}
    BlobBytes(std::unique_ptr<uint8_t[]> copy, size_t size) : copy_(std::move(copy)), view_(copy_.get(), size) {}

    ByteView view() const { return view_; }
    operator ByteView() const { return view_; }
    size_t size() const { return view_.size(); }
    bool empty() const { return view_.empty(); }

private:
    std::unique_ptr<uint8_t[]> copy_;
    ByteView view_;
};

// Raw bytes a record holds as one run; the reserved size is what readers read for it. The blob
// owns its bytes (the value), or holds them without a copy: as a view of bytes that outlive it
// (the bytes of its own file), or as a part of a companion pool whose file stays open and is
// read again where the bytes are used. A blob sized for a read holds that many zero bytes
// without making them until the read gives it its bytes.
class FieldDataBlob final : public FieldT<ByteArray> {
public:
    static constexpr uint32_t kMaxReservedSize = 10000000;

    FieldDataBlob(FieldName name, int32_t order, Visibility visible, Export exported, ByteArray value,
                  ByteArray defaultValue, uint32_t reservedSize);
    FieldDataBlob(FieldName name, const FieldOrders& orders, Visibility visible, Export exported, ByteArray value,
                  ByteArray defaultValue, uint32_t reservedSize);

    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Data; }
    uint32_t byteSize() const override;
    uint32_t variableDataLength() const override { return byteSize(); }
    uint32_t readSize() const override { return reservedSize_; }
    FieldDataBlob* asDataBlob() override { return this; }

    // Makes the value that many zero bytes (capped, with a warning).
    void setReservedSize(uint32_t size);
    // The same size and cap, for a read that follows: until then the blob holds that many zero
    // bytes, none of them made.
    void reserveForRead(uint32_t size);
    // Cuts the reserved size and the value down to the size; a larger size changes nothing.
    void shrinkReservedSize(uint32_t size);
    uint32_t reservedSize() const { return reservedSize_; }

    // The blob's bytes become the reserved size of bytes from the start of the view, which
    // outlive the blob; none are copied.
    void holdView(ByteView bytes);
    // The blob's bytes become the reserved size of bytes at the offset of the pool's file, read
    // where they are used; owner names the instance in the message of a read that fails.
    void holdPoolPart(const PoolBytes& pool, uint64_t offset, const std::string& owner);
    // The blob owns the bytes, and its reserved size becomes their count.
    void assign(ByteArray bytes);
    // Whether the bytes are read from a file where they are used.
    bool isInFile() const { return held_ == Held::PoolPart; }

    // The bytes for one use: a view where they are in memory, else read from the file. None,
    // after an error naming the instance and the file, when the file can no longer give them.
    std::optional<BlobBytes> bytes() const;

private:
    enum class Held : uint8_t { Value, Zeros, View, PoolPart };
    // The first count bytes (at most the blob's) for the text; none when they cannot be read.
    std::optional<BlobBytes> firstBytes(size_t count) const;

    uint32_t reservedSize_;
    Held held_ = Held::Value;
    const uint8_t* view_ = nullptr;
    const PoolBytes* pool_ = nullptr;
    uint64_t poolOffset_ = 0;
    const std::string* owner_ = nullptr;
};

// Appends the field's value as a record holds it, width bytes wide where given: a data blob's
// bytes from wherever it holds them, any other value through WriteNum. False when a blob's
// bytes can no longer be read (after the blob's error).
bool WriteFieldValue(ByteArray& out, const Field& field, std::optional<uint32_t> width = std::nullopt);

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
