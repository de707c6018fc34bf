// Texts of the values that game data stores as numbers: flag sets and type codes through their
// maps, the two date forms, and byte sizes.
#pragma once

#include "support/IdMaps.h"

#include <cstdint>
#include <string>
#include <string_view>

// True when the map holds the id and the value shares a bit with its mask. A null map is
// reported on standard output.
bool TestFlag(const IdValueMap* values, uint32_t value, int32_t id);

// The id's name; a null map or a missing id yields a text saying so.
std::string GetFlagName(const IdNameMap* names, int32_t id);
std::string GetTypeName(const IdNameMap* names, int32_t id);

// The highest id whose value equals the given one; 0 when there is none or the map is null.
int32_t FindFlagByBit(const IdValueMap* values, uint32_t value);

// The names of the flags set in the value, joined by ", ", then any bits no flag covers.
std::string FlagSetToText(const IdValueMap* values, const IdNameMap* names, uint32_t value);

// A "YYYY/MM/DD" text packed as two-digit year, month and day in bits 16-23, 8-15 and 0-7;
// 0 for a malformed text.
uint32_t ParseDate24(std::string_view text);
std::string Date24ToText(uint32_t value);

// Seconds since 1970-01-01 UTC as a local date and 12-hour time.
std::string Date32ToText(uint32_t value);

// Unit systems of ByteSizeToText.
enum ByteUnits : int { kDecimalUnits = 0, kBinaryUnits = 1, kBothUnits = 2 };

// "N bytes", or the count scaled to kB/MB/GB and KiB/MiB/GiB when it takes more scaling steps
// than the threshold; singular turns the first "bytes" into "byte".
std::string ByteSizeToText(uint64_t count, int units, int threshold, bool singular);
