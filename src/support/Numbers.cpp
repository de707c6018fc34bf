#include "support/Numbers.h"

#include "support/Messages.h"

#include <bit>
#include <cstring>

uint64_t BytesToNum(ByteView bytes)
{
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
    auto taken = TakeBytes(bytes, offset, sizeof(T));
    if (!taken)
        return false;
    result = static_cast<T>(BytesToNum(*taken));
    return true;
}

bool ReadText(std::string& text, ByteView bytes, std::optional<uint64_t> offset)
{
    uint64_t start = offset.value_or(0);
    if (start > bytes.size()) {
        ReportOutOfBounds();
        return false;
    }
    ByteView rest = bytes.subspan(static_cast<size_t>(start));
    const void* zero = rest.empty() ? nullptr : std::memchr(rest.data(), 0, rest.size());
    size_t length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - rest.data())
                         : rest.size();
    text.assign(reinterpret_cast<const char*>(rest.data()), length);
    return true;
}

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
    auto bits = static_cast<uint64_t>(number);
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return true;
}

} // namespace

bool ReadNum(uint16_t& result, ByteView bytes, std::optional<uint64_t> offset)
{
    return ReadInteger(result, bytes, offset);
}

bool ReadNum(uint32_t& result, ByteView bytes, std::optional<uint64_t> offset)
{
    return ReadInteger(result, bytes, offset);
}

bool ReadNum(FieldValue& value, ByteView bytes, std::optional<uint64_t> offset, uint64_t size)
{
    switch (value.index()) {
    case 0: return ReadInteger(std::get<uint8_t>(value), bytes, offset);
    case 1: return ReadInteger(std::get<int16_t>(value), bytes, offset);
    case 2: return ReadInteger(std::get<uint16_t>(value), bytes, offset);
    case 3: return ReadInteger(std::get<int32_t>(value), bytes, offset);
    case 4: return ReadInteger(std::get<uint32_t>(value), bytes, offset);
    case 5: return ReadInteger(std::get<uint64_t>(value), bytes, offset);
    case 6: {
        uint32_t bits = 0;
        if (!ReadInteger(bits, bytes, offset))
            return false;
        std::get<float>(value) = std::bit_cast<float>(bits);
        return true;
    }
    case 7: return ReadText(std::get<std::string>(value), bytes, offset);
    case 9: return ReadOwnedBytes(std::get<ByteArray>(value), bytes, offset, size);
    default: return false; // a byte view, or a value that holds nothing
    }
}

bool WriteNum(ByteArray& out, uint8_t number) { return AppendLittleEndian(out, number); }
bool WriteNum(ByteArray& out, int16_t number) { return AppendLittleEndian(out, static_cast<uint16_t>(number)); }
bool WriteNum(ByteArray& out, uint16_t number) { return AppendLittleEndian(out, number); }
bool WriteNum(ByteArray& out, int32_t number) { return AppendLittleEndian(out, static_cast<uint32_t>(number)); }
bool WriteNum(ByteArray& out, uint32_t number) { return AppendLittleEndian(out, number); }
bool WriteNum(ByteArray& out, float number) { return AppendLittleEndian(out, std::bit_cast<uint32_t>(number)); }
bool WriteNum(ByteArray& out, uint64_t number) { return AppendLittleEndian(out, number); }

bool WriteNum(ByteArray& out, const FieldValue& value, std::optional<uint32_t> width)
{
    switch (value.index()) {
    case 0: return WriteNum(out, std::get<uint8_t>(value));
    case 1: return WriteNum(out, std::get<int16_t>(value));
    case 2: return WriteNum(out, std::get<uint16_t>(value));
    case 3: return WriteNum(out, std::get<int32_t>(value));
    case 4: return WriteNum(out, std::get<uint32_t>(value));
    case 5: return WriteNum(out, std::get<uint64_t>(value));
    case 6: return WriteNum(out, std::get<float>(value));
    case 7: return WritePaddedString(out, std::get<std::string>(value), width);
    case 8: {
        ByteView view = std::get<ByteView>(value);
        out.insert(out.end(), view.begin(), view.end());
        return true;
    }
    case 9: {
        const ByteArray& array = std::get<ByteArray>(value);
        out.insert(out.end(), array.begin(), array.end());
        return true;
    }
    default: return false;
    }
}

bool WritePaddedString(ByteArray& out, std::string_view text, std::optional<uint32_t> width)
{
    if (!width) {
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
        return true;
    }
    std::string_view kept = text.substr(0, *width);
    out.insert(out.end(), kept.begin(), kept.end());
    out.insert(out.end(), *width - kept.size(), uint8_t{0});
    return true;
}
