// The ".onix" instance file of one instance of a level: the instance with its data, the unnamed
// instances it reaches through its links with theirs, and the named instances they link to as
// named placeholders, all in the PC 1.0 record (a Mac beta 4 or PC 1.1 sound in PC 1.1).
#pragma once

#include "support/Numbers.h"
#include "tasks/TaskSettings.h"

#include <cstdint>
#include <optional>
#include <string>

class GameData;

// The bytes of the instance file whose main instance has the descriptor index mainIndex (it
// must exist and not be a placeholder). Lays out and converts the instances it writes, stores
// their IDs in their "index (for writing)" fields and gives their links the IDs of their
// targets; the file keeps these changes. None when one of the instances could not be converted
// (its conversion said why): the file cannot be written correctly.
std::optional<ByteArray> BuildInstanceFile(GameData& data, uint32_t mainIndex);

// Writes the ".onix" file of every instance of a level, with its instances created, that
// passes the filter and is no placeholder, named outputName or, when that is empty, after the
// instance. The number of instances found to export; a file of another kind is refused.
int exportBinary(GameData& data, const std::string& destination, bool asOnix, const std::string& outputName,
                 const FilterSettings& filter);
