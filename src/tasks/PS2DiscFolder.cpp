/*
 * Reads the "INDEX.DIR" listings that give the numbered files and folders of a disc their names.
 * The number of an entry's line, counted from 0, is the name of that entry on disk. ListingWalk
 * follows the folder entries down and gathers one map from listed name to numbered path, which
 * buildPS2FileMap returns and the two level lookups search. lookUpPS2FileName goes the other way,
 * from a number to a name, and reads a single listing without the map. The walk passes over what
 * it cannot read, while that lookup reports each failure as an error.
 */
#include "tasks/PS2DiscFolder.h"

#include "support/FileHandle.h"
#include "support/Messages.h"
#include "support/PathText.h"

#include <filesystem>
#include <set>

namespace {

constexpr size_t kEntryLineLength = 58;

// NUL is not a space here, so NULs next to a word stay part of it until WithoutNuls takes them
// out.
bool IsListingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The next word of the line, skipping white space before it; empty at the end.
std::string_view NextWord(std::string_view& rest)
{
    size_t start = 0;
    while (start < rest.size() && IsListingSpace(rest[start]))
        ++start;
    size_t end = start;
    while (end < rest.size() && !IsListingSpace(rest[end]))
        ++end;
    // The separator after the word stays in the rest, and the next call skips it: "f  abc" gives
    // "f" and leaves "  abc".
    std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

// A word made only of NULs becomes empty, which listedName then treats as no extension.
std::string WithoutNuls(std::string_view text)
{
    std::string result;
    for (char c : text)
        if (c != '\0')
            result += c;
    return result;
}

// The folder's own spelling on disk, so that two paths to one folder compare equal.
std::string FolderIdentity(const std::string& folder)
{
    // When the path cannot be converted or resolved, the text itself is the identity. Two
    // spellings of one folder then count as two, and the depth and count bounds end the walk.
    const auto native = TextToPath(folder);
    if (!native)
        return folder;
    std::error_code ec;
    const auto canonical = std::filesystem::canonical(*native, ec);
    return ec ? folder : PathToText(canonical).value_or(folder);
}

// The state shared by the whole recursion. The visited set covers every folder read so far, not
// just the parents of the current one, so a folder listed in two places is read once.
struct ListingWalk {
    PS2FileMap& map;
    std::set<std::string> visited;
    bool warnedDepth = false;
    bool warnedCount = false;

    void read(const std::string& folder, int depth)
    {
        // The starting folder has depth 0, so depth 32 is still read and depth 33 is refused. The
        // flag keeps this to one warning per walk.
        if (depth > PS2DiscFolder::kMaxFolderDepth) {
            if (!warnedDepth)
                ReportWarning("Skipped the listing of " + Quote(folder) + " because its folders are nested more than "
                              + std::to_string(PS2DiscFolder::kMaxFolderDepth) + " deep.");
            warnedDepth = true;
            return;
        }
        if (visited.size() >= PS2DiscFolder::kMaxFolders) {
            if (!warnedCount)
                ReportWarning("Stopped reading listings at " + Quote(folder) + " after "
                              + std::to_string(PS2DiscFolder::kMaxFolders) + " folders.");
            warnedCount = true;
            return;
        }
        // The insert both tests and records the folder. It comes before the listing is opened, so
        // a folder without a listing counts towards kMaxFolders too.
        if (!visited.insert(FolderIdentity(folder)).second) {
            ReportWarning("Skipped the listing of " + Quote(folder)
                          + " because that folder was already read (its folders link back to each other).");
            return;
        }

        // A folder whose listing does not open adds nothing and gives no warning. The handle stays
        // open while sub-folders are read, one for each level of depth.
        FileHandle listing(joinPath(folder, "INDEX.DIR"), 2, 1);
        if (!listing.isOpen())
            return;
        std::string line;
        for (uint64_t k = 0; listing.readLine(line); ++k) {
            if (k == 0)
                continue;
            auto entry = PS2DiscFolder::parseListingLine(line);
            if (!entry)
                continue;
            const std::string path = joinPath(folder, std::to_string(k));
            // A name listed twice keeps the path that was read last, also across folders, since
            // all of them share one map.
            if (entry->type == "f")
                map[entry->listedName()] = path;
            else if (entry->type == "d")
                read(path, depth + 1);
        }
    }
};

} // namespace

std::string PS2DiscFolder::ListingEntry::listedName() const
{
    return extension.empty() ? name : name + "." + extension;
}

std::optional<PS2DiscFolder::ListingEntry> PS2DiscFolder::parseListingLine(std::string_view line)
{
    if (line.size() != kEntryLineLength)
        return std::nullopt;
    ListingEntry entry;
    // Each call shortens the line, so the words must be taken in this order. The type keeps its
    // NULs and has to be exactly "f" or "d".
    entry.type = std::string(NextWord(line));
    entry.name = WithoutNuls(NextWord(line));
    entry.extension = WithoutNuls(NextWord(line));
    if (entry.type != "f" && entry.type != "d")
        return std::nullopt;
    return entry;
}

std::shared_ptr<const PS2FileMap> PS2DiscFolder::buildPS2FileMap(const std::string& folder)
{
    auto map = std::make_shared<PS2FileMap>();
    // The walk writes through a reference to the map, which becomes read-only for callers once it
    // is returned.
    ListingWalk walk{*map, {}};
    walk.read(folder, 0);
    return map;
}

std::optional<std::string> PS2DiscFolder::lookUpPS2FileName(const std::string& folder, uint64_t lineNumber)
{
    FileHandle listing(joinPath(folder, "INDEX.DIR"), 2, 1);
    if (!listing.isOpen()) {
        ReportError("Could not open INDEX.DIR in " + Quote(folder) + " to look up the PS2 file name.");
        return std::nullopt;
    }
    std::string line;
    bool found = false;
    for (uint64_t k = 0; k <= lineNumber; ++k) {
        found = listing.readLine(line);
        if (!found)
            break;
    }
    const std::string k = std::to_string(lineNumber);
    if (!found) {
        ReportError("Line " + k + " could not be found in INDEX.DIR so the PS2 file name could not be looked up.");
        return std::nullopt;
    }
    if (line.size() != kEntryLineLength) {
        ReportError("Line " + k + " in INDEX.DIR was an unexpected length so the PS2 file name could not be read.");
        return std::nullopt;
    }
    // The three words are views into the line buffer, which must not change until the return
    // copies them.
    std::string_view rest = line;
    const std::string_view type = NextWord(rest);
    const std::string_view name = NextWord(rest);
    const std::string_view extension = NextWord(rest);
    if (type != "f") {
        ReportError("INDEX.DIR entry " + k + " is a directory, not a file, so it cannot be used as a PS2 data file.");
        return std::nullopt;
    }
    return ListingEntry{std::string(type), WithoutNuls(name), WithoutNuls(extension)}.listedName();
}

std::string PS2DiscFolder::findSoundsFolder(const std::string& folder)
{
    std::string current = folder;
    // Tries the folder, its parent and its grandparent in turn.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string candidate = joinPath(current, "SOUNDS");
        if (FileHandle(candidate, 0, 0).isDirectory())
            return candidate;
        const std::string parent = FileHandle(current, 0, 0).parentPath();
        // A parent that is empty or equal to the folder means there is nothing further up to try.
        if (parent.empty() || parent == current)
            break;
        current = parent;
    }
    return {};
}

// Tests only that the listing exists, not that it can be read or has entries.
bool PS2DiscFolder::isPS2Folder(const std::string& folder)
{
    return FileHandle(joinPath(folder, "INDEX.DIR"), 0, 0).exists();
}

std::vector<std::string> PS2DiscFolder::listPS2LevelFiles(const std::string& folder)
{
    std::vector<std::string> paths;
    const auto map = buildPS2FileMap(folder);
    for (const auto& [name, path] : *map) {
        const size_t dot = name.rfind('.');
        // The comparison is exact, including case: "a.b.dat" matches and "a.DAT" does not. For a
        // name ending in "." it compares an empty text, which does not match.
        if (dot != std::string::npos && name.compare(dot + 1, std::string::npos, "dat") == 0)
            paths.push_back(path);
    }
    return paths;
}

std::optional<std::string> PS2DiscFolder::findPS2LevelFile(const std::string& folder, std::string_view levelDigits)
{
    const auto map = buildPS2FileMap(folder);
    // The digits go in as given, so "01" finds "level01_Final.dat" and "1" does not. Every call
    // walks the listings again.
    const auto it = map->find("level" + std::string(levelDigits) + "_Final.dat");
    if (it == map->end())
        return std::nullopt;
    return it->second;
}
