// Reading one value of game data from a file's byte cache, at an offset or at the cursor.
#pragma once

#include "support/FileHandle.h"
#include "support/Numbers.h"

#include <cstdint>
#include <optional>

// Reads a value of the alternative that `value` holds, which never changes; the cursor moves
// past what was read. Numbers need their full width in the file, text runs to a zero byte or
// the end of the file, owned bytes need a size other than 0; a byte view cannot be read.
// On false the value keeps its previous content.
bool ReadNumFromFile(FieldValueRef value, FileHandle& file, std::optional<uint64_t> offset = std::nullopt,
                     std::optional<uint64_t> size = std::nullopt);
bool ReadNumFromFile(FieldValue& value, FileHandle& file, std::optional<uint64_t> offset = std::nullopt,
                     std::optional<uint64_t> size = std::nullopt);
