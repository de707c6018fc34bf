/*
 * Turns little-endian bytes into numbers, texts and byte arrays, and appends such values to a byte
 * array. Reads of integers and floats meet in ReadInteger, which checks the bounds before it loads
 * anything, and number writes meet in AppendLittleEndian. Values whose type is known only at run
 * time come in as a FieldValue or a reference to one; std::visit then picks the reader or writer
 * that belongs to the alternative held. The functions keep no state, and a failed read leaves its
 * target as it was.
 */
#include "support/Numbers.h"

#include "support/Messages.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace {

// The N bytes at `at`, least significant first, with the width known when compiled.
template <typename T>
T LittleEndianAt(const uint8_t* at)
{
    using Unsigned = std::make_unsigned_t<T>;
    // The bytes are gathered in the unsigned type, so no shift touches a sign bit; the cast at the
    // end gives a signed T its negative values.
    Unsigned value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // One load where the machine's own order is the data's.
        std::memcpy(&value, at, sizeof value);
    } else {
        // Starts at the last byte, the most significant one: for a 16-bit value stored as 34 12,
        // value is first 0x12 and then 0x1234.
        for (size_t i = sizeof(T); i-- > 0;)
            value = static_cast<Unsigned>(value << 8 | at[i]);
    }
    return static_cast<T>(value);
}

} // namespace

uint64_t BytesToNum(ByteView bytes)
{
    // The widths of numbers, each at once; any other as a run of bytes.
    switch (bytes.size()) {
    case 2: return LittleEndianAt<uint16_t>(bytes.data());
    case 4: return LittleEndianAt<uint32_t>(bytes.data());
    case 8: return LittleEndianAt<uint64_t>(bytes.data());
    default: break;
    }
    // Handles odd widths: the bytes 01 02 03 give 0x030201, and an empty view gives 0. Beyond
    // eight bytes the shifts push out the high ones, so the first eight bytes decide the result.
    uint64_t result = 0;
    for (size_t i = bytes.size(); i-- > 0;)
        result = (result << 8) | bytes[i];
    return result;
}

namespace {

void ReportOutOfBounds() { ReportError("ReadNum (span type) had an out of bounds error."); }

// The N bytes the reader asks for, or nothing (reported) when the view is too short.
std::optional<ByteView> TakeBytes(ByteView bytes, std::optional<uint64_t> offset, uint64_t count)
{
    if (offset) {
        // The count is compared with what is left after the offset, because adding offset and
        // count could wrap around for a huge offset. The first test keeps the subtraction from
        // going below zero.
        if (bytes.size() < *offset || bytes.size() - *offset < count) {
            ReportOutOfBounds();
            return std::nullopt;
        }
        return bytes.subspan(static_cast<size_t>(*offset), static_cast<size_t>(count));
    }
    if (bytes.size() < count) {
        ReportError("ReadNum (span type) was passed less data than the type it's supposed to read.");
        return std::nullopt;
    }
    return bytes.first(static_cast<size_t>(count));
}


template <typename T>
bool ReadInteger(T& result, ByteView bytes, std::optional<uint64_t> offset)
{
    // The size test must come first, since the subtraction after it would wrap on a view shorter
    // than T. With 10 bytes and a 4-byte T, the last start accepted is 6.
    const uint64_t start = offset.value_or(0);
    // The usual read, inside the view, takes no detour.
    if (bytes.size() >= sizeof(T) && start <= bytes.size() - sizeof(T)) {
        result = LittleEndianAt<T>(bytes.data() + start);
        return true;
    }
    // TakeBytes chooses the message: one for an offset out of bounds, another for a view that is
    // too short when no offset was given.
    auto taken = TakeBytes(bytes, offset, sizeof(T));
    if (!taken)
        return false;
    result = static_cast<T>(BytesToNum(*taken));
    return true;
}

// Reads a text up to its first zero byte, which is not kept. An offset exactly at the end is
// accepted and gives an empty text; one beyond it is reported and leaves the text alone.
bool ReadText(std::string& text, ByteView bytes, std::optional<uint64_t> offset)
{
    uint64_t start = offset.value_or(0);
    if (start > bytes.size()) {
        ReportOutOfBounds();
        return false;
    }
    ByteView rest = bytes.subspan(static_cast<size_t>(start));
    // memchr must not be given the null pointer that an empty view may hold, so an empty rest
    // counts as having no zero byte.
    const void* zero = rest.empty() ? nullptr : std::memchr(rest.data(), 0, rest.size());
    size_t length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - rest.data())
                         : rest.size();
    text.assign(reinterpret_cast<const char*>(rest.data()), length);
    return true;
}

// Copies exactly the given number of bytes, replacing the array's content. Unlike the other
// readers it fails without a report, both for size 0 and for a range that leaves the view.
bool ReadOwnedBytes(ByteArray& array, ByteView bytes, std::optional<uint64_t> offset, uint64_t size)
{
    uint64_t start = offset.value_or(0);
    if (size == 0 || bytes.size() < start || bytes.size() - start < size)
        return false;
    ByteView taken = bytes.subspan(static_cast<size_t>(start), static_cast<size_t>(size));
    array.assign(taken.begin(), taken.end());
    return true;
}

template <typename T>
bool AppendLittleEndian(ByteArray& out, T number)
{
    // Widening may copy the sign into the upper bytes, but the loop writes only the low sizeof(T)
    // bytes: the 16-bit value 0xFFFE is appended as FE FF.
    auto bits = static_cast<uint64_t>(number);
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return true;
}

} // namespace

template <typename T>
bool ReadNumberAt(T& result, ByteView bytes, uint64_t offset)
{
    // A float is read as the 32-bit integer with the same bits, so the byte order is settled
    // before the bits become a float; result is assigned only after the read succeeded.
    if constexpr (std::is_same_v<T, float>) {
        uint32_t bits = 0;
        if (!ReadInteger(bits, bytes, offset))
            return false;
        result = std::bit_cast<float>(bits);
        return true;
    } else {
        return ReadInteger(result, bytes, offset);
    }
}

// The template's body is visible in this source alone, so each type that callers use has to be
// instantiated here; another type would compile for them and then fail to link.
template bool ReadNumberAt(uint8_t&, ByteView, uint64_t);
template bool ReadNumberAt(int16_t&, ByteView, uint64_t);
template bool ReadNumberAt(uint16_t&, ByteView, uint64_t);
template bool ReadNumberAt(int32_t&, ByteView, uint64_t);
template bool ReadNumberAt(uint32_t&, ByteView, uint64_t);
template bool ReadNumberAt(uint64_t&, ByteView, uint64_t);
template bool ReadNumberAt(float&, ByteView, uint64_t);

bool ReadNum(uint16_t& result, ByteView bytes, std::optional<uint64_t> offset)
{
    return ReadInteger(result, bytes, offset);
}

bool ReadNum(uint32_t& result, ByteView bytes, std::optional<uint64_t> offset)
{
    return ReadInteger(result, bytes, offset);
}

namespace {

// The reference to alternative I of a variant of values, or a null reference of the same shape.
template <typename Ref, size_t I = 0, typename Value>
Ref RefToAlternative(Value& value)
{
    // The recursion is unrolled when compiled, one step for each alternative. Running past the
    // last one means that no index matched, as for a valueless variant, and gives the first
    // pointer type holding null.
    if constexpr (I == std::variant_size_v<Ref>) {
        return Ref{};
    } else {
        if (value.index() == I)
            return Ref(std::in_place_index<I>, &std::get<I>(value));
        return RefToAlternative<Ref, I + 1>(value);
    }
}

} // namespace

FieldValueRef RefTo(FieldValue& value)
{
    return RefToAlternative<FieldValueRef>(value);
}

FieldValueConstRef RefTo(const FieldValue& value)
{
    return RefToAlternative<FieldValueConstRef>(value);
}

// Each pointer type has exactly one const counterpart in FieldValueConstRef, so building it from
// the pointer keeps the index, and a null pointer stays null.
FieldValueConstRef AsConst(FieldValueRef value)
{
    return std::visit([](const auto* held) { return FieldValueConstRef(held); }, value);
}

// The type of the pointer held selects the reader at compile time, and only the byte array uses
// size. A null pointer is refused before anything is read.
bool ReadNum(FieldValueRef value, ByteView bytes, std::optional<uint64_t> offset, uint64_t size)
{
    return std::visit(
        [&](auto* held) -> bool {
            using T = std::remove_pointer_t<decltype(held)>;
            if (held == nullptr)
                return false;
            if constexpr (std::is_same_v<T, float>) {
                uint32_t bits = 0;
                if (!ReadInteger(bits, bytes, offset))
                    return false;
                *held = std::bit_cast<float>(bits);
                return true;
            } else if constexpr (std::is_arithmetic_v<T>) {
                return ReadInteger(*held, bytes, offset);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return ReadText(*held, bytes, offset);
            } else if constexpr (std::is_same_v<T, ByteArray>) {
                return ReadOwnedBytes(*held, bytes, offset, size);
            } else {
                return false; // a byte view points into memory owned elsewhere
            }
        },
        value);
}

bool ReadNum(FieldValue& value, ByteView bytes, std::optional<uint64_t> offset, uint64_t size)
{
    // A valueless variant is turned away first; its reference would otherwise look like a null
    // pointer to uint8_t.
    return !value.valueless_by_exception() && ReadNum(RefTo(value), bytes, offset, size);
}

bool WriteNum(ByteArray& out, uint8_t number) { return AppendLittleEndian(out, number); }
bool WriteNum(ByteArray& out, int16_t number) { return AppendLittleEndian(out, static_cast<uint16_t>(number)); }
bool WriteNum(ByteArray& out, uint16_t number) { return AppendLittleEndian(out, number); }
bool WriteNum(ByteArray& out, int32_t number) { return AppendLittleEndian(out, static_cast<uint32_t>(number)); }
bool WriteNum(ByteArray& out, uint32_t number) { return AppendLittleEndian(out, number); }
bool WriteNum(ByteArray& out, float number) { return AppendLittleEndian(out, std::bit_cast<uint32_t>(number)); }
bool WriteNum(ByteArray& out, uint64_t number) { return AppendLittleEndian(out, number); }

// Numbers go to the overload of their own type, texts to WritePaddedString. Byte views and byte
// arrays are appended as they are, with no length or terminator, so a reader has to know their
// size from elsewhere.
bool WriteNum(ByteArray& out, FieldValueConstRef value, std::optional<uint32_t> width)
{
    return std::visit(
        [&](const auto* held) -> bool {
            using T = std::remove_cv_t<std::remove_pointer_t<decltype(held)>>;
            if (held == nullptr)
                return false;
            if constexpr (std::is_arithmetic_v<T>) {
                return WriteNum(out, *held);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return WritePaddedString(out, *held, width);
            } else {
                out.insert(out.end(), held->begin(), held->end());
                return true;
            }
        },
        value);
}

bool WriteNum(ByteArray& out, FieldValueRef value, std::optional<uint32_t> width)
{
    return WriteNum(out, AsConst(value), width);
}

bool WriteNum(ByteArray& out, const FieldValue& value, std::optional<uint32_t> width)
{
    return !value.valueless_by_exception() && WriteNum(out, RefTo(value), width);
}

bool WritePaddedString(ByteArray& out, std::string_view text, std::optional<uint32_t> width)
{
    if (!width) {
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
        return true;
    }
    // With a width of 4, "ab" becomes 61 62 00 00, while "abcdef" becomes "abcd" with no zero byte
    // after it. A width of 0 appends nothing.
    std::string_view kept = text.substr(0, *width);
    out.insert(out.end(), kept.begin(), kept.end());
    out.insert(out.end(), *width - kept.size(), uint8_t{0});
    return true;
}
