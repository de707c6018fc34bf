// The raw descriptor tables of "--list-tables": every template, name and instance descriptor
// of a file with its position in the file.
#pragma once

#include "tasks/TaskSettings.h"

class GameData;

// Prints the tables of a file that read its template descriptors, only the descriptors of the
// filter's tag when it names one; true when printed.
bool printRawTables(const GameData& data, const FilterSettings& filter);
