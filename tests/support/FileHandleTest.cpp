/*
 * Checks how a handle tests a path, fills its cache from the file, hands out parts of that cache
 * and lists a folder. The tests write files into a TempFolder, build a handle from a path, a mode
 * and a verbosity, and compare what it gives with the bytes they wrote. Mode 0 opens nothing, mode
 * 1 opens the file as binary and mode 2 as text; the reads then share one cache and one cursor.
 * What the constructor learned about the path is kept, so tests that change the disk underneath do
 * so after building the handle. CaptureStreams must exist before the call whose messages are
 * checked.
 */
#include "support/FileHandle.h"

#include "support/CaptureStreams.h"
#include "support/Messages.h"
#include "support/NaturalOrder.h"
#include "support/PathText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
// Repeats a run of 26 characters from `first`, so a shorter result is the beginning of a longer
// one: Bytes(64) is exactly what a cache of the first 64 bytes of Bytes(100) must hold.
std::string Bytes(size_t count, char first = 'a')
{
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes += static_cast<char>(first + i % 26);
    return bytes;
}

// Copies by range, so zero bytes stay in the text instead of ending it.
std::string Text(ByteView view) { return std::string(view.begin(), view.end()); }
}

TEST(FileHandle, EmptyPathTestsAndOpensNothing)
{
    CaptureStreams capture;
    FileHandle file("", 1, 2);
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(file.cache().empty());
    EXPECT_EQ(file.fileName(), "");
    // Both streams are joined so that one comparison shows neither received anything, even at
    // verbosity 2, where a path that is not found would be reported.
    EXPECT_EQ(capture.err() + capture.out(), "");
}

TEST(FileHandle, TestsThePathAndDerivesItsNameParts)
{
    TempFolder folder;
    const std::string path = folder.write("level1.dat", Bytes(10));
    std::filesystem::create_directory(folder.file("sub.dir"));

    // With a path alone the handle tests the file but does not open it.
    FileHandle file(path);
    EXPECT_TRUE(file.exists());
    EXPECT_TRUE(file.isFile());
    EXPECT_FALSE(file.isDirectory());
    EXPECT_EQ(file.size(), 10);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.parentPath(), folder.path());

    FileHandle dir(folder.file("sub.dir"));
    EXPECT_TRUE(dir.isDirectory());
    EXPECT_FALSE(dir.isFile());
    EXPECT_EQ(dir.size(), 0);

    struct Case { std::string path; std::string fileName; std::string stem; std::string extension; };
    // The last dot splits stem from extension, and the extension is given without it. A dot at the
    // very start belongs to the stem, so ".hidden" has no extension; a dot at the end is dropped
    // from the stem and leaves an empty extension.
    const Case cases[] = {
        {path, "level1.dat", "level1", "dat"},
        {"some/dir/a.b.png", "a.b.png", "a.b", "png"},
        {"noext", "noext", "noext", ""},
        {".hidden", ".hidden", ".hidden", ""},
        {"trailing.", "trailing.", "trailing", ""},
    };
    for (const auto& c : cases) {
        FileHandle handle(c.path);
        EXPECT_EQ(handle.fileName(), c.fileName) << c.path;
        EXPECT_EQ(handle.stem(), c.stem) << c.path;
        EXPECT_EQ(handle.extension(), c.extension) << c.path;
    }
}

TEST(FileHandle, ReportsWhatItFindsAtHighVerbosityOnly)
{
    TempFolder folder;
    // The quotes inside the name make the expected message depend on Quote, which has to treat
    // them as the handle does.
    const std::string missing = folder.file("missing \"q\".dat");
    const std::string empty = folder.write("empty.dat", "");
    {
        CaptureStreams capture;
        FileHandle a(missing, 1, 2);
        FileHandle b(empty, 1, 2);
        EXPECT_FALSE(a.isOpen());
        EXPECT_FALSE(b.isOpen()); // an empty file is never opened
        EXPECT_EQ(capture.err(), "Advisory: Failed to find item " + Quote(missing) + ".\n"
                                 "Advisory: File at path " + Quote(empty) + " is zero bytes.\n");
        EXPECT_EQ(capture.out(), "");
    }
    {
        // The same two paths at verbosity 1 are silent: a missing or empty file is no error for
        // binary mode.
        CaptureStreams capture;
        FileHandle a(missing, 1, 1);
        FileHandle b(empty, 1, 1);
        EXPECT_EQ(capture.err(), "");
    }
    // Needs a path that exists but is neither file nor folder, so this part runs only where the
    // device is present.
    if (std::filesystem::exists("/dev/null")) {
        CaptureStreams capture;
        FileHandle device("/dev/null", 0, 2);
        EXPECT_TRUE(device.exists());
        EXPECT_EQ(capture.err(), "Advisory: Item at path \"/dev/null\" is not a file or directory.\n");
    }
}

TEST(FileHandle, TextModeOnAMissingFileCannotLoad)
{
    CaptureStreams capture;
    TempFolder folder;
    // Text mode loads the file while the handle is built, so the error appears without a call to
    // loadIntoCache(). Binary mode opens the same kind of path silently at this verbosity.
    FileHandle file(folder.file("absent.txt"), 2, 1);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(capture.err(), "Error: loadIntoCache() could not get stream position.\n");
}

TEST(FileHandle, BinaryModeCachesTheFirst64BytesOfALargeEnoughFile)
{
    TempFolder folder;
    const std::string small = folder.write("small.dat", Bytes(63));
    const std::string large = folder.write("large.dat", Bytes(100));
    {
        CaptureStreams capture;
        // One byte short of 64, so opening caches nothing and prints no "Opened" line. The stream
        // is open all the same, and ensureCached(63) fetches the bytes on demand; asking for 64
        // fails because the file has no more.
        FileHandle file(small, 1, 2);
        EXPECT_TRUE(file.isOpen());
        EXPECT_TRUE(file.cache().empty());
        EXPECT_EQ(capture.out(), "");
        EXPECT_TRUE(file.ensureCached(63));
        EXPECT_EQ(Text(file.cache()), Bytes(63));
        EXPECT_FALSE(file.ensureCached(64));
    }
    {
        CaptureStreams capture;
        FileHandle file(large, 1, 2);
        EXPECT_EQ(Text(file.cache()), Bytes(64));
        // Filling the cache does not move the cursor: reading still starts at byte 0.
        EXPECT_EQ(file.cursor(), 0u);
        EXPECT_EQ(capture.out(), "Opened " + large + ".\n");
        EXPECT_EQ(capture.err(), "");
    }
}

TEST(FileHandle, ReadsAFileWhoseNameHoldsCharactersThatOutputNamesReplace)
{
    TempFolder folder;
    const std::string path = folder.write("a:b\\c.dat", Bytes(70));
    // Where a colon or backslash has another meaning, the file just written cannot be found under
    // this path, and the rest would test nothing.
    if (!FileHandle(path).isFile())
        GTEST_SKIP() << "this file system allows no such name";
    FileHandle reader(path, 1, 1);
    EXPECT_EQ(reader.path(), path);
    EXPECT_TRUE(reader.isOpen());
    ASSERT_TRUE(reader.readAll());
    // A second call gives the whole file again, although the first has already moved the cursor to
    // the end.
    EXPECT_EQ(Text(*reader.readAll()), Bytes(70));

    // A handle that only names a file to write stands for the safe name.
    FileHandle output(path);
    // The literal is cut before "b" and "c" because both are hexadecimal digits and would
    // otherwise be taken into the escape in front of them.
    EXPECT_EQ(output.fileName(), "a\xEF\xBC\x9A" "b\xEF\xBC\xBC" "c.dat");
    EXPECT_EQ(output.path(), folder.file(output.fileName()));
}

// Names are UTF-8 text: the file written under one is found, opened and listed under it again.
TEST(FileHandle, NonAsciiNamesAreWrittenOpenedAndListed)
{
    TempFolder folder;
    // The names hold UTF-8 sequences of two, three and four bytes, so each length passes through
    // the conversion to a path and back.
    const std::string names[] = {"\xC3\xA9t\xC3\xA9.dat", "\xE6\x97\xA5\xE6\x9C\xAC.dat", "\xF0\x9F\x98\x80.dat"};
    std::vector<std::string> paths;
    for (const auto& name : names) {
        const std::string path = folder.file(name);
        paths.push_back(path);
        CaptureStreams capture;
        FileHandle output(path, 0, 1);
        EXPECT_EQ(output.fileName(), name);
        const std::string bytes = Bytes(70);
        EXPECT_EQ(output.writeFile(ByteArray(bytes.begin(), bytes.end())), writeWritten) << name;

        FileHandle reader(path, 1, 1);
        EXPECT_TRUE(reader.isFile()) << name;
        EXPECT_EQ(reader.size(), 70);
        ASSERT_TRUE(reader.isOpen()) << name;
        EXPECT_EQ(Text(reader.cache()), Bytes(64));
        EXPECT_EQ(capture.err(), "");
    }
    // The list is in the order of creation, while listChildren() returns natural order, so it is
    // sorted by the same comparison first.
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    EXPECT_EQ(FileHandle(folder.path()).listChildren(), paths);
}

TEST(FileHandle, LoadNeverReadsPastTheSizeTestedAtConstruction)
{
    TempFolder folder;
    const std::string path = folder.write("grows.dat", Bytes(80));
    CaptureStreams capture;
    FileHandle file(path, 1, 2);
    {
        // The inner block closes the stream, so the 50 extra bytes are on disk before the handle
        // loads. The handle still counts 80: with 64 cached, a request for 1000 can add just 16.
        std::ofstream more(*TextToPath(path), std::ios::binary | std::ios::app);
        more << Bytes(50, 'A');
    }
    EXPECT_TRUE(file.loadIntoCache(1000));
    EXPECT_EQ(file.cache().size(), 80u);
    EXPECT_TRUE(file.loadIntoCache());
    EXPECT_EQ(file.cache().size(), 80u);
    EXPECT_EQ(capture.err(), "Warning: loadIntoCache() only read 16 bytes, not the requested 1000 bytes.\n"
                             "Warning: loadIntoCache() read 16 bytes but expected to read 16 bytes.\n");
}

TEST(FileHandle, LoadOfAShrunkFileCompletesWithTheBytesThatArrive)
{
    TempFolder folder;
    // Large enough that the stream cannot have buffered it all with the first 64 bytes.
    const std::string path = folder.write("shrinks.dat", Bytes(100000));
    CaptureStreams capture;
    FileHandle file(path, 1, 2);
    // 64 bytes are already cached, so 99936 are expected, but only 50000 - 64 = 49936 are left to
    // read. The load still succeeds and keeps them; a caller that needs a certain length has to
    // ask ensureCached(), which fails below.
    std::filesystem::resize_file(path, 50000);
    EXPECT_TRUE(file.loadIntoCache());
    EXPECT_EQ(Text(file.cache()), Bytes(50000));
    EXPECT_EQ(capture.err(), "Warning: loadIntoCache() read 49936 bytes but expected to read 99936 bytes.\n");
    EXPECT_FALSE(file.ensureCached(100000));
}

TEST(FileHandle, LoadWithoutAnOpenStreamFails)
{
    TempFolder folder;
    // Mode 0 leaves the stream closed, so there is no position to load from, though the file
    // itself exists.
    FileHandle file(folder.write("x.dat", Bytes(10)), 0, 1);
    CaptureStreams capture;
    EXPECT_FALSE(file.loadIntoCache());
    EXPECT_EQ(capture.err(), "Error: loadIntoCache() could not get stream position.\n");
}

TEST(FileHandle, FixedCountSpansStayInsideTheFile)
{
    TempFolder folder;
    FileHandle file(folder.write("span.dat", Bytes(100)), 1, 1);
    using Form = FileHandle::SpanForm;

    // Without an offset a span starts at the cursor, here 0, and a successful call leaves the
    // cursor just behind the span.
    auto view = file.getSpan(Form::FixedCount, 4);
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(*view), "abcd");
    EXPECT_EQ(file.cursor(), 4u);
    view = file.getSpan(Form::FixedCount, 2); // from the cursor
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(*view), "ef");

    // Bytes 90 to 99 lie beyond the 64 cached on opening, so the span has to load them first. 90 +
    // 10 equals the size of 100, the largest sum that is allowed.
    view = file.getSpan(Form::FixedCount, 10, 90); // ends exactly at the end: loads the rest
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(*view), Bytes(100).substr(90));
    EXPECT_EQ(file.cursor(), 100u);

    struct Case { std::optional<uint64_t> count; uint64_t offset; };
    // In the last two cases offset plus count wraps round to 0 in 64 bits, so a plain test of the
    // sum against the size would let them through.
    const Case failing[] = {
        {11, 90},                  // one byte past the end
        {0, 0},                    // a count of 0
        {std::nullopt, 0},         // no count
        {101, 0},                  // more than the file
        {1, 100},                  // starts at the end
        {1, UINT64_MAX},           // an offset whose sum would wrap
        {UINT64_MAX, 1},
    };
    for (const auto& c : failing) {
        EXPECT_FALSE(file.getSpan(Form::FixedCount, c.count, c.offset)) << c.offset;
        // A failed call leaves the cursor where the last good span put it.
        EXPECT_EQ(file.cursor(), 100u);
    }
}

TEST(FileHandle, NulSpansStopAtTheFirstZeroByteOrTheEnd)
{
    TempFolder folder;
    std::string bytes = Bytes(100);
    bytes[80] = '\0';
    FileHandle file(folder.write("names.dat", bytes), 1, 1);
    using Form = FileHandle::SpanForm;

    auto view = file.getSpan(Form::UpToNul, std::nullopt, 70); // beyond the first 64 bytes cached
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(*view), bytes.substr(70, 10));
    EXPECT_EQ(file.cursor(), 80u); // stays on the zero byte
    EXPECT_EQ(file.cache().size(), 100u);

    // Starting on the zero byte gives an empty span and does not step over it, so repeating the
    // call would stay at 80. To read the next name the caller passes an offset one further, as the
    // 81 below does.
    view = file.getSpan(Form::UpToNul);
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(*view), "");
    view = file.getSpan(Form::UpToNul, std::nullopt, 81);
    EXPECT_EQ(Text(*view), bytes.substr(81)); // no zero byte: to the end
    EXPECT_EQ(file.cursor(), 100u);

    // At or behind the end the result is an empty span, not a missing one. A fixed count starting
    // at 100 fails instead.
    for (uint64_t start : {uint64_t{100}, uint64_t{5000}}) {
        view = file.getSpan(Form::UpToNul, std::nullopt, start);
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->empty());
    }
}

// Lines are split in the cached bytes. Text mode (mode 2) caches what the platform's text
// mode delivers: on Windows a carriage return before a line feed is gone by then.
TEST(FileHandle, ReadLineSplitsAtLineFeedsOnly)
{
    TempFolder folder;
    using Lines = std::vector<std::string>;
    // windowsTextLines stays empty where text mode gives the same lines on Windows as elsewhere.
    struct Case { std::string bytes; Lines lines; std::optional<Lines> windowsTextLines; };
    // A line feed ends a line and does not begin another, so "one\ntwo\n" has two lines, while
    // "\n" alone is one empty line. A carriage return stays in the line.
    const Case cases[] = {
        {"a\n\nb", {"a", "", "b"}, {}},
        {"a\r\n", {"a\r"}, Lines{"a"}},
        {"a\r\nb\r", {"a\r", "b\r"}, Lines{"a", "b\r"}},
        {"one\ntwo\n", {"one", "two"}, {}},
        {"\n", {""}, {}},
    };
    const auto readLines = [](FileHandle& file) {
        Lines lines;
        std::string line = "untouched";
        while (file.readLine(line))
            lines.push_back(line);
        // Asks once more after the end, since the end must be reported again and not just once.
        EXPECT_FALSE(file.readLine(line));
        return lines;
    };
    for (const auto& c : cases) {
        const std::string path = folder.write("lines.txt", c.bytes);
        FileHandle binary(path, 1, 1);
        // These files are shorter than 64 bytes, so opening them as binary caches nothing and
        // readLine() would find no bytes without this load. Text mode below needs no such call
        // because it loads on construction.
        ASSERT_TRUE(binary.loadIntoCache());
        EXPECT_EQ(readLines(binary), c.lines) << testing::PrintToString(c.bytes);

        FileHandle text(path, 2, 1);
#ifdef _WIN32
        EXPECT_EQ(readLines(text), c.windowsTextLines.value_or(c.lines)) << testing::PrintToString(c.bytes);
#else
        EXPECT_EQ(readLines(text), c.lines) << testing::PrintToString(c.bytes);
#endif
    }
}

TEST(FileHandle, ReadAllCopiesTheWholeFile)
{
    TempFolder folder;
    FileHandle file(folder.write("all.dat", Bytes(200)), 1, 1);
    const auto all = file.readAll();
    ASSERT_TRUE(all);
    EXPECT_EQ(Text(*all), Bytes(200));
    EXPECT_EQ(file.cursor(), 200u);

    FileHandle empty(folder.write("empty.dat", ""), 1, 1);
    // An empty file gives no result at all, not an empty array.
    EXPECT_FALSE(empty.readAll());
}

TEST(FileHandle, ListsChildrenInNaturalOrder)
{
    TempFolder folder;
    // 22 nines and a 1 with 22 zeros are neighbouring numbers, both too large for 64 bits. Sorting
    // them correctly requires comparing the digits themselves, not converted integers.
    const std::string longRun = "n" + std::string(22, '9');
    const std::string longerRun = "n1" + std::string(22, '0');
    // c_str() keeps the list to one element type; mixed with std::string, the literals would leave
    // the type undeducible.
    for (const std::string name : {"level10_Final.dat", "level2_Final.dat", "ab", "a1", "a", "x010",
                                   "x10", "x9", longerRun.c_str(), longRun.c_str()})
        folder.write(name, "");
    std::filesystem::create_directory(folder.file("level3"));

    FileHandle dir(folder.path());
    CaptureStreams capture;
    // Digit runs compare by value, so level2 and level3 come before level10, and the folder is
    // sorted in among the files. x10 and x010 have equal values; the one without the leading zero
    // goes first.
    const std::vector<std::string> expected = {
        folder.file("a"), folder.file("a1"), folder.file("ab"), folder.file("level2_Final.dat"),
        folder.file("level3"), folder.file("level10_Final.dat"), folder.file(longRun),
        folder.file(longerRun), folder.file("x9"), folder.file("x10"), folder.file("x010"),
    };
    EXPECT_EQ(dir.listChildren(), expected);
    EXPECT_EQ(capture.err(), "");
}

TEST(FileHandle, ListingSomethingThatIsNoFolderReportsAndGivesNothing)
{
    TempFolder folder;
    const std::string file = folder.write("plain.dat", "x");
    const std::string missing = folder.file("gone");
    CaptureStreams capture;
    EXPECT_TRUE(FileHandle(file).listChildren().empty());
    EXPECT_TRUE(FileHandle(missing).listChildren().empty());
    EXPECT_EQ(capture.err(), "Error: Cannot enumerate children of " + Quote(file) + " because it is not a directory.\n"
                             "Error: Cannot enumerate children of " + Quote(missing) + " because it is not a directory.\n");
}

TEST(FileHandle, ListingAFolderThatVanishedReportsTheFailure)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.file("brief"));
    // Built while the folder exists, so the handle still takes it for a directory after the
    // removal. The failure then comes from the enumeration itself and has its own message.
    FileHandle dir(folder.file("brief"));
    std::filesystem::remove(folder.file("brief"));
    CaptureStreams capture;
    EXPECT_TRUE(dir.listChildren().empty());
    // rfind with position 0 tests for a prefix. The text after it comes from the system and
    // varies, so only the beginning and the final line feed are fixed.
    EXPECT_EQ(capture.err().rfind("Error: Failed to enumerate children of " + Quote(folder.file("brief")) + ": ", 0), 0u)
        << capture.err();
    EXPECT_EQ(capture.err().back(), '\n');
}

TEST(FileHandle, JoinPathFollowsTheFileSystemLibrary)
{
    // The preferred separator is a wide character on Windows, hence the cast.
    const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
    struct Case { std::string folder; std::string name; std::string joined; };
    // A separator is added only where the folder is not empty and has none at its end. An absolute
    // name replaces the folder altogether.
    const Case cases[] = {
        {"out", "a.png", "out" + separator + "a.png"},
        {"out/", "a.png", "out/a.png"},
        {"", "a.png", "a.png"},
        {"out", "/abs/a.png", "/abs/a.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joinPath(c.folder, c.name), c.joined);
}
