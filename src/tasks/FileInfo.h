// The information report of "--info": what kind of file this is, its size, variant and
// creator, and its header fields.
#pragma once

class GameData;

// Prints the report of a file that was opened; true when it printed one.
bool printFileInfo(const GameData& data);
