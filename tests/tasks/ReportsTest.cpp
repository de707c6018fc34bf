// The file information report, the raw descriptor tables and the template list.
#include "tasks/GameDataManager.h"

#include "support/CaptureStreams.h"
#include "support/Format.h"
#include "tasks/TaskFixtures.h"

#include <gtest/gtest.h>

namespace {

// The task's output, without the "Opened" lines of loading.
std::string Report(const std::vector<std::string>& paths, int32_t stageCount, TaskId task, std::string tag = {},
                   std::string* err = nullptr)
{
    // Created before the manager, so that the messages of opening the files are caught along with
    // those of the task.
    CaptureStreams capture;
    GameDataManager manager(kNoInlineImages, 1);
    for (const auto& path : paths)
        manager.openFile(path, stageCount);
    FilterSettings filter;
    filter.tag = std::move(tag);
    // The filter counts as given only when there is a tag; an empty tag runs the task unfiltered.
    filter.filterGiven = !filter.tag.empty();
    manager.performTask("", "", task, filter, ListSettings{});
    if (err)
        *err = capture.err();
    std::string out = capture.out();
    // Removes each line from "Opened " through its newline: for "Opened a.dat\n" at 0 the newline
    // is at 12, so 12 + 1 - 0 = 13 characters go. Report text containing "Opened " would be cut as
    // well, so no expected text may use that word with a space after it.
    for (size_t at = out.find("Opened "); at != std::string::npos; at = out.find("Opened "))
        out.erase(at, out.find('\n', at) + 1 - at);
    return out;
}

// Patches a header word of a written fixture.
FixtureBytes Patched(FixtureBytes bytes, size_t offset, uint16_t value)
{
    // The low byte goes first, so 0x070C is stored as 0C 07. The bytes are taken by value, which
    // leaves the caller's fixture as it was.
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    return bytes;
}

} // namespace

// The wording shows how far the header bears out the suffix. A wrong checksum, header size or
// packing version turns "This is" into "Judging from the file suffix, this appears to be", and the
// report ends there without header fields. An unknown data version is milder: the sentence says
// so, but the fields still follow.
TEST(FileInfo, SentencesFollowKindVariantAndCreator)
{
    TempFolder folder;
    const FixtureBytes pc10 = LevelOf({"TXMP"}, kPC10).build();
    const std::string size = std::to_string(pc10.size()) + " bytes";
    GameDataFixture odat = LevelOf({"TXMP"});
    odat.packingVersion = PackingChars("VR34");
    GameDataFixture unknownPacking = LevelOf({"TXMP"}, kPC10);
    unknownPacking.packingVersion = PackingTag("VR99");
    FixtureBytes badChecksum = pc10;
    // Flips the lowest bit of the first byte, which is the low end of the checksum: ...271F
    // becomes the ...271E that the report has to show.
    badChecksum[0] ^= 1;

    struct Case {
        std::string name;
        FixtureBytes bytes;
        std::string sentence; // the report after its first line, up to the header fields
    };
    // The header size is the word at offset 12, changed here from 64 to 60. The two .odat cases
    // come from the same fixture and differ only in the words at 56 and 58, which decide between
    // an unknown data version and the latest one.
    const Case cases[] = {
        {"notes.txt", {1, 2, 3}, "This is a file that could not be recognized by its file suffix (txt).\n"},
        {"level.dat", pc10,
         "This is a 32-bit level data file of " + size + " in PC 1.0 (Windows retail) format, created by Bungie.\n"
         "-File Header-\n"},
        {"odd.dat", Patched(pc10, 12, 60),
         "Judging from the file suffix, this appears to be a 32-bit level data file of " + size +
             " in PC 1.0 (Windows retail) format, created by Bungie.\nIt has an unexpected header size of 60 "
             "bytes.\n"},
        {"stray.dat", badChecksum,
         "Judging from the file suffix, this appears to be a 32-bit level data file of " + size +
             " with an unknown checksum, 0x3BCDF33DC271E.\n"},
        {"packed.dat", unknownPacking.build(),
         "Judging from the file suffix, this appears to be a 32-bit level data file of " + size +
             " in PC 1.0 (Windows retail) format with an unknown packing version, \"VR99\".\n"},
        {"level.raw", {1, 2, 3, 4},
         "This is a 32-bit raw data file (as far as can be ascertained by the file suffix) of 4 bytes.\n"},
        {"level.oraw", {1, 2, 3, 4},
         "Judging from the file suffix, this appears to be a 64-bit raw data file (but the identifying internal "
         "tag could not be found) of 4 bytes.\n"},
        {"old.odat", odat.build(),
         "This is a 64-bit level data file of " + std::to_string(odat.build().size()) +
             " bytes in PC 1.1 (Mac OS retail/demo, Windows demo) format, created by Pellim.\nHowever it uses an "
             "unknown data version (\"2000/00/00\").\n-File Header-\n"},
        {"new.odat", Patched(Patched(odat.build(), 56, 0x070C), 58, 0x18),
         "This is a 64-bit level data file of " + std::to_string(odat.build().size()) +
             " bytes in PC 1.1 (Mac OS retail/demo, Windows demo) format, created by Pellim.\nIt uses the latest "
             "data version known to Pellim.\n-File Header-\n"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file(c.name);
        WriteFixtureFile(path, c.bytes);
        const std::string report = Report({path}, 3, TaskId::Info);
        const std::string heading = "Getting info on file " + c.name + ".\n";
        // Compares only the front of the report, so the cases need not repeat the header fields,
        // which have a test of their own.
        EXPECT_EQ(report.substr(0, heading.size() + c.sentence.size()), heading + c.sentence) << c.name;
        // The ending of the expected sentence says which kind of case this is. If it closes with
        // the header heading, fields must follow; if not, the report must have exactly this
        // length, so that nothing is printed after the sentence.
        if (c.sentence.ends_with("-File Header-\n"))
            EXPECT_NE(report.find("\ntotal checksum: 0x"), std::string::npos) << report;
        else
            EXPECT_EQ(report.size(), heading.size() + c.sentence.size()) << report;
    }
}

TEST(FileInfo, HeaderFieldsOfALevel)
{
    TempFolder folder;
    FixtureHeader header;
    const std::string path = folder.file("level.dat");
    // build fills in the header as it writes, and the block offsets and sizes below come from
    // there. The expectation thus follows the fixture's layout if that changes; the counts of 2
    // follow from the two tags.
    WriteFixtureFile(path, LevelOf({"TXMP", "ONCC"}, kPC10).build(nullptr, &header));
    const std::string report = Report({path}, 3, TaskId::Info);
    const std::string fields = txt::format("-File Header-\n"
                                           "total checksum: 0x3BCDF33DC271F\n"
                                           "packing version: VR31\n"
                                           "header size: 64 bytes\n"
                                           "instance descriptor size: 20 bytes\n"
                                           "template descriptor size: 16 bytes\n"
                                           "name descriptor size: 8 bytes\n"
                                           "instance descriptor count: 2\n"
                                           "name descriptor count: 2\n"
                                           "template descriptor count: 2\n"
                                           "data block offset: 0x{:X}\n"
                                           "data block size: {} bytes\n"
                                           "name block offset: 0x{:X}\n"
                                           "name block size: {} bytes\n",
                                           header.dataBlockOffset, header.dataBlockSize, header.nameBlockOffset,
                                           header.nameBlockSize);
    // Keeps the unsigned subtraction below from wrapping round when the report is too short.
    ASSERT_GE(report.size(), fields.size());
    EXPECT_EQ(report.substr(report.size() - fields.size()), fields);
}

// The instance descriptors start at 0x40, right after the 64-byte header, and are 20 bytes each,
// which puts #1 at 0x54. Data offsets count from the start of the data block: 0x8 and 0x28 lie 32
// bytes apart, the size of one instance, and the absolute address adds dataBlockOffset.
TEST(RawTables, EveryDescriptorWithItsPosition)
{
    TempFolder folder;
    FixtureLayout layout;
    FixtureHeader header;
    FixtureBytes bytes = LevelOf({"TXMP", "ONCC"}).build(&layout, &header);
    // Name descriptor indexes are shown with at least four digits.
    bytes = Patched(bytes, layout.nameTable, 7);
    // The second name descriptor begins 8 bytes after the first. Low byte first, 39 30 reads as
    // 0x3039 = 12345, which shows that four digits are a minimum and longer numbers are not cut,
    // while 7 is padded to 0007.
    bytes[layout.nameTable + 8] = 0x39; // 12345
    bytes[layout.nameTable + 9] = 0x30;
    const std::string path = folder.file("level.dat");
    WriteFixtureFile(path, bytes);

    const std::string tables = Report({path}, 6, TaskId::RawTables);
    const std::string expected = txt::format(
        "Printing raw tables for level.dat.\n"
        "-Template Descriptors-\n"
        "template descriptor at 0x{0:X} (tag 0x54584D50):\n   template checksum: 0x0\n   tag: TXMP\n   num used: 1\n\n"
        "template descriptor at 0x{1:X} (tag 0x4F4E4343):\n   template checksum: 0x0\n   tag: ONCC\n   num used: 1\n\n"
        "-Name Descriptors-\n0007\n12345\n\n"
        "-Instance Descriptors-\n"
        "instance descriptor #0 at 0x40:\n   tag: TXMP\n   data offset: 0x8 (abs. address 0x{2:X})\n"
        "   name offset: 0x0\n   data size: 32 bytes\n   descriptor flags: \n\n"
        "instance descriptor #1 at 0x54:\n   tag: ONCC\n   data offset: 0x28 (abs. address 0x{3:X})\n"
        "   name offset: 0x8\n   data size: 32 bytes\n   descriptor flags: \n\n",
        layout.templateTable, layout.templateTable + 16, header.dataBlockOffset + 8, header.dataBlockOffset + 0x28);
    EXPECT_EQ(tables, expected);

    // A tag filter drops the name descriptors and the other tags, but keeps the numbering.
    const std::string filtered = Report({path}, 6, TaskId::RawTables, "ONCC");
    EXPECT_EQ(filtered.find("-Name Descriptors-"), std::string::npos);
    EXPECT_EQ(filtered.find("TXMP"), std::string::npos);
    EXPECT_NE(filtered.find("instance descriptor #1 at 0x54:\n"), std::string::npos) << filtered;
}

// This format has two more fields in each instance descriptor than the tables above show: a
// template checksum ahead of the tag, and a creation date. For the date only its label is checked,
// not its value.
TEST(RawTables, AlphaSixDescriptorsCarryChecksumAndDate)
{
    TempFolder folder;
    GameDataFixture fixture = LevelOf({"TXMP"}, kWinA6);
    fixture.instances[0].templateChecksum = 0xABC;
    const std::string path = folder.file("level.dat");
    WriteFixtureFile(path, fixture.build());
    const std::string tables = Report({path}, 6, TaskId::RawTables);
    EXPECT_NE(tables.find("instance descriptor #0 at 0x40:\n   template checksum: 0xABC\n   tag: TXMP\n"),
              std::string::npos)
        << tables;
    EXPECT_NE(tables.find("   creation date: "), std::string::npos) << tables;
}

// Checksums are gathered by tag over all the files opened. Tags come out in alphabetical order
// though TXMP is stored first, and the checksums of one tag in rising order, so 0x10 from the
// second file stands before 0x20 from the first. Two different values for a tag bring the conflict
// mark.
TEST(TemplateList, ChecksumsAcrossFiles)
{
    TempFolder folder;
    GameDataFixture first = LevelOf({"TXMP", "ONCC"});
    // Replaces the template table that LevelOf set up, to give each tag a checksum of the test's
    // choosing.
    first.templates = {{0x20, "TXMP", 1}, {0x5, "ONCC", 1}};
    GameDataFixture second = LevelOf({"TXMP"});
    second.templates = {{0x10, "TXMP", 1}};
    const std::string a = folder.file("a.dat"), b = folder.file("b.dat");
    WriteFixtureFile(a, first.build());
    WriteFixtureFile(b, second.build());

    EXPECT_EQ(Report({a, b}, 6, TaskId::TemplateList),
              "Printing template list for 2 files.\nONCC: 0x5\nTXMP: 0x10 / 0x20 [checksum conflict across files]\n");
    EXPECT_EQ(Report({a}, 6, TaskId::TemplateList), "Printing template list for 1 file.\nONCC: 0x5\nTXMP: 0x20\n");
    // A filter that matches nothing still gets the heading, and the notice goes to standard output
    // as a result, not as an error.
    EXPECT_EQ(Report({a}, 6, TaskId::TemplateList, "SNDD"),
              "Printing template list for 1 file.\nNo templates found with the specified filter.\n");
    std::string err;
    // With no file readable there is no heading either, only an error. The error is searched for
    // and not compared whole, so whatever opening the missing file prints does not matter.
    EXPECT_EQ(Report({folder.file("none.dat")}, 6, TaskId::TemplateList, "", &err), "");
    EXPECT_NE(err.find("Error: No files could be read far enough to collect template descriptors.\n"),
              std::string::npos)
        << err;
}
