// What each fuzz target does with one input, shared by the libFuzzer targets, the seed writer
// and the robustness test that replays fixtures and regression inputs. An input is a selector
// byte followed by parts separated by kPartSeparator; what the selector and the parts mean is
// given per harness below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using FuzzBytes = std::vector<uint8_t>;

inline constexpr std::string_view kPartSeparator = "#@PART@#";

// The parts after the selector byte, at most maxParts (the last keeps any further separators).
std::vector<std::string_view> SplitParts(std::string_view input, size_t maxParts);
// A selector byte and the parts joined by the separator.
FuzzBytes JoinParts(uint8_t selector, const std::vector<std::string_view>& parts);

// A private folder for one process, removed with its contents when the object goes.
class FuzzFolder {
public:
    FuzzFolder();
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Loader. Selector: the file kind (LoaderKind, modulo its count). Parts: the files of that kind
// in the order of loaderFileNames; a missing part means the file is absent, an empty part an
// empty file. One more part, when present, holds the list options: a byte that chooses the show
// modes, then the lines field name, field value, size expression and tag. The file is opened
// through a game data manager with every loading stage, then the instance list with field values
// (all instances, and the linkers when no options were given), the file information, the raw
// tables and the template list are printed and the ".onix" files of the first few instances
// are built in memory (for files of at most a few thousand descriptors); nothing is written.
enum class LoaderKind : uint8_t {
    Level = 0,      // level.dat, level.raw, level.sep
    Level64 = 1,    // level.odat, level.oraw, level.osep
    Oni = 2,        // single.oni
    Onix = 3,       // single.onix
    Ogr = 4,        // single.ogr
    RawAlone = 5,   // alone.raw
    SepAlone = 6,   // alone.sep
    PalAlone = 7,   // alone.pal
    PS2Level = 8,   // disc files 1..4 (listed as level1_Final.dat/.raw/.sep, level1_palette.pal) and
                    // SOUNDS/LEVEL1/SOUND.DAT, SOUND.RAW, SOUND.SEP
    Count = 9,
};
std::vector<std::string> loaderFileNames(LoaderKind kind);
struct LoadResult {
    int stage = 0;        // the loading stage reached
    bool printed = false; // whether the tasks ran (not for files of very many descriptors)
};
LoadResult RunLoaderInput(const std::string& folder, std::string_view input);
// The two halves of RunLoaderInput: one file of the kind written (or removed when absent), and
// the load and the read-only tasks over the kind's first file.
void PlaceLoaderFile(const std::string& folder, LoaderKind kind, size_t index, std::optional<std::string_view> bytes);
LoadResult LoadAndDump(const std::string& folder, LoaderKind kind, std::string_view listOptions);

// Command line. Parts: the arguments, separated by NUL bytes; the path alias file; the batch
// file. "%A" and "%B" in an argument stand for the paths of the alias and batch files, "%D" for
// the folder, which also holds a disc folder "disc" (levels 1 and 2) and a "GameDataFolder". The arguments are collected, the alias file read, and the command (or every line
// of the batch, through the batch loop) validated by every step but the last, which would run
// the task.
int RunCommandLineInput(const std::string& folder, std::string_view input);

// Disc listings. Parts: the text of INDEX.DIR in the disc folder; the text of INDEX.DIR in the
// numbered sub-folder "1"; a level number text. Builds the file map, looks up the first names,
// lists the level files and finds the level's file.
void RunListingInput(const std::string& folder, std::string_view input);

// Filter texts. Selector: which text (modulo 4): 0 the value filter against field values from
// the bytes of the second part, 1 the index text of "--filter-index", 2 the size expression of
// "--filter-size", 3 the field-name and instance-name patterns and the tag, against the name in
// the second part. Parts: the text, then (for 0 and 3) the value bytes or the name.
void RunFilterTextInput(std::string_view input);
