// Fields that hold one number: plain integers and floats, booleans, checksums, offsets and
// byte sizes.
#pragma once

#include "model/FieldT.h"

class FieldU8 : public FieldT<uint8_t> {
public:
    using FieldT::FieldT;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Number; }
};

class FieldS16 : public FieldT<int16_t> {
public:
    using FieldT::FieldT;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Number; }
};

class FieldU16 : public FieldT<uint16_t> {
public:
    using FieldT::FieldT;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Number; }
};

class FieldS32 : public FieldT<int32_t> {
public:
    using FieldT::FieldT;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Number; }
};

class FieldU32 : public FieldT<uint32_t> {
public:
    using FieldT::FieldT;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Number; }
};

class FieldF32 : public FieldT<float> {
public:
    using FieldT::FieldT;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Number; }
};

// 0 is false and 1 true; any other byte stays as read and shows as such.
class FieldBool : public FieldT<uint8_t> {
public:
    using FieldT::FieldT;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Bool; }
    bool matchesFilter(std::string_view filter) const override;
};

class FieldChecksum : public FieldT<uint64_t> {
public:
    using FieldT::FieldT;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Checksum; }
};

// A byte offset into other data. A set offset is exported as its default, since the offsets of
// the written file are not those that were read.
class FieldOffset : public FieldT<uint32_t> {
public:
    using FieldT::FieldT;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Offset; }
    bool useDefaultOnExport() const override { return value() != 0; }
};

// A count of bytes, shown scaled to units; filters compare the plain count.
class FieldSize16 : public FieldT<uint16_t> {
public:
    using FieldT::FieldT;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Number; }
    bool matchesFilter(std::string_view filter) const override;
};

class FieldSize32 : public FieldT<uint32_t> {
public:
    using FieldT::FieldT;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Number; }
    bool matchesFilter(std::string_view filter) const override;
};
