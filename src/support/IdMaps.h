// The pair of maps that describes one flag set or one type-code set: id to bit mask (or code
// value), and id to display name. Owners declare each set as one table of rows and build the
// pair from it once; fields hold the maps by non-owning pointer.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

using IdValueMap = std::map<int32_t, uint32_t>;
using IdNameMap = std::map<int32_t, std::string>;

// One flag or type code: its id, its mask or code value, its display name.
struct IdRow {
    int32_t id;
    uint32_t value;
    const char* name;
};

IdValueMap MakeIdValueMap(std::span<const IdRow> rows);
IdNameMap MakeIdNameMap(std::span<const IdRow> rows);

// The pair of one set, as the fields that show it refer to it.
struct ValueMaps {
    IdValueMap values;
    IdNameMap names;
};
ValueMaps MakeValueMaps(std::span<const IdRow> rows);
