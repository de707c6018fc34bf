#include "tasks/PS2DiscFolder.h"

#include "fixtures/FixtureWriter.h"
#include "support/CaptureStreams.h"
#include "support/FileHandle.h"
#include "support/Messages.h"
#include "support/PathText.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// What the file layer says when a listing to be read as text is not there.
const std::string kNoListing = "Error: loadIntoCache() could not get stream position.\n";

// Goes through joinPath so that the expected paths get the library's own separator and not a fixed
// one.
std::string Join(const std::string& folder, const std::string& name) { return joinPath(folder, name); }
}

// Length is tested exactly: the same good line is refused with one character cut off or one added,
// even when the added one is a NUL. A line of the right length is still refused when its type is
// neither "f" nor "d".
TEST(PS2DiscFolder, ListingLinesAreEntriesOnlyAt58CharactersWithAKnownType)
{
    using namespace std::string_literals;
    struct Case {
        std::string line;
        bool isEntry;
        std::string type, listedName;
    };
    const std::string padded = IndexDirLine('f', "level1_Final", "dat");
    // The "s" suffix matters in the NUL cases, because a plain literal would end at its first NUL
    // and append nothing. The last line is filled with 58 spaces and then cut to 58, which gives
    // the right length whatever its words add up to; it reads as type "f", name "level" and
    // extension "dat".
    const Case cases[] = {
        {padded, true, "f", "level1_Final.dat"},
        {IndexDirLine('d', "SOUNDS", ""), true, "d", "SOUNDS"},
        {IndexDirLine('f', "README", ""), true, "f", "README"}, // empty extension: bare name
        {padded.substr(0, 57), false, "", ""},
        {padded + "\0"s, false, "", ""},
        {padded + "x", false, "", ""},
        {IndexDirLine('x', "other", "dat"), false, "", ""},
        // NULs inside the words go; white space separates them.
        {("f  le\0vel\0\0 da\0t"s + std::string(58, ' ')).substr(0, 58), true, "f", "level.dat"},
    };
    for (const auto& c : cases) {
        const auto entry = PS2DiscFolder::parseListingLine(c.line);
        // Settles whether there is an entry before its members are read, and leaves the test if
        // the answer is wrong.
        ASSERT_EQ(entry.has_value(), c.isEntry) << c.line;
        if (entry) {
            EXPECT_EQ(entry->type, c.type);
            EXPECT_EQ(entry->listedName(), c.listedName);
        }
    }
}

// Sub-folder files join the same flat map under their bare names, and the folder's own name is not
// a key. "shared.dat" is met first as entry 1 of folder 2, then again as entry 3 of the top
// folder, and the later line replaces the earlier path.
TEST(PS2DiscFolder, MapCoversSubFoldersAndTheLaterOfTwoNamesWins)
{
    TempFolder temp;
    const std::string disc = temp.file("disc");
    WriteDiscFolder(disc, {
        DiscFile("level1_Final", "dat"),                                          // 1
        DiscFolder("common", {DiscFile("shared", "dat"), DiscFile("level1_Final", "raw")}), // 2
        DiscFile("shared", "dat"),                                                // 3: replaces 2/1
        DiscFile("notes", ""),                                                    // 4
    });
    const auto map = PS2DiscFolder::buildPS2FileMap(disc);
    const PS2FileMap expected = {
        {"level1_Final.dat", Join(disc, "1")},
        {"level1_Final.raw", Join(Join(disc, "2"), "2")},
        {"shared.dat", Join(disc, "3")},
        {"notes", Join(disc, "4")},
    };
    // Comparing the whole map also catches extra keys, such as one for "common".
    EXPECT_EQ(*map, expected);

    // No listing: an empty map, and no message beyond the file layer's own.
    CaptureStreams capture;
    // A missing listing gives a map that is empty but not null, so callers may dereference the
    // result without a check.
    EXPECT_TRUE(PS2DiscFolder::buildPS2FileMap(temp.file("none"))->empty());
    EXPECT_EQ(capture.err(), kNoListing);
}

// Lines that are not entries still use up a number. The good line is the fourth, so its path ends
// in "3" although it is the only entry; numbering just the entries would point at the wrong file.
// The heading is skipped for its position, since its text would pass as an entry.
TEST(PS2DiscFolder, HeadingAndLinesOfOtherLengthsAreNotEntries)
{
    TempFolder temp;
    const std::string good = IndexDirLine('f', "good", "dat");
    const std::string listing = IndexDirLine('f', "heading", "dat") + "\n" // line 0, even at 58
                              + good.substr(0, 57) + "\n"                  // line 1: 57
                              + good + "x\n"                               // line 2: 59
                              + good;                                      // line 3, no newline
    // Only the listing is written, with no file called "3" beside it: the map comes from the
    // listing alone and does not require the files to exist.
    WriteFixtureFile(temp.file("INDEX.DIR"), listing);
    const auto map = PS2DiscFolder::buildPS2FileMap(temp.path());
    EXPECT_EQ(*map, (PS2FileMap{{"good.dat", Join(temp.path(), "3")}}));
}

TEST(PS2DiscFolder, LookUpOfOneNameReportsEachFailure)
{
    TempFolder temp;
    const std::string listing = std::string("heading\n") + IndexDirLine('f', "level2_Final", "dat") + "\n"
                              + IndexDirLine('d', "SOUNDS", "") + "\n" + "short line\n";
    WriteFixtureFile(temp.file("INDEX.DIR"), listing);
    struct Case {
        std::string folder;
        uint64_t line;
        std::optional<std::string> name;
        std::string error;
    };
    const Case cases[] = {
        {temp.path(), 1, "level2_Final.dat", ""},
        {temp.path(), 2, std::nullopt,
         "Error: INDEX.DIR entry 2 is a directory, not a file, so it cannot be used as a PS2 data file.\n"},
        {temp.path(), 3, std::nullopt,
         "Error: Line 3 in INDEX.DIR was an unexpected length so the PS2 file name could not be read.\n"},
        {temp.path(), 4, std::nullopt,
         "Error: Line 4 could not be found in INDEX.DIR so the PS2 file name could not be looked up.\n"},
        {temp.file("missing"), 1, std::nullopt,
         kNoListing + "Error: Could not open INDEX.DIR in " + Quote(temp.file("missing")) + " to look up the PS2 file name.\n"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps one case's message out of the next comparison.
        CaptureStreams capture;
        EXPECT_EQ(PS2DiscFolder::lookUpPS2FileName(c.folder, c.line), c.name) << c.line;
        EXPECT_EQ(capture.err(), c.error) << c.line;
        EXPECT_EQ(capture.out(), "");
    }
}

// The search looks in the given folder, then its parent, then the parent of that. From a/b it
// reaches disc in two steps and succeeds; from a/b/c it stops at a and returns an empty string.
TEST(PS2DiscFolder, SoundsFolderIsFoundInTheFolderOrItsTwoNearestParents)
{
    TempFolder temp;
    const std::string disc = temp.file("disc");
    // The small "keep" files are there to bring their folders into being.
    WriteFixtureFile(Join(Join(disc, "SOUNDS"), "keep"), "x");
    WriteFixtureFile(Join(Join(disc, "a"), "keep"), "x");
    WriteFixtureFile(Join(Join(Join(Join(disc, "a"), "b"), "c"), "keep"), "x");
    // An entry with the right name but of the wrong kind: a plain file called SOUNDS must not be
    // taken for the folder.
    WriteFixtureFile(Join(Join(temp.path(), "plain"), "SOUNDS"), "a file, not a folder");

    CaptureStreams capture;
    EXPECT_EQ(PS2DiscFolder::findSoundsFolder(disc), Join(disc, "SOUNDS"));
    EXPECT_EQ(PS2DiscFolder::findSoundsFolder(Join(disc, "a")), Join(disc, "SOUNDS"));
    EXPECT_EQ(PS2DiscFolder::findSoundsFolder(Join(Join(disc, "a"), "b")), Join(disc, "SOUNDS"));
    EXPECT_EQ(PS2DiscFolder::findSoundsFolder(Join(Join(Join(disc, "a"), "b"), "c")), ""); // three levels up
    EXPECT_EQ(PS2DiscFolder::findSoundsFolder(temp.file("plain")), "");
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(capture.out(), "");
}

// The name must end in ".dat" in lower case, which leaves out "DAT", "dat.bak" and "raw". The
// results are the numbered paths, ordered by listed name and not by number, hence 4, 6, 1.
TEST(PS2DiscFolder, LevelFilesAreTheListedNamesEndingInDat)
{
    TempFolder temp;
    WriteDiscFolder(temp.path(), {
        DiscFile("level2_Final", "dat"),     // 1
        DiscFile("level1_Final", "DAT"),     // 2
        DiscFile("level1_Final", "dat.bak"), // 3
        DiscFile("level10_Final", "dat"),    // 4
        DiscFile("level1_Final", "raw"),     // 5
        DiscFile("level1_Final", "dat"),     // 6
    });
    EXPECT_TRUE(PS2DiscFolder::isPS2Folder(temp.path()));
    // The path of an entry inside the folder is not itself a disc folder.
    EXPECT_FALSE(PS2DiscFolder::isPS2Folder(temp.file("1")));
    // Byte order of the names: level10 before level1_ before level2.
    EXPECT_EQ(PS2DiscFolder::listPS2LevelFiles(temp.path()),
              (std::vector<std::string>{temp.file("4"), temp.file("6"), temp.file("1")}));

    // The level number must match whole: "1" finds level1_Final and not level10_Final, which comes
    // first in the sorted list.
    EXPECT_EQ(PS2DiscFolder::findPS2LevelFile(temp.path(), "1"), temp.file("6"));
    EXPECT_EQ(PS2DiscFolder::findPS2LevelFile(temp.path(), "10"), temp.file("4"));
    EXPECT_EQ(PS2DiscFolder::findPS2LevelFile(temp.path(), "3"), std::nullopt);
}

// The link has a path of its own, disc/2, so comparing path text would not reveal the loop. The
// walk must recognise the folder behind the link, warn once and keep the entries it already has.
TEST(PS2DiscFolder, FoldersThatLinkBackAreReadOnce)
{
    TempFolder temp;
    const std::string disc = temp.file("disc");
    WriteDiscFolder(disc, {DiscFile("level1_Final", "dat"), DiscFile("loop", "")});
    // Entry 2 becomes a folder entry whose numbered folder is a link back to the disc itself.
    const std::string listing = std::string("heading\n") + IndexDirLine('f', "level1_Final", "dat") + "\n"
                              + IndexDirLine('d', "loop", "") + "\n";
    WriteFixtureFile(Join(disc, "INDEX.DIR"), listing);
    std::error_code ec;
    // The numbered file written for "loop" has to go first, because a link cannot be created where
    // something already exists. The result is not looked at here, since the next call sets ec
    // anew.
    fs::remove(Join(disc, "2"), ec);
    fs::create_directory_symlink(*TextToPath(disc), *TextToPath(Join(disc, "2")), ec);
    // Creating a link can be refused by the system or for lack of rights. The test is then
    // skipped, as without the link there is no loop to read.
    if (ec)
        GTEST_SKIP() << "cannot create a folder link here: " << ec.message();

    CaptureStreams capture;
    const auto map = PS2DiscFolder::buildPS2FileMap(disc);
    EXPECT_EQ(*map, (PS2FileMap{{"level1_Final.dat", Join(disc, "1")}}));
    EXPECT_EQ(capture.err(), "Warning: Skipped the listing of " + Quote(Join(disc, "2"))
                                 + " because that folder was already read (its folders link back to each other).\n");
}

// The bound ends only the branch that is too deep: the file at the bottom is lost with a warning,
// while the rest of the listing is still read.
TEST(PS2DiscFolder, NestingDeeperThanTheBoundStopsTheWalk)
{
    TempFolder temp;
    // A chain of folder entries, each the only entry of its parent, with a file at the bottom.
    DiscEntry bottom = DiscFile("deep", "dat");
    std::vector<DiscEntry> level = {bottom};
    // Each round wraps the chain so far in one more folder. Two rounds beyond the bound put the
    // file clearly past it, whichever way the top folder is counted.
    for (int depth = 0; depth < PS2DiscFolder::kMaxFolderDepth + 2; ++depth)
        level = {DiscFolder("sub", level)};
    // Listed after the folder, so its presence in the map shows that the walk returns from the
    // chain and goes on with the next line.
    level.push_back(DiscFile("top", "dat"));
    WriteDiscFolder(temp.path(), level);

    CaptureStreams capture;
    const auto map = PS2DiscFolder::buildPS2FileMap(temp.path());
    EXPECT_EQ(map->count("top.dat"), 1u);
    EXPECT_EQ(map->count("deep.dat"), 0u);
    // Only the start and end of the warning are checked, which spares the test from building the
    // long path between them.
    EXPECT_NE(capture.err().find("Warning: Skipped the listing of "), std::string::npos);
    EXPECT_NE(capture.err().find(" because its folders are nested more than 32 deep.\n"), std::string::npos);
}
