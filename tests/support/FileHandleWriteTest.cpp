/*
 * Checks what happens between asking a handle to write and the bytes standing on disk. The name is
 * settled first: one that leads to a file stored under another spelling gets "^" added to its
 * stem. The overwrite policy then decides about a file already there, by skipping, overwriting,
 * numbering the name or reading an answer. Results are written, declined or failed, and the
 * handle's path follows the name finally used. The policies are shared by the whole process, so a
 * test sets its own before writing and the fixture resets them.
 */
#include "support/FileHandle.h"

#include "support/CaptureStreams.h"
#include "support/Messages.h"
#include "support/OutputPolicies.h"
#include "support/PathText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {
// Each test sets the policies it needs; they return to their defaults afterwards.
class FileHandleWrite : public testing::Test {
protected:
    // A destructor also runs after a failed assertion or a skip, so no policy leaks into the next
    // test.
    ~FileHandleWrite() override
    {
        setOverwritePolicy(OverwritePolicy::Ask);
        setSanitizePolicy(SanitizePolicy::FullWidth);
    }
    // The framework builds a new fixture for each test, so file names can be reused between tests
    // without meeting.
    TempFolder folder;
};

ByteArray Data(std::string_view text) { return ByteArray(text.begin(), text.end()); }

// The prompt a handle prints under the Ask policy, including the space before its line feed, since
// the output is compared character by character.
std::string Question(const std::string& path)
{
    return "File " + Quote(path) + " already exists. Overwrite, write with unique name, or skip? (o/u/s): \n";
}

// A link at `link` to the file `target`, both in the folder; false where links cannot be made.
bool MakeLink(const TempFolder& folder, std::string_view target, std::string_view link)
{
    // With an error code a refused link gives false instead of an exception, and the caller can
    // skip its test.
    std::error_code ec;
    std::filesystem::create_symlink(*TextToPath(folder.file(target)), *TextToPath(folder.file(link)), ec);
    return !ec;
}
}

TEST_F(FileHandleWrite, WritesANewFileUnderEveryPolicy)
{
    for (auto policy : {OverwritePolicy::Ask, OverwritePolicy::Skip, OverwritePolicy::Overwrite,
                        OverwritePolicy::Unique}) {
        setOverwritePolicy(policy);
        // The policy's number makes the name different in each round; otherwise the second round
        // would find the file of the first.
        const std::string name = "new" + std::to_string(static_cast<int>(policy)) + ".onix";
        CaptureStreams capture;
        FileHandle file(folder.file(name), 0, 1);
        // Without an answer a question would end in a declined write, so a written file and silent
        // streams show that nothing was asked.
        std::istringstream noAnswer;
        EXPECT_EQ(file.writeFile(Data("bytes"), noAnswer), writeWritten);
        EXPECT_EQ(folder.read(name), "bytes");
        EXPECT_EQ(file.path(), folder.file(name));
        EXPECT_EQ(capture.out() + capture.err(), "");
    }
}

TEST_F(FileHandleWrite, ExistingFileFollowsThePolicy)
{
    const std::string path = folder.write("a.png", "old");
    {
        setOverwritePolicy(OverwritePolicy::Skip);
        CaptureStreams capture;
        FileHandle file(path, 0, 1);
        EXPECT_EQ(file.writeFile(Data("new")), writeDeclined);
        EXPECT_EQ(folder.read("a.png"), "old");
        EXPECT_EQ(capture.err(), "Advisory: Skipping write of " + Quote(path)
                                     + " because a file already exists at that path.\n");
    }
    {
        setOverwritePolicy(OverwritePolicy::Overwrite);
        CaptureStreams capture;
        FileHandle file(path, 0, 1);
        // The view does not own its bytes, so they are kept in a named array. The other calls hand
        // over a temporary array instead.
        const ByteArray data = Data("newer");
        EXPECT_EQ(file.writeFile(ByteView(data)), writeWritten);
        EXPECT_EQ(folder.read("a.png"), "newer");
        EXPECT_EQ(capture.out() + capture.err(), "");
    }
}

TEST_F(FileHandleWrite, AskPolicyReadsOneAnswerLine)
{
    setOverwritePolicy(OverwritePolicy::Ask);
    // "<missing>" is what the folder's read() gives for a file that does not exist, so a1Png also
    // shows when no numbered file was made.
    struct Case { std::string answers; int result; std::string aPng; std::string a1Png; bool declined; };
    // Only an exact "o" or "u" leads to a write: a capital letter or a trailing space declines.
    // Just the first line counts, so the "o" after an empty line is not looked at.
    const Case cases[] = {
        {"o\n", writeWritten, "new", "<missing>", false},
        {"o", writeWritten, "new", "<missing>", false},      // the end of input ends the line
        {"u\n", writeWritten, "old", "new", false},
        {"O\n", writeDeclined, "old", "<missing>", true},
        {"o \n", writeDeclined, "old", "<missing>", true},
        {"s\n", writeDeclined, "old", "<missing>", true},
        {"\no\n", writeDeclined, "old", "<missing>", true},  // an empty line is an answer
        {"", writeDeclined, "old", "<missing>", true},       // no answer at all
    };
    for (const auto& c : cases) {
        const std::string path = folder.write("a.png", "old");
        // The "u" case leaves a1.png behind, and the rounds after it expect none. a.png is
        // likewise written afresh above, because the first two cases replace its content.
        std::filesystem::remove(folder.file("a1.png"));
        CaptureStreams capture;
        std::istringstream answers(c.answers);
        FileHandle file(path, 0, 1);
        EXPECT_EQ(file.writeFile(Data("new"), answers), c.result) << c.answers;
        EXPECT_EQ(folder.read("a.png"), c.aPng) << c.answers;
        EXPECT_EQ(folder.read("a1.png"), c.a1Png) << c.answers;
        EXPECT_EQ(capture.out(), Question(path) + (c.declined ? "File will not be overwritten.\n" : ""));
        EXPECT_EQ(capture.err(), "");
    }
}

TEST_F(FileHandleWrite, UniquePolicyTakesTheFirstFreeNumber)
{
    setOverwritePolicy(OverwritePolicy::Unique);
    folder.write("a.png", "0");
    folder.write("a1.png", "1");
    FileHandle file(folder.file("a.png"), 0, 1);
    EXPECT_EQ(file.writeFile(Data("2")), writeWritten);
    EXPECT_EQ(folder.read("a2.png"), "2");
    EXPECT_EQ(folder.read("a.png"), "0");
    EXPECT_EQ(folder.read("a1.png"), "1");
    // The handle now stands for the file it really wrote, so callers can report the right name;
    // stem and file name change with the path.
    EXPECT_EQ(file.path(), folder.file("a2.png"));
    EXPECT_EQ(file.stem(), "a2");
    EXPECT_EQ(file.fileName(), "a2.png");
    EXPECT_EQ(file.extension(), "png");
}

TEST_F(FileHandleWrite, UniqueNamesTryOneToNinetyNine)
{
    struct Case { std::string path; std::vector<std::string> present; std::string unique; };
    // The number goes in front of the last extension, or at the end where there is none. x.tar.gz
    // counts as stem "x.tar", and so becomes x.tar2.gz once x.tar1.gz is taken. Names that merely
    // look similar, such as n.png1, do not use up a number. The original file need not exist:
    // image.png is absent and is numbered all the same.
    const Case cases[] = {
        {folder.file("image.png"), {}, folder.file("image1.png")},
        {folder.file("data"), {"data1", "data2"}, folder.file("data3")},
        {folder.file("x.tar.gz"), {"x.tar1.gz"}, folder.file("x.tar2.gz")},
        {folder.file("n.png"), {"n.png1", "n2.png"}, folder.file("n1.png")},
        {"pellim-unique-test-name.bin", {}, "pellim-unique-test-name1.bin"}, // no folder: no parent
    };
    for (const auto& c : cases) {
        for (const auto& name : c.present)
            folder.write(name, "");
        FileHandle file(c.path);
        EXPECT_TRUE(file.makeUniqueName()) << c.path;
        EXPECT_EQ(file.path(), c.unique);
        EXPECT_EQ(file.fileName(), PathToText(TextToPath(c.unique)->filename()));
    }
}

TEST_F(FileHandleWrite, NoFreeUniqueNameDeclinesTheWrite)
{
    setOverwritePolicy(OverwritePolicy::Unique);
    const std::string path = folder.write("full.png", "0");
    // Takes the names full1.png to full99.png, the whole range that is tried. full100.png would be
    // free, but must not be used.
    for (int n = 1; n <= 99; ++n)
        folder.write("full" + std::to_string(n) + ".png", "taken");
    CaptureStreams capture;
    FileHandle file(path, 0, 1);
    EXPECT_EQ(file.writeFile(Data("new")), writeDeclined);
    // After the failed search the handle has its first name back, not the last one tried.
    EXPECT_EQ(file.path(), path);
    EXPECT_EQ(file.stem(), "full");
    EXPECT_FALSE(std::filesystem::exists(folder.file("full100.png")));
    EXPECT_EQ(folder.read("full99.png"), "taken");
    EXPECT_EQ(capture.err(), "Warning: Skipping write of " + Quote(path)
                                 + " because no unique file name could be generated.\n");
}

// A link whose target has another name stands in for a name that a case-insensitive file
// system finds under another spelling.
TEST_F(FileHandleWrite, AnotherSpellingIsRenamedWithoutAQuestion)
{
    setOverwritePolicy(OverwritePolicy::Ask);
    folder.write("Target.png", "target");
    if (!MakeLink(folder, "Target.png", "a.png"))
        GTEST_SKIP() << "cannot create a link here";
    CaptureStreams capture;
    std::istringstream noAnswer;
    FileHandle file(folder.file("a.png"), 0, 1);
    // Writing to a.png itself would go through the link and replace the content of Target.png. The
    // new stem "a^" is free, so even the Ask policy has nothing to ask.
    EXPECT_EQ(file.writeFile(Data("new"), noAnswer), writeWritten);
    EXPECT_EQ(file.path(), folder.file("a^.png"));
    EXPECT_EQ(file.stem(), "a^");
    EXPECT_EQ(folder.read("a^.png"), "new");
    EXPECT_EQ(folder.read("Target.png"), "target");
    EXPECT_EQ(capture.out() + capture.err(), "");
}

// Two names that differ only in letter case are one file where letter case is ignored: the
// second keeps the first from being overwritten, whatever the policy.
TEST_F(FileHandleWrite, ANameStoredInOtherLetterCaseIsRenamed)
{
    folder.write("Case.png", "first");
    // Reading the file under another letter case succeeds only where case is ignored, so this
    // tells whether the test applies.
    if (folder.read("CASE.png") == "<missing>")
        GTEST_SKIP() << "this file system tells letter case apart";
    for (auto policy : {OverwritePolicy::Overwrite, OverwritePolicy::Skip, OverwritePolicy::Ask}) {
        setOverwritePolicy(policy);
        // Removes the file of the round before. Left in place, case^.png would itself be an
        // existing file: Skip would decline the write, and Ask would find no answer.
        std::filesystem::remove(*TextToPath(folder.file("case^.png")));
        CaptureStreams capture;
        std::istringstream noAnswer;
        FileHandle file(folder.file("case.png"), 0, 1);
        EXPECT_EQ(file.writeFile(Data("second"), noAnswer), writeWritten);
        EXPECT_EQ(file.path(), folder.file("case^.png"));
        EXPECT_EQ(folder.read("Case.png"), "first");
        EXPECT_EQ(folder.read("case^.png"), "second");
        EXPECT_EQ(capture.out() + capture.err(), "");
    }
}

TEST_F(FileHandleWrite, RenamedNameMeetsThePolicyLikeAnyOther)
{
    folder.write("Target.png", "target");
    if (!MakeLink(folder, "Target.png", "a.png"))
        GTEST_SKIP() << "cannot create a link here";
    // The name the handle moves to is taken as well, so the policy has to be applied to a^.png and
    // not to a.png. The messages below name the renamed path for the same reason.
    const std::string renamed = folder.write("a^.png", "earlier");
    {
        setOverwritePolicy(OverwritePolicy::Skip);
        CaptureStreams capture;
        FileHandle file(folder.file("a.png"), 0, 1);
        EXPECT_EQ(file.writeFile(Data("new")), writeDeclined);
        EXPECT_EQ(capture.err(), "Advisory: Skipping write of " + Quote(renamed)
                                     + " because a file already exists at that path.\n");
    }
    {
        setOverwritePolicy(OverwritePolicy::Ask);
        CaptureStreams capture;
        std::istringstream answers("s\n");
        FileHandle file(folder.file("a.png"), 0, 1);
        EXPECT_EQ(file.writeFile(Data("new"), answers), writeDeclined);
        EXPECT_EQ(capture.out(), Question(renamed) + "File will not be overwritten.\n");
    }
    {
        setOverwritePolicy(OverwritePolicy::Unique);
        FileHandle file(folder.file("a.png"), 0, 1);
        EXPECT_EQ(file.writeFile(Data("new")), writeWritten);
        // Both changes add up: first the caret for the spelling, then the number for the file
        // already at a^.png.
        EXPECT_EQ(file.path(), folder.file("a^1.png"));
        EXPECT_EQ(folder.read("a^1.png"), "new");
    }
    EXPECT_EQ(folder.read("a^.png"), "earlier");
    EXPECT_EQ(folder.read("Target.png"), "target");
}

TEST_F(FileHandleWrite, RenamingStopsAfterABoundedNumberOfSpellings)
{
    setOverwritePolicy(OverwritePolicy::Overwrite);
    folder.write("Target.png", "target");
    std::string stem = "a";
    // Makes 17 links, from a.png to "a" with 16 carets, so the search for another spelling runs
    // into its limit before it meets a free name. Even the Overwrite policy then declines, since
    // writing would reach Target.png.
    for (int i = 0; i <= 16; ++i, stem += "^")
        if (!MakeLink(folder, "Target.png", stem + ".png"))
            GTEST_SKIP() << "cannot create a link here";
    CaptureStreams capture;
    FileHandle file(folder.file("a.png"), 0, 1);
    EXPECT_EQ(file.writeFile(Data("new")), writeDeclined);
    EXPECT_EQ(folder.read("Target.png"), "target");
    // The warning names the path that was asked for, without the carets tried on the way.
    EXPECT_EQ(capture.err(), "Warning: Skipping write of " + Quote(folder.file("a.png"))
                                 + " because no unique file name could be generated.\n");
}

TEST_F(FileHandleWrite, FailedOpenIsAWriteError)
{
    setOverwritePolicy(OverwritePolicy::Overwrite);
    // The parent folders do not exist and writeFile() does not create them, so opening fails.
    const std::string path = folder.file("no/such/folder/out.png");
    {
        CaptureStreams capture;
        FileHandle file(path, 0, 1);
        EXPECT_EQ(file.writeFile(Data("x")), writeFailed);
        EXPECT_EQ(capture.err(), "Error: Failed to open file for writing: " + path + "\n");
    }
    {
        CaptureStreams capture;
        // Verbosity 0 silences the message but not the result, which is then the caller's only
        // sign of the failure.
        FileHandle quiet(path, 0, 0);
        EXPECT_EQ(quiet.writeFile(Data("x")), writeFailed);
        EXPECT_EQ(capture.err(), "");
    }
}

TEST_F(FileHandleWrite, BytesThatCannotReachTheDiskAreAWriteError)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // The device exists already, so a policy that asks or skips would end the write before a byte
    // was sent.
    setOverwritePolicy(OverwritePolicy::Overwrite);
    CaptureStreams capture;
    FileHandle file("/dev/full", 0, 1);
    // Small enough to sit in the stream's buffer until it is flushed.
    EXPECT_EQ(file.writeFile(Data("tiny")), writeFailed);
    // Opening this device works and storing to it fails, so the message is about writing. Success
    // may therefore be reported only after the flush.
    EXPECT_EQ(capture.err(), "Error: Failed to write to file: /dev/full\n");
}

TEST_F(FileHandleWrite, OpenFileInJoinsTheSanitizedNameAndSuffix)
{
    struct Case { std::string name; std::string suffix; SanitizePolicy policy; std::string fileName; };
    // The slash in the name is replaced like the colon, so it cannot lead into a subfolder. With
    // PercentCodes each becomes its character code, ":" giving %3A. An empty suffix adds no dot.
    const Case cases[] = {
        {"ab:c/d", "onix", SanitizePolicy::FullWidth, "ab\xEF\xBC\x9A" "c\xEF\xBC\x8F" "d.onix"},
        {"ab:c/d", "png", SanitizePolicy::PercentCodes, "ab%3Ac%2Fd.png"},
        {"plain", "", SanitizePolicy::FullWidth, "plain"},
        {"TXMPfont", "png", SanitizePolicy::FullWidth, "TXMPfont.png"},
    };
    for (const auto& c : cases) {
        setSanitizePolicy(c.policy);
        FileHandle file = openFileIn(folder.path(), c.name, c.suffix, 0, 1);
        EXPECT_EQ(file.path(), folder.file(c.fileName)) << c.name;
        EXPECT_EQ(file.fileName(), c.fileName);
        EXPECT_FALSE(file.exists());
    }
}

#ifndef _WIN32
TEST_F(FileHandleWrite, AWriteThatFailsHalfWayLeavesTheOldFileAsItWas)
{
    // A file size limit makes the write fail after its first bytes have reached the disk.
    folder.write("kept.onix", "old bytes");
    setOverwritePolicy(OverwritePolicy::Overwrite);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default this signal ends the process when a file grows past the limit. Ignored, it lets
    // the write return an error instead, so it has to be set before the limit is lowered.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit changes. A lowered hard limit could not be raised again without
    // privileges, and the restore below would fail.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    CaptureStreams capture;
    FileHandle file(folder.file("kept.onix"), 0, 1);
    // 100000 bytes are far above the limit of 4096. The result is kept in a variable so that limit
    // and handler are restored before any check can report or leave the test.
    const int result = file.writeFile(ByteArray(100000, 7));
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, writeFailed);
    EXPECT_EQ(capture.err(), "Error: Failed to write to file: " + folder.file("kept.onix") + "\n");
    EXPECT_EQ(folder.read("kept.onix"), "old bytes");
    // The unfinished file beside the target has to be gone too, or it would remain in the user's
    // folder after the failure.
    EXPECT_FALSE(std::filesystem::exists(*TextToPath(folder.file("kept.onix.partial"))));

    // Written in full, the new bytes take the old file's place.
    EXPECT_EQ(FileHandle(folder.file("kept.onix"), 0, 1).writeFile(Data("new bytes")), writeWritten);
    EXPECT_EQ(folder.read("kept.onix"), "new bytes");
    EXPECT_FALSE(std::filesystem::exists(*TextToPath(folder.file("kept.onix.partial"))));
}
#endif
