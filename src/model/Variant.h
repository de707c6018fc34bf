// The five variants of the game data, numbered as a file's formatVersion, and the total
// checksum in the file header that tells each one apart.
#pragma once

#include <array>
#include <cstdint>

// Every per-variant array has five entries in this order.
enum Variant : int32_t {
    kWinA6 = 0,
    kPC10 = 1,
    kMacB4 = 2,
    kPC11 = 3,
    kPS2 = 4,
};
constexpr int32_t kVariantCount = 5;
// The formatVersion of a file that was not identified.
constexpr int32_t kUnidentified = 5;

// The header's total checksum of each variant, indexed by Variant.
constexpr std::array<uint64_t, kVariantCount> kVariantChecksums{
    0x30ED6D4685E89, // Windows alpha 6
    0x3BCDF33DC271F, // PC 1.0
    0x3BCDF238D1181, // Mac beta 4
    0x3BCDF23C13061, // PC 1.1
    0x3BA70A8DBAE11, // PlayStation 2
};
