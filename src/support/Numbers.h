// Little-endian numbers of game data and the value type every field carries: reading them
// from a byte view and appending them to a growing byte array.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using ByteView = std::span<const uint8_t>;
using ByteArray = std::vector<uint8_t>;

// The alternative's index decides how a value is read and written; a field's value
// never changes its alternative.
using FieldValue = std::variant<uint8_t, int16_t, uint16_t, int32_t, uint32_t, uint64_t, float,
                                std::string, ByteView, ByteArray>;

// A value reached where it is stored: a pointer to an object of one of FieldValue's alternatives,
// with the same index. A field keeps its value and default as the one type its class fixes and
// hands out these references, which makes a field a fraction of the size of two FieldValues.
using FieldValueRef = std::variant<uint8_t*, int16_t*, uint16_t*, int32_t*, uint32_t*, uint64_t*, float*,
                                   std::string*, ByteView*, ByteArray*>;
using FieldValueConstRef = std::variant<const uint8_t*, const int16_t*, const uint16_t*, const int32_t*,
                                        const uint32_t*, const uint64_t*, const float*, const std::string*,
                                        const ByteView*, const ByteArray*>;

// The reference to what a FieldValue holds (a valueless one refers to nothing: index 0, null).
FieldValueRef RefTo(FieldValue& value);
FieldValueConstRef RefTo(const FieldValue& value);
FieldValueConstRef AsConst(FieldValueRef value);

// The N bytes (1, 2, 4 or 8) as one little-endian integer.
uint64_t BytesToNum(ByteView bytes);

// Reads 2 or 4 bytes at the offset, or at the start of the view when none is given. A short
// view is reported on standard error and leaves the result unchanged.
bool ReadNum(uint16_t& result, ByteView bytes, std::optional<uint64_t> offset = std::nullopt);
bool ReadNum(uint32_t& result, ByteView bytes, std::optional<uint64_t> offset = std::nullopt);

// Reads one number of the result's type at the offset: the read of every field whose value is a
// number, without the detour through FieldValueRef. Defined for the number alternatives of
// FieldValue; a short view is reported and leaves the result unchanged.
template <typename T>
bool ReadNumberAt(T& result, ByteView bytes, uint64_t offset);

// Reads one value of the alternative the value holds; the alternative never changes. A text
// runs to the first zero byte or the end of the view; owned bytes need a size (0 = none);
// a byte view cannot be read. On false the value keeps its previous content.
bool ReadNum(FieldValueRef value, ByteView bytes, std::optional<uint64_t> offset = std::nullopt,
             uint64_t size = 0);
bool ReadNum(FieldValue& value, ByteView bytes, std::optional<uint64_t> offset = std::nullopt,
             uint64_t size = 0);

// Append the number's bytes, least significant first (a float as its bit pattern).
bool WriteNum(ByteArray& out, uint8_t number);
bool WriteNum(ByteArray& out, int16_t number);
bool WriteNum(ByteArray& out, uint16_t number);
bool WriteNum(ByteArray& out, int32_t number);
bool WriteNum(ByteArray& out, uint32_t number);
bool WriteNum(ByteArray& out, float number);
bool WriteNum(ByteArray& out, uint64_t number);

// Appends the value in stored form; the width is used by a text alone.
bool WriteNum(ByteArray& out, FieldValueConstRef value, std::optional<uint32_t> width = std::nullopt);
bool WriteNum(ByteArray& out, FieldValueRef value, std::optional<uint32_t> width = std::nullopt);
bool WriteNum(ByteArray& out, const FieldValue& value, std::optional<uint32_t> width = std::nullopt);

// Without a width: the text and one zero byte. With a width: exactly that many bytes, the text
// cut at the width or followed by zero bytes up to it.
bool WritePaddedString(ByteArray& out, std::string_view text,
                       std::optional<uint32_t> width = std::nullopt);
