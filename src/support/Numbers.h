// Little-endian numbers of game data and the value type every field carries.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

using ByteView = std::span<const uint8_t>;
using ByteArray = std::vector<uint8_t>;

// The alternative's index decides how a value is read and written; a field's value
// never changes its alternative.
using FieldValue = std::variant<uint8_t, int16_t, uint16_t, int32_t, uint32_t, uint64_t, float,
                                std::string, ByteView, ByteArray>;

// The N bytes (1, 2, 4 or 8) as one little-endian integer.
uint64_t BytesToNum(ByteView bytes);
