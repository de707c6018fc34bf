// The "INDEX.DIR" listings of a PlayStation 2 disc folder, whose files and sub-folders are named
// by number: the map of listed names, the lookup of one name, the "SOUNDS" folder and the level
// data files. Stateless; the command line walks disc folders through them.
#pragma once

#include "model/PS2FileContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PS2DiscFolder {
public:
    // One entry line of a listing: exactly 58 characters, read as the words type, name and
    // extension, with the NULs removed from name and extension.
    struct ListingEntry {
        std::string type;
        std::string name;
        std::string extension;
        // The name, "." and the extension, or the name alone when the extension is empty.
        std::string listedName() const;
    };
    static std::optional<ListingEntry> parseListingLine(std::string_view line);

    // Listed file name to numbered path, over the folder and every sub-folder its listings
    // name. Empty when the folder has no readable listing; never null.
    static std::shared_ptr<const PS2FileMap> buildPS2FileMap(const std::string& folder);
    // The listed name of the numbered file `lineNumber` in the folder, or none (with an error).
    static std::optional<std::string> lookUpPS2FileName(const std::string& folder, uint64_t lineNumber);
    // The "SOUNDS" folder in the folder or one of its two nearest parents, or an empty text.
    static std::string findSoundsFolder(const std::string& folder);

    static bool isPS2Folder(const std::string& folder);
    // Numbered paths of the listed names with the text "dat" after their last ".", in name order.
    static std::vector<std::string> listPS2LevelFiles(const std::string& folder);
    // The numbered path of "level" + digits + "_Final.dat", or none.
    static std::optional<std::string> findPS2LevelFile(const std::string& folder, std::string_view levelDigits);

    // Bounds of the walk through listed sub-folders, so that folders linking back to each other
    // cannot recurse without end.
    static constexpr int kMaxFolderDepth = 32;
    static constexpr size_t kMaxFolders = 4096;
};
