/*
 * Reads one value from a FileHandle into whichever alternative the caller's variant already holds.
 * The held type picks the branch at compile time, and that branch decides how many bytes to ask
 * getSpan for. The FieldValue overload wraps its variant as a FieldValueRef and hands over to the
 * other one.
 */
#include "support/ReadNumFromFile.h"

#include <bit>
#include <string>
#include <type_traits>
#include <variant>

bool ReadNumFromFile(FieldValueRef value, FileHandle& file, std::optional<uint64_t> offset,
                     std::optional<uint64_t> size)
{
    using Form = FileHandle::SpanForm;
    return std::visit(
        [&](auto* pointer) -> bool {
            using T = std::remove_pointer_t<decltype(pointer)>;
            if (pointer == nullptr)
                return false;
            T& held = *pointer;
            if constexpr (std::is_arithmetic_v<T>) {
                const auto bytes = file.getSpan(Form::FixedCount, sizeof(T), offset);
                // A short span is refused before held is touched, and first() below needs at least
                // sizeof(T) bytes.
                if (!bytes || bytes->size() < sizeof(T))
                    return false;
                const uint64_t number = BytesToNum(bytes->first(sizeof(T)));
                // The number is the float's bit pattern, so 0x3F800000 must become 1.0; a plain
                // conversion would give 1065353216.0.
                if constexpr (std::is_same_v<T, float>)
                    held = std::bit_cast<float>(static_cast<uint32_t>(number));
                else
                    held = static_cast<T>(number);
                return true;
            } else if constexpr (std::is_same_v<T, std::string>) {
                const auto bytes = file.getSpan(Form::UpToNul, std::nullopt, offset);
                held.assign(bytes->begin(), bytes->end());
                return true;
            } else if constexpr (std::is_same_v<T, ByteArray>) {
                if (!size || *size == 0)
                    return false;
                const auto bytes = file.getSpan(Form::FixedCount, size, offset);
                if (!bytes || bytes->size() != *size)
                    return false;
                held.assign(bytes->begin(), bytes->end());
                return true;
            } else {
                return false; // a byte view points into memory owned elsewhere
            }
        },
        value);
}

bool ReadNumFromFile(FieldValue& value, FileHandle& file, std::optional<uint64_t> offset,
                     std::optional<uint64_t> size)
{
    // A variant left valueless by an exception has no alternative to read into, so it is refused
    // before RefTo sees it.
    return !value.valueless_by_exception() && ReadNumFromFile(RefTo(value), file, offset, size);
}
