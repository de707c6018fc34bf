/*
 * Drives the template factory with small fake tables and, where the table argument is left out,
 * with the real ones. A tag path, format and checksum go in, and the choice is read back from the
 * object: either a table's class or the catch-all that stores raw data. The caller's two sets
 * remember which tags were already advised about, so they must live as long as one file is being
 * read. Other tests look up single table rows and build throwaway instances from them.
 */
#include "model/TemplateFactory.h"
#include "model/Template.h"
#include "support/CaptureStreams.h"
#include "model/TemplateCatchAll.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Stand-ins for template classes, so the factory's choices can be seen before the real
// classes exist.
struct FakeTemplate : Template {
    FakeTemplate(std::string path, const std::string& name, int format, bool isCertified)
        : Template(std::move(path), name, format)
    {
        // certified belongs to the base class, so it can't go in the initializer list.
        certified = isCertified;
    }
};

// A table row stores a plain function taking only name and format, so the path and the certified
// flag have to be template arguments.
template <const char* Path, bool Certified>
std::unique_ptr<Template> MakeFake(const std::string& name, int format)
{
    return std::make_unique<FakeTemplate>(Path, name, format, Certified);
}

// The paths are named arrays because a string literal can't be used directly as a template
// argument.
constexpr char binaPath[] = "BINA";
constexpr char objcPath[] = "BINA/OBJC";
constexpr char par3Path[] = "BINA/PAR3";
constexpr char charPath[] = "BINA/OBJC/CHAR";
constexpr char snddPath[] = "SNDD";
constexpr char txmpPath[] = "TXMP";

// The five numbers are the expected checksums for formats 0 to 4. In this table a zero beside a
// create function means the class isn't supported in that format, as with SNDD in format 0.
constexpr FactoryEntry fakeMain[] = {
    {TagFromText("ABNA"), nullptr, {0, 0, 0, 0, 0}},
    {TagFromText("BINA"), MakeFake<binaPath, true>, {0xDB41, 0xDB41, 0xDB41, 0x15E11, 0x15E11}},
    {TagFromText("SNDD"), MakeFake<snddPath, false>, {0, 0x370578, 0x411EB, 0x411EB, 0x411EB}},
    {TagFromText("TXMP"), MakeFake<txmpPath, true>, {0x891187581, 0x891187581, 0x8911EEB5F, 0x8911EEB5F, 0x98E2E2E01}},
};
// The zeros here don't block anything: a BINA path is checked against the BINA row of the main
// table, so BINA/OBJC with 0xDB41 passes in format 1.
constexpr FactoryEntry fakeBina[] = {
    {TagFromText("OBJC"), MakeFake<objcPath, true>, {0, 0, 0, 0, 0}},
    {TagFromText("ONIE"), nullptr, {0, 0, 0, 0, 0}},
    {TagFromText("PAR3"), MakeFake<par3Path, false>, {0, 0, 0, 0, 0}},
};
constexpr FactoryEntry fakeObjc[] = {
    {TagFromText("CHAR"), MakeFake<charPath, true>, {0, 0, 0, 0, 0}},
    {TagFromText("WEAP"), nullptr, {0, 0, 0, 0, 0}},
};
const FactoryTableSet fakeTables = {fakeMain, fakeBina, fakeObjc};

// What came out of the factory: the class's tag path, or "catch-all " and the catch-all's tag.
std::string Describe(const std::unique_ptr<Template>& t)
{
    if (!t)
        return "null";
    // A catch-all carries a real tag as its path, so without this type test a TXMP stored as raw
    // data would look the same as one made by its own class.
    if (dynamic_cast<const TemplateCatchAll*>(t.get()))
        return "catch-all " + t->tagPath;
    return t->tagPath;
}

} // namespace

TEST(TemplateFactory, ChoosesTheMostSpecificClassOfTheChain)
{
    struct Case { const char* path; int format; uint64_t checksum; const char* result; std::string advisory; };
    // The format picks the checksum column: in format 3 TXMP expects 0x8911EEB5F, so 0x891187581,
    // which fits formats 0 and 1, ends in a catch-all. Malformed paths (a tag of the wrong length,
    // an unknown parent, a wrong separator) give null without a message.
    const Case cases[] = {
        {"TXMP", 3, 0x8911EEB5F, "TXMP", ""},
        {"TXMP", 3, 0x891187581, "catch-all TXMP",
         "Advisory: Template \"TXMP\" checksum 0x891187581 is not recognized for this format; it will be stored as "
         "raw binary data.\n"},
        {"TXMP", 3, 0, "TXMP", ""},            // no template descriptor: no check at all
        {"TXMP", 5, 0x1234, "TXMP", ""},       // unidentified variant: no check
        {"SNDD", 0, 0x370578, "catch-all SNDD",
         "Advisory: Template \"SNDD\" is not supported in this format; it will be stored as raw binary data.\n"},
        {"ABNA", 1, 0xDEADBEEF, "catch-all ABNA", ""},
        {"ZZZZ", 1, 0xDEADBEEF, "catch-all ZZZZ", ""}, // a tag that no table knows
        {"BINA/OBJC/CHAR", 3, 0x15E11, "BINA/OBJC/CHAR", ""},
        {"BINA/OBJC/WEAP", 3, 0x15E11, "BINA/OBJC", ""},
        {"BINA/OBJC", 1, 0xDB41, "BINA/OBJC", ""},
        {"BINA/PAR3", 4, 0x15E11, "BINA/PAR3", ""},
        {"BINA/ONIE", 2, 0xDB41, "BINA", ""},
        // A BINA checksum the class does not know: the catch-all keeps the instance's own tag.
        {"BINA/OBJC/CHAR", 1, 0x15E11, "catch-all BINA",
         "Advisory: Template \"CHAR\" checksum 0x15E11 is not recognized for this format; it will be stored as "
         "raw binary data.\n"},
        {"TXM", 1, 0, "null", ""},
        {"BINA/OBJ", 1, 0, "null", ""},
        {"XINA/PAR3", 1, 0, "null", ""},
        {"BINA/OBJC/CHARX", 1, 0, "null", ""},
        {"BINA-OBJC/CHAR", 1, 0, "null", ""},
    };
    for (const Case& c : cases) {
        // New sets for each case, or a tag advised about earlier could keep a later case silent.
        std::set<std::string> unsupported, checksum;
        CaptureStreams capture;
        std::unique_ptr<Template> t =
            CreateTemplateForTagPath(c.path, "inst", c.format, c.checksum, unsupported, checksum, fakeTables);
        EXPECT_EQ(Describe(t), c.result) << c.path;
        EXPECT_EQ(capture.err(), c.advisory) << c.path;
        EXPECT_EQ(capture.out(), "") << c.path;
        if (t) {
            EXPECT_EQ(t->instanceName, "inst");
            EXPECT_EQ(t->formatVersion, c.format);
        }
    }
}

TEST(TemplateFactory, AdvisesOncePerTagAndFile)
{
    // Shared by the three rounds, so only the first one prints, while the catch-all is still
    // returned in all of them.
    std::set<std::string> unsupported, checksum;
    CaptureStreams capture;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Describe(CreateTemplateForTagPath("SNDD", "s", 0, 0x370578, unsupported, checksum, fakeTables)),
                  "catch-all SNDD");
        EXPECT_EQ(Describe(CreateTemplateForTagPath("TXMP", "t", 0, 0x42, unsupported, checksum, fakeTables)),
                  "catch-all TXMP");
    }
    EXPECT_EQ(capture.err(),
              "Advisory: Template \"SNDD\" is not supported in this format; it will be stored as raw binary data.\n"
              "Advisory: Template \"TXMP\" checksum 0x42 is not recognized for this format; it will be stored as "
              "raw binary data.\n");
    // The two reasons are tracked apart: SNDD has a zero for format 0, whereas TXMP has a checksum
    // there that 0x42 doesn't match.
    EXPECT_EQ(unsupported, std::set<std::string>{"SNDD"});
    EXPECT_EQ(checksum, std::set<std::string>{"TXMP"});

    // Another file starts with empty sets and is told again.
    std::set<std::string> otherUnsupported, otherChecksum;
    CaptureStreams again;
    CreateTemplateForTagPath("SNDD", "s", 0, 0x370578, otherUnsupported, otherChecksum, fakeTables);
    EXPECT_NE(again.err(), "");
}

TEST(TemplateFactory, RowsWithoutAClassYetGiveCatchAllsTaggedAsTheInstance)
{
    // With the real tables a row stays without a create function until its class exists.
    std::set<std::string> unsupported, checksum;
    CaptureStreams capture;
    EXPECT_EQ(Describe(CreateTemplateForTagPath("ABNA", "a", 1, 0x1234, unsupported, checksum)), "catch-all ABNA");
    // WEAP objects have no class, so the object list's class reads them.
    EXPECT_EQ(Describe(CreateTemplateForTagPath("BINA/OBJC/WEAP", "b", 3, 0x15E11, unsupported, checksum)),
              "BINA/OBJC");
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(Describe(CreateTemplateForTagPath("TXMP", "t", 3, 0x891187581, unsupported, checksum)),
              "catch-all TXMP");
    EXPECT_NE(capture.err().find("checksum 0x891187581 is not recognized"), std::string::npos);
}

TEST(TemplateFactory, EntryInfo)
{
    CaptureStreams capture;
    auto abna = getFactoryEntryInfo(FactoryMain, 0);
    ASSERT_TRUE(abna);
    EXPECT_EQ(abna->tableName, "Main");
    EXPECT_EQ(abna->tagText, "ABNA");
    EXPECT_FALSE(abna->hasTemplate);
    EXPECT_FALSE(abna->certified);
    auto weap = getFactoryEntryInfo(FactoryBINA_OBJC, 15);
    ASSERT_TRUE(weap);
    EXPECT_EQ(weap->tableName, "BINA/OBJC");
    EXPECT_EQ(weap->tagText, "WEAP");
    // A row past the end gives an empty result silently; an unknown table number, as below, also
    // reports an error.
    EXPECT_FALSE(getFactoryEntryInfo(FactoryMain, 103));
    EXPECT_EQ(capture.err(), "");
    EXPECT_FALSE(getFactoryEntryInfo(3, 0));
    EXPECT_EQ(capture.err(), "Error: Asked to retrieve entry from a non-existent factory table.\n");

    // The fake rows state certification only through their create functions, so the flag has to
    // come from an instance made by one.
    auto txmp = getFactoryEntryInfo(FactoryMain, 3, fakeTables);
    ASSERT_TRUE(txmp);
    EXPECT_EQ(txmp->tagText, "TXMP");
    EXPECT_TRUE(txmp->hasTemplate);
    EXPECT_TRUE(txmp->certified);
    auto sndd = getFactoryEntryInfo(FactoryMain, 2, fakeTables);
    ASSERT_TRUE(sndd);
    EXPECT_TRUE(sndd->hasTemplate);
    EXPECT_FALSE(sndd->certified);
}

TEST(TemplateFactory, DummyInstances)
{
    struct Case { int table; size_t row; bool made; std::string err; };
    // fakeMain has rows 0 to 3, so row 4 is the first one outside. A row without a class gives
    // null in silence, but a bad row or table number is reported.
    const Case cases[] = {
        {FactoryMain, 1, true, ""},
        {FactoryMain, 0, false, ""}, // a row without a class
        {FactoryMain, 4, false, "Error: Asked to make dummy instance for entry outside of factory table.\n"},
        {3, 0, false, "Error: Asked to make dummy instance from a non-existent factory table.\n"},
        {FactoryBINA_OBJC, 0, true, ""},
    };
    for (const Case& c : cases) {
        CaptureStreams capture;
        std::unique_ptr<Template> t = makeDummyInstance(c.table, c.row, fakeTables);
        EXPECT_EQ(t != nullptr, c.made) << c.table << " " << c.row;
        EXPECT_EQ(capture.err(), c.err);
        if (t) {
            EXPECT_EQ(t->instanceName, "<temp>");
            EXPECT_EQ(t->formatVersion, 3);
        }
    }
    CaptureStreams capture;
    // The same row number that getFactoryEntryInfo passes over silently is an error here.
    EXPECT_EQ(makeDummyInstance(FactoryMain, 103), nullptr);
    EXPECT_EQ(capture.err(), "Error: Asked to make dummy instance for entry outside of factory table.\n");
}
