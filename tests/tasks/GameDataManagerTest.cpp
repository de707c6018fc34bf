// Opening files through the game data manager and dispatching tasks over them.
#include "tasks/GameDataManager.h"

#include "model/GameData.h"
#include "support/CaptureStreams.h"
#include "tasks/TaskFixtures.h"

#include <gtest/gtest.h>

namespace {

struct TaskOutput {
    std::string out, err;
};

// Opens the paths with the stage count and runs the task over them.
TaskOutput RunTask(const std::vector<std::string>& paths, int32_t stageCount, TaskId task, const FilterSettings& filter = {},
            const ListSettings& list = {})
{
    // Capturing starts before the manager exists, so the messages of opening the files are kept
    // together with those of the task. The listing test relies on this: its expected text begins
    // with the "Opened" lines.
    CaptureStreams capture;
    GameDataManager manager(kNoInlineImages, 1);
    // The outcome of an open is not looked at here. Tests hand in missing, empty or broken files
    // on purpose, and the task still runs over whatever the manager holds.
    for (const auto& path : paths)
        manager.openFile(path, stageCount);
    // Destination and output name are both empty. The export tasks that come through here are run
    // on files loaded with a stage count of 6, too few for them to write anything.
    manager.performTask("", "", task, filter, list);
    return {capture.out(), capture.err()};
}

// A default FilterSettings stands for no filter, so filterGiven is set along with the tag. The
// name stays empty and does not narrow the match.
FilterSettings TagFilter(std::string tag)
{
    FilterSettings filter;
    filter.filterGiven = true;
    filter.tag = std::move(tag);
    return filter;
}

// Counts the places where the part begins, moving on by one character after each hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A level of one texture, TXMPone, whose record is whole: a texture without sides or pixels, in
// the 192-byte packet that levels store.
GameDataFixture OneTexture()
{
    GameDataFixture fixture = LevelOf({"TXMP"});
    // The 8 bytes of packet header are not part of the fixture's data, so 184 zero bytes here give
    // the packet of 192. A shorter record would not count as whole when its fields are listed.
    fixture.instances[0].data = FixtureBytes(184, 0);
    return fixture;
}

const std::string kSeparator = "--------------------------------\n";
const std::string kNoMatch = "Failed to find any instances with the specified filter(s).\n";

} // namespace

// A disc file number is the whole name read as decimal digits, from 1 to 24. Leading zeros are
// allowed; a sign, a suffix or an empty name gives no number.
TEST(GameDataManager, DiscFileNumbers)
{
    struct Case {
        std::string name;
        std::optional<uint32_t> number;
    };
    // The last two rows concern length and overflow: a long run of zeros before a 7 still gives 7,
    // so length alone rejects nothing, while a value too large for 32 bits must give no number and
    // not wrap round into the range.
    const Case cases[] = {
        {"7", 7},           {"007", 7},          {"1", 1},     {"24", 24},         {"0024", 24},
        {"0", std::nullopt}, {"25", std::nullopt}, {"-3", std::nullopt}, {"+3", std::nullopt},
        {"07x", std::nullopt}, {"7.dat", std::nullopt}, {"", std::nullopt}, {"000", std::nullopt},
        {"00000000000000000000000000007", 7}, {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameDataManager::ps2FileNumber(c.name), c.number) << c.name;
}

// The name alone decides whether a file gets a disc context. Without an INDEX.DIR beside it, the
// context of "7" still exists but its real file name stays empty, and the failed lookup is
// reported.
TEST(GameDataManager, NumberedFilesGetADiscContextEvenWithoutAListing)
{
    TempFolder folder;
    // Three bytes are no usable level, yet the manager keeps an entry for each of these files,
    // which is what lets the test look at their contexts.
    for (const char* name : {"7", "07x", "7.dat"})
        WriteFixtureFile(folder.file(name), FixtureBytes{1, 2, 3});
    CaptureStreams capture;
    GameDataManager manager(kNoInlineImages, 1);
    for (const char* name : {"7", "07x", "7.dat"})
        manager.openFile(folder.file(name), 3);
    // The entries are in the order of opening, so the indexes below match the list of names. The
    // check is fatal because a shorter list would make those accesses invalid.
    ASSERT_EQ(manager.files().size(), 3u);
    ASSERT_TRUE(manager.files()[0]->ps2Context());
    EXPECT_EQ(manager.files()[0]->ps2Context()->realFileName, "");
    EXPECT_FALSE(manager.files()[1]->ps2Context());
    EXPECT_FALSE(manager.files()[2]->ps2Context());
    // Just the start of the message is compared, since the temporary folder's path follows it.
    EXPECT_NE(capture.err().find("Error: Could not open INDEX.DIR in "), std::string::npos) << capture.err();
}

TEST(GameDataManager, NumberedFileInADiscFolderTakesItsListedName)
{
    TempFolder folder;
    const std::string disc = folder.file("disc");
    const FixtureBytes level = LevelOf({"TXMP"}, kPS2).build();
    // The level data is the first entry and is the file that the path "1" opens below. Its raw and
    // separate files need only one byte each, as this test stops at the information task.
    WriteDiscFolder(disc, {DiscFile("level1_Final", "dat", level), DiscFile("level1_Final", "raw", {0}),
                           DiscFile("level1_Final", "sep", {0})});
    const TaskOutput run = RunTask({JoinFixturePath(disc, "1")}, 3, TaskId::Info);
    // The two lines are searched as one text, so the lookup message must come directly before the
    // report, and the report must use the listed name in place of "1".
    EXPECT_NE(run.out.find("PlayStation 2 name lookup performed: real file name is level1_Final.dat.\n"
                           "Getting info on file level1_Final.dat.\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("in PlayStation 2 format, created by Rockstar.\n"), std::string::npos) << run.out;
}

// A separator belongs between two reports that were printed, not between two files that were
// opened. The three blocks check this for a missing first file, for two full reports and for a
// first file with no matches.
TEST(GameDataManager, SeparatorsStandBetweenReports)
{
    TempFolder folder;
    const std::string a = WriteLevel(folder.path(), "a", LevelOf({"TXMP"}));
    // A whole character class record (3224 bytes with its header) and the 8 bytes that pad it
    // to a multiple of 32 on disk.
    GameDataFixture character = LevelOf({"ONCC"});
    // These 3224 bytes exclude the 8-byte packet header: 8 + 3224 = 3232, which is 101 x 32. The
    // record itself takes 3224 of them with its header, and the last 8 are padding. The two equal
    // numbers measure different things.
    character.instances[0].data = FixtureBytes(3224, 0);
    const std::string b = WriteLevel(folder.path(), "b", character);
    {
        // The missing first file prints no report, so the only separator precedes the third.
        const TaskOutput run = RunTask({folder.file("missing.dat"), a, b}, 3, TaskId::Info);
        EXPECT_EQ(Count(run.out, kSeparator), 1u);
        // Positions in the text show the order of the reports. The count above has to be 1 for
        // this to mean anything, because a separator that was not found would give npos, which is
        // greater than any real position.
        EXPECT_LT(run.out.find("Getting info on file a.dat."), run.out.find(kSeparator));
        EXPECT_GT(run.out.find("Getting info on file b.dat."), run.out.find(kSeparator));
    }
    {
        const TaskOutput run = RunTask({a, b}, 6, TaskId::RawTables);
        EXPECT_EQ(Count(run.out, kSeparator), 1u);
        EXPECT_GT(run.out.find("Printing raw tables for b.dat."), run.out.find(kSeparator));
    }
    {
        // The first file lists nothing, so nothing separates it from the second.
        const TaskOutput run = RunTask({a, b}, 9, TaskId::List, TagFilter("ONCC"));
        // The whole output is compared, so a separator or a no-match line anywhere would fail the
        // test. The heading of a.dat is printed although no instance follows, and the size shown
        // is the record's 3224 bytes without the padding.
        EXPECT_EQ(run.out, "Opened " + a + ".\nOpened " + b + ".\n"
                           "Printing filtered instance list for a.dat.\n"
                           "Printing filtered instance list for b.dat.\n"
                           "ONCCone (#0) (size in memory: 3224 bytes)\n");
    }
}

// The passed-over file stands between two files that do report. If it were treated as a report of
// its own, two separators would appear instead of one.
TEST(GameDataManager, AFilePassedOverBetweenTwoReportsAddsNoSeparator)
{
    TempFolder folder;
    const std::string a = WriteLevel(folder.path(), "a", LevelOf({"TXMP"}));
    const std::string b = WriteLevel(folder.path(), "b", LevelOf({"TXMP"}));
    // Not opened at all (zero bytes), stopped at the header, stopped before the instances (its
    // raw file is missing).
    const std::string empty = folder.file("empty.dat");
    WriteFixtureFile(empty, FixtureBytes{});
    const std::string shortFile = folder.file("short.dat");
    WriteFixtureFile(shortFile, std::string_view("short"));
    const std::string bare = folder.file("bare.dat");
    WriteFixtureFile(bare, LevelOf({"TXMP"}).build());

    struct Case {
        std::string label;
        std::string passedOver;
        int32_t stageCount;
        TaskId task;
        std::string secondReport;
    };
    // The stage count goes with the task: 3 is enough for information, 6 for raw tables and 9 for
    // lists. The file in the middle falls short of its row's task at a different point of loading.
    const Case cases[] = {
        {"information, file not opened", empty, 3, TaskId::Info, "Getting info on file b.dat."},
        {"raw tables, file without a header", shortFile, 6, TaskId::RawTables, "Printing raw tables for b.dat."},
        {"raw tables, file not opened", empty, 6, TaskId::RawTables, "Printing raw tables for b.dat."},
        {"list, file without instances", bare, 9, TaskId::List, "Printing filtered instance list for b.dat."},
    };
    for (const Case& c : cases) {
        // The filter has to match in both a and b: a list that prints no instances for its first
        // file gets no separator, as the test before this one shows.
        const TaskOutput run = RunTask({a, c.passedOver, b}, c.stageCount, c.task, TagFilter("TXMP"));
        EXPECT_EQ(Count(run.out, kSeparator), 1u) << c.label << "\n" << run.out;
        // Joining the separator and the heading into one search text proves that nothing is
        // printed between them, not even a trace of the file passed over.
        EXPECT_NE(run.out.find(kSeparator + c.secondReport), std::string::npos) << c.label << "\n" << run.out;
    }
}

// The line reporting no matches makes sense just where instances were searched, so it takes both a
// task that works on instances and at least one file loaded that far.
TEST(GameDataManager, NoMatchLineOnlyForInstanceTasksOverLoadedFiles)
{
    TempFolder folder;
    const std::string level = WriteLevel(folder.path(), "a", LevelOf({"TXMP"}));
    const std::string noRaw = folder.file("bare.dat");
    WriteFixtureFile(noRaw, LevelOf({"TXMP"}).build());

    struct Case {
        std::string label;
        std::vector<std::string> paths;
        int32_t stageCount;
        TaskId task;
        bool noMatchLine;
    };
    // In the second row the first file cannot load its instances but the second can, and the line
    // is expected once, not once for each file. In the third row neither file was searched, so the
    // line must stay away.
    const Case cases[] = {
        {"list, file loaded, nothing matched", {level}, 9, TaskId::List, true},
        {"list, one source loaded", {noRaw, level}, 9, TaskId::List, true},
        {"list, no source loaded", {folder.file("missing.dat"), noRaw}, 9, TaskId::List, false},
        {"raw tables", {level}, 6, TaskId::RawTables, false},
        {"template list", {level}, 6, TaskId::TemplateList, false},
        {"information", {level}, 3, TaskId::Info, false},
    };
    for (const Case& c : cases) {
        // No fixture here has an instance with the tag ZZZZ, so a missing line can never be
        // explained by a match.
        const TaskOutput run = RunTask(c.paths, c.stageCount, c.task, TagFilter("ZZZZ"));
        EXPECT_EQ(Count(run.out, kNoMatch), c.noMatchLine ? 1u : 0u) << c.label << "\n" << run.out;
    }
}

// Listing field values for a level without a filter is refused with an advisory. The default
// FilterSettings is what counts as no filter.
TEST(GameDataManager, FieldListingOfAWholeLevelNeedsAFilter)
{
    TempFolder folder;
    const std::string level = WriteLevel(folder.path(), "a", OneTexture());
    ListSettings list;
    list.listFields = true;
    const TaskOutput run = RunTask({level}, 9, TaskId::List, FilterSettings{}, list);
    EXPECT_EQ(run.err, "Advisory: Cannot perform this operation on every instance in the level data file. Run the "
                       "command again with a filter argument added.\n");
    // The refusal comes before any listing, so not even the heading is printed.
    EXPECT_EQ(run.out.find("Printing"), std::string::npos) << run.out;
}

// Instance files are exempt from the filter that levels need for field listings. The file stands
// alone in its folder, so it also loads without raw or separate companions.
TEST(GameDataManager, InstanceFilesListTheirFieldsWithoutAFilter)
{
    TempFolder folder;
    GameDataFixture fixture = OneTexture();
    fixture.withAux = true;
    const std::string path = folder.file("one.oni");
    WriteFixtureFile(path, fixture.build());
    ListSettings list;
    list.listFields = true;
    const TaskOutput run = RunTask({path}, 9, TaskId::List, FilterSettings{}, list);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Printing instance list with field values for one.oni.\nTXMPone (#0)"), std::string::npos)
        << run.out;
    // These values come from the all-zero record: the numbers print as 0, while the empty name and
    // the absence of format flags leave nothing after the colon and space.
    EXPECT_NE(run.out.find("  index: 0\n  level: 0\n  name (unused): \n  texture format flags: \n  width: 0\n"),
              std::string::npos)
        << run.out;
}

TEST(GameDataManager, EachTaskPassesOverFilesThatDidNotReachItsStage)
{
    TempFolder folder;
    const std::string level = WriteLevel(folder.path(), "a", OneTexture());
    struct Case {
        TaskId task;
        int32_t stageCount;
        std::string marker; // what the task prints when it runs over the file
        bool runs;
        std::string err = "";
    };
    const std::string kNoneRead = "Error: No files could be read far enough to collect template descriptors.\n";
    // A marker is text from the task's own heading, so its absence means the task did not run over
    // the file. Export and display appear just with the stage count that is too low for them, so
    // no row writes images or opens a viewer.
    const Case cases[] = {
        {TaskId::Info, 3, "Getting info on file a.dat.", true},
        {TaskId::RawTables, 3, "Printing raw tables for a.dat.", false},
        {TaskId::RawTables, 6, "Printing raw tables for a.dat.", true},
        {TaskId::TemplateList, 3, "Printing template list", false, kNoneRead},
        {TaskId::TemplateList, 6, "Printing template list for 1 file.", true},
        {TaskId::List, 6, "Printing filtered instance list for a.dat.", false},
        {TaskId::List, 9, "Printing filtered instance list for a.dat.", true},
        {TaskId::ExportOnix, 6, "Exporting instance(s) from a.dat", false},
        {TaskId::ExportPng, 6, "Exporting graphics from a.dat.", false},
        {TaskId::Display, 6, "Displaying instance(s) from a.dat.", false},
    };
    for (const Case& c : cases) {
        const TaskOutput run = RunTask({level}, c.stageCount, c.task, TagFilter("TXMP"));
        EXPECT_EQ(run.out.find(c.marker) != std::string::npos, c.runs)
            << static_cast<int>(c.task) << " at " << c.stageCount << "\n" << run.out;
        // Being passed over is silent for the tasks here except the template list, which reports
        // an error when no file could supply descriptors. Rows that leave err out expect an empty
        // error stream.
        EXPECT_EQ(run.err, c.err) << static_cast<int>(c.task) << " at " << c.stageCount;
        // A file without its instances leaves no task anything to fail to find.
        EXPECT_EQ(Count(run.out, kNoMatch), 0u) << static_cast<int>(c.task);
    }
}

TEST(GameDataManager, DispatcherErrors)
{
    TempFolder folder;
    const std::string level = WriteLevel(folder.path(), "a", OneTexture());
    // Without files the dispatcher reports an error even though the task itself is valid.
    EXPECT_EQ(RunTask({}, 9, TaskId::List).err,
              "Error: GameDataManager was asked to perform an operation before any game data files were opened.\n");
    // A fully loaded file is used here so that the missing operation is the sole reason for the
    // error.
    const TaskOutput none = RunTask({level}, 9, TaskId::None);
    EXPECT_EQ(none.err, "Error: GameDataManager was asked to perform no operation!\n");
}
