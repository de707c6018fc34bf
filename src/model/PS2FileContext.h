// What a game data file read from a PlayStation 2 disc needs to find its listed name, its
// companion files and its level's sound files.
#pragma once

#include <map>
#include <memory>
#include <string>

// Listed file name (as "INDEX.DIR" gives it) to the path of the numbered file on disk, in byte
// order of the names. One map is shared by every file opened from the same disc folder.
using PS2FileMap = std::map<std::string, std::string>;

struct PS2FileContext {
    std::string realFileName;                  // empty when the name lookup failed
    std::shared_ptr<const PS2FileMap> fileMap; // may be null
    std::string soundsFolder;                  // empty when none was found
};
