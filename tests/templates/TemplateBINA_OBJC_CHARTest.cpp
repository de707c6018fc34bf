// Character placement lists: the object record in its three sizes, the size check, the value
// names, and lists loaded from whole level files.
#include "model/CreateFunctions.h"
#include "templates/TemplateBINA_OBJC_CHAR.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "fixtures/TemplateFields.h"
#include "model/FactoryTables.h"
#include "model/TemplateFactory.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

namespace {

// The values of one character object, in record order.
struct Character {
    // The initial values make any member a test object does not set come out as zero bytes or as
    // text of NULs alone. The member order follows the record, but the bytes are laid out by
    // WriteCharacter, so a new member needs a line there too.
    uint32_t objectId = 0;
    uint32_t objectFlags = 0;
    std::array<float, 6> placement{};
    uint32_t characterFlags = 0;
    std::string characterClass, characterName, weaponName;
    // spawn, death, notice, alarm, hurt, defeat, out of ammo, no path
    std::array<std::string, 8> scripts;
    int32_t healthDelta = 0;
    uint32_t jobType = 0;
    // Four path IDs come first, then six pairs of a use count and a drop count: 4 + 6 * 2 = 16
    // values of two bytes each, 32 bytes in the record.
    std::array<uint16_t, 16> idsAndItems{}; // patrol path ID to unused item (drop)
    uint32_t team = 0;
    uint32_t clipPercentage = 0;
    std::array<uint32_t, 4> alerts{}; // initial, minimum, job start, investigate
    uint32_t alarmGroups = 0;
    // Strong unseen, weak unseen, strong seen and weak seen share one set of names, while lost has
    // its own. Code 1 therefore reads as "Forget" in the second value but as "Keep looking" in the
    // last.
    std::array<uint32_t, 5> pursuits{}; // strong unseen, weak unseen, strong seen, weak seen, lost
};

// Text in a fixed number of bytes: NUL-padded, or all of them when the text fills them.
void FixedText(Bytes& b, const std::string& text, size_t width)
{
    // The padding is worked out from the bytes this call added, since the buffer already holds the
    // fields before it. "guard_01" in 32 bytes gives 8 characters and 24 zeros.
    const size_t start = b.size();
    // Cutting the text to the width first keeps the subtraction below from going under zero, which
    // in size_t would ask for a huge number of zeros.
    b.chars(text.substr(0, width));
    b.zeros(width - (b.size() - start));
}

// The size word and the object in the record of that size (544, or 448 and 480 of Windows
// alpha 6, which lack the last two scripts and, at 448, the defeat script too).
void WriteCharacter(Bytes& b, const Character& c, uint32_t recordSize)
{
    // The size word does not count itself: a record of 544 bytes takes 548 in the list. The 544
    // are the head of 36 (tag, ID, flags, six floats), character flags 4, the three names 160,
    // eight scripts 256, health and job 8, the 16 short values 32, team and clip 8, alerts 16,
    // alarm groups 4 and pursuits 20.
    b.u32(recordSize).tag("CHAR").u32(c.objectId).u32(c.objectFlags);
    for (float f : c.placement)
        b.u32(std::bit_cast<uint32_t>(f));
    b.u32(c.characterFlags);
    FixedText(b, c.characterClass, 64);
    FixedText(b, c.characterName, 32);
    FixedText(b, c.weaponName, 64);
    // Each script takes 32 bytes, which is the whole difference between the records: 448 + 32 =
    // 480 and 480 + 2 * 32 = 544. Any size other than 544 and 480 gets five scripts, so a caller
    // that passes some other size writes an object that does not match its own size word.
    const size_t scripts = recordSize == 544 ? 8 : recordSize == 480 ? 6 : 5;
    for (size_t s = 0; s < scripts; ++s)
        FixedText(b, c.scripts[s], 32);
    // The cast keeps the bit pattern of a negative delta: -25 is written as 0xFFFFFFE7 and must be
    // read back as the signed -25.
    b.u32(static_cast<uint32_t>(c.healthDelta)).u32(c.jobType);
    for (uint16_t v : c.idsAndItems)
        b.u16(v);
    b.u32(c.team).u32(c.clipPercentage);
    for (uint32_t v : c.alerts)
        b.u32(v);
    b.u32(c.alarmGroups);
    for (uint32_t v : c.pursuits)
        b.u32(v);
}

// An object list at byte `at` of a pool: the header, the objects, the zero word.
FixtureBytes CharacterPool(size_t at, const std::vector<Character>& characters, uint32_t recordSize)
{
    Bytes b;
    b.zeros(at);
    // The list size 0x1234 is not the true length of the list. The tests still expect every object
    // to be found, so the objects have to be followed by their own size words and the zero word,
    // not by this number.
    b.tag("OBJC").u32(0x1234).u32(39);
    for (const Character& c : characters)
        WriteCharacter(b, c, recordSize);
    // This word stands where the next object's size would, so the reader takes it as a size of 0
    // and stops. It shows up as the field "next object size [end]".
    b.u32(0);
    return b.data;
}

// Holds just the two words that point at the aux data. The full packet has eight bytes before
// them, which puts the size at 0x8; a test that calls readInstanceData itself must add those bytes
// in front.
FixtureBytes Packet(uint32_t auxSize, uint32_t auxOffset)
{
    Bytes b;
    b.u32(auxSize).u32(auxOffset);
    return b.data;
}

const Character kommando = [] {
    Character c;
    c.objectId = 0x1001;
    c.objectFlags = 0x2;
    c.placement = {10.5f, -2.0f, 300.25f, 0.0f, 90.0f, 0.0f};
    // Bits 0 and 10, listed as "player, boss" in the dump: two names with a gap between them show
    // that each bit is looked up by its own number.
    c.characterFlags = 0x401;
    c.characterClass = "striker_easy_1";
    c.characterName = "guard_01";
    c.weaponName = "w1_tap";
    c.scripts = {"spawn_guard", "die_guard", "notice", "alarm", "hurt", "defeated", "no_ammo", "lost"};
    c.healthDelta = -25;
    c.jobType = 9; // no job type has this code
    // All sixteen values differ, so two neighbouring fields that changed places would show in the
    // dump.
    c.idsAndItems = {7, 8, 9, 10, 1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16};
    c.team = 5;
    c.clipPercentage = 50;
    c.alerts = {0, 1, 2, 4};
    c.alarmGroups = 0x3;
    c.pursuits = {6, 1, 7, 2, 1};
    return c;
}();

// Its name fills all 32 bytes, so no NUL ends it; the next field must still start after them.
const Character konoko = [] {
    Character c;
    c.objectId = 0x1002;
    // Bit 12, the highest bit that has a name in the character flags.
    c.characterFlags = 0x1000;
    c.characterClass = "konoko_generic";
    c.characterName = "a_name_of_exactly_thirty_two_chr";
    c.weaponName = "w3_phr";
    // One different letter for each script, so a script read 32 bytes too early or too late shows
    // a wrong letter instead of passing by chance.
    c.scripts = {"s", "d", "n", "a", "h", "f", "o", "p"};
    c.jobType = 3;
    c.team = 1;
    // Together with the alerts 0, 1, 2 and 4 of the other character, these cover all five alert
    // codes, "Lull" to "Combat".
    c.alerts = {4, 3, 2, 1};
    c.pursuits = {0, 3, 4, 5, 2};
    return c;
}();

std::vector<std::string> FieldNames(const Template& t, size_t from)
{
    // The names are copied into strings so that they can be compared with a list of literals in
    // one step, which checks order and count as well as spelling.
    std::vector<std::string> names;
    for (size_t i = from; i < t.auxFields.size(); ++i)
        names.emplace_back(t.auxFields[i]->name());
    return names;
}

// Returns the first field of that name, or null if there is none. A field that a variant lacks is
// still found, because it stays in auxFields with the order -1; null means that no such field was
// built at all. The pointer is the template's own and must not be used after the template is gone.
const Field* FindAuxField(const Template& t, std::string_view name)
{
    for (const Field* field : t.auxFields)
        if (field->name() == name)
            return field;
    return nullptr;
}

} // namespace

TEST(TemplateBINA_OBJC_CHAR, APC11LevelReadsItsCharactersFromTheSeparateFile)
{
    GameDataFixture fixture;
    fixture.variant = kPC11;
    // The list does not start at 0 in the pool, so a reader that ignored the offset in the packet
    // would meet zeros instead of the "OBJC" tag.
    constexpr uint32_t at = 24;
    const FixtureBytes pool = CharacterPool(at, {kommando, konoko}, 544);
    fixture.instances = {{"BINA", "characters", 0, Packet(static_cast<uint32_t>(pool.size() - at), at)}};
    fixture.templates = {{0x15E11, "BINA", 1}};
    TempFolder temp;
    // The raw file is as long as the separate file but all zeros. A read from the wrong file would
    // stay in bounds and report nothing, yet it would find no tag, and the class check below would
    // fail.
    temp.write("level.raw", FixtureBytes(pool.size(), 0));
    temp.write("level.sep", pool);
    const OpenedGameData opened = OpenGameData(temp.write("level.dat", fixture.build()), 9);
    // An assertion, since the code after it takes instance 0 and its fields for granted.
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    EXPECT_EQ(opened.err, "");
    ASSERT_EQ(opened.data->instances().size(), 1u);
    const auto* list = dynamic_cast<const TemplateBINA_OBJC_CHAR*>(opened.data->instances()[0].get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tagPath, "BINA/OBJC/CHAR");
    EXPECT_EQ(FieldAs<FieldU32>(*list, "OBJC version").value(), 39u);
    // Three header fields, 52 for each of the two objects and the end word: 3 + 104 + 1 = 108. The
    // 52 include the object's own size word.
    EXPECT_EQ(list->auxFields.size(), 3u + 2 * 52 + 1);

    // Object 0's size word at 0xC, its head at 0x10 and its body at 0x34; every object takes
    // 4 + 544 bytes.
    EXPECT_EQ(list->dumpFields(true, "-[0]", ""),
              "  next object size [0] (0xC): 544\n"
              "  OBJC subtype [0] (0x10): CHAR\n"
              "  object ID [0] (0x14): 4097\n"
              "  object flags [0] (0x18): placed by tool\n"
              "  position X [0] (0x1C): 10.50000\n"
              "  position Y [0] (0x20): -2.00000\n"
              "  position Z [0] (0x24): 300.25000\n"
              "  rotation X [0] (0x28): 0.00000\n"
              "  rotation Y [0] (0x2C): 90.00000\n"
              "  rotation Z [0] (0x30): 0.00000\n"
              "  character flags [0] (0x34): player, boss\n"
              "  character class [0] (0x38): striker_easy_1\n"
              "  character name [0] (0x78): guard_01\n"
              "  weapon name [0] (0x98): w1_tap\n"
              "  spawn script [0] (0xD8): spawn_guard\n"
              "  death script [0] (0xF8): die_guard\n"
              "  notice script [0] (0x118): notice\n"
              "  alarm script [0] (0x138): alarm\n"
              "  hurt script [0] (0x158): hurt\n"
              "  defeat script [0] (0x178): defeated\n"
              "  out of ammo script [0] (0x198): no_ammo\n"
              "  no path script [0] (0x1B8): lost\n"
              "  health delta [0] (0x1D8): -25\n"
              // A code without a name reads as code 0's name.
              "  job type [0] (0x1DC): None\n"
              "  patrol path ID [0] (0x1E0): 7\n"
              "  combat ID [0] (0x1E2): 8\n"
              "  melee ID [0] (0x1E4): 9\n"
              "  neutral ID [0] (0x1E6): 10\n"
              "  ballistic ammo (use) [0] (0x1E8): 1\n"
              "  ballistic ammo (drop) [0] (0x1EA): 2\n"
              "  energy cells (use) [0] (0x1EC): 3\n"
              "  energy cells (drop) [0] (0x1EE): 4\n"
              "  hypos (use) [0] (0x1F0): 5\n"
              "  hypos (drop) [0] (0x1F2): 6\n"
              "  shield (use) [0] (0x1F4): 11\n"
              "  shield (drop) [0] (0x1F6): 12\n"
              "  cloak (use) [0] (0x1F8): 13\n"
              "  cloak (drop) [0] (0x1FA): 14\n"
              "  unused item (use) [0] (0x1FC): 15\n"
              "  unused item (drop) [0] (0x1FE): 16\n"
              "  team [0] (0x200): Rogue Dizoro\n"
              "  clip percentage [0] (0x204): 50\n"
              "  initial alert [0] (0x208): Lull\n"
              "  minimum alert [0] (0x20C): Low\n"
              "  job start alert [0] (0x210): Medium\n"
              "  investigate alert [0] (0x214): Combat\n"
              "  alarm groups [0] (0x218): 3\n"
              "  pursuit (strong, unseen) [0] (0x21C): Hunt\n"
              "  pursuit (weak, unseen) [0] (0x220): Forget\n"
              "  pursuit (strong, seen) [0] (0x224): Glance\n"
              "  pursuit (weak, seen) [0] (0x228): GoTo\n"
              "  pursuit (lost) [0] (0x22C): Keep looking\n");

    // Object 1 starts one size word and one record after object 0: 0xC + 4 + 544 = 560, which is
    // 0x230. The offsets count from the start of the list, not of the pool, so the 24 bytes before
    // it do not appear in them. The filter matches all the fields of object 1; the first 35
    // characters are just the line of its size word.
    EXPECT_EQ(list->dumpFields(true, "-[1]", "").substr(0, 35), "  next object size [1] (0x230): 544");
    // A filter with a leading dash picks names by their ending, so both name fields come out. The
    // 32-character name must stop at its width and must not run on into the weapon name that
    // follows it.
    EXPECT_EQ(list->dumpFields(false, "-name [1]", ""),
              "  character name [1]: a_name_of_exactly_thirty_two_chr\n"
              "  weapon name [1]: w3_phr\n");
    EXPECT_EQ(list->dumpFields(false, "-alert [1]", ""),
              "  initial alert [1]: Combat\n"
              "  minimum alert [1]: High\n"
              "  job start alert [1]: Medium\n"
              "  investigate alert [1]: Low\n");
    // With no bit set the flag list is empty, but the line is still printed, with the space after
    // the colon.
    EXPECT_EQ(list->dumpFields(false, "-flags [1]", ""), "  object flags [1]: \n  character flags [1]: no auto-drop\n");
    EXPECT_EQ(list->dumpFields(false, "-pursuit (lost) [1]", ""), "  pursuit (lost) [1]: Find alarm\n");
    // The end word follows both objects: 12 + 2 * 548 = 1108, or 0x454. Its own four bytes bring
    // the size of the list to 0x458.
    EXPECT_EQ(list->dumpFields(true, "-[end]", ""), "  next object size [end] (0x454): 0\n");
    EXPECT_EQ(list->getRawDataSize(), 0x458u);
}

TEST(TemplateBINA_OBJC_CHAR, EachVariantReadsTheRecordOfItsObjectSize)
{
    // Two objects in each case, read from the raw file; the last field of object 1 and the
    // end word fall where that record puts them only if every script before them is placed
    // right.
    struct Case {
        const char* what;
        Variant variant;
        uint32_t recordSize;
        std::string defeatScript, outOfAmmoScript; // of object 1; empty: not in the record
    };
    // Windows alpha 6 appears twice because it has two records, and only the size word in the data
    // tells them apart. At 480 bytes the defeat script is there but the last two scripts are not.
    const Case cases[] = {
        {"Windows alpha 6, 448 bytes", kWinA6, 448, "", ""},
        {"Windows alpha 6, 480 bytes", kWinA6, 480, "f", ""},
        {"PC 1.0", kPC10, 544, "f", "o"},
        {"Mac beta 4", kMacB4, 544, "f", "o"},
    };
    for (const Case& c : cases) {
        GameDataFixture fixture;
        fixture.variant = c.variant;
        const FixtureBytes pool = CharacterPool(0, {kommando, konoko}, c.recordSize);
        fixture.instances = {{"BINA", "characters", 0, Packet(static_cast<uint32_t>(pool.size()), 0)}};
        fixture.templates = {{0xDB41, "BINA", 1}};
        TempFolder temp;
        // The reverse of the PC 1.1 test: here the raw file holds the list and the separate file
        // only zeros.
        temp.write("level.raw", pool);
        temp.write("level.sep", FixtureBytes(pool.size(), 0));
        const OpenedGameData opened = OpenGameData(temp.write("level.dat", fixture.build()), 9);
        ASSERT_EQ(opened.data->loadStage(), 8) << c.what << opened.err;
        EXPECT_EQ(opened.err, "") << c.what;
        const Template& list = *opened.data->instances()[0];
        EXPECT_EQ(list.tagPath, "BINA/OBJC/CHAR") << c.what;

        const std::string defeat = list.dumpFields(false, "defeat script [1]", "");
        // A script that is not in the record must give no line at all, which is different from a
        // line with an empty text.
        EXPECT_EQ(defeat, c.defeatScript.empty() ? "" : "  defeat script [1]: " + c.defeatScript + "\n") << c.what;
        const std::string outOfAmmo = list.dumpFields(false, "out of ammo script [1]", "");
        EXPECT_EQ(outOfAmmo, c.outOfAmmoScript.empty() ? "" : "  out of ammo script [1]: " + c.outOfAmmoScript + "\n")
            << c.what;
        EXPECT_EQ(list.dumpFields(false, "hurt script [1]", ""), "  hurt script [1]: h\n") << c.what;
        EXPECT_EQ(list.dumpFields(false, "pursuit (lost) [1]", ""), "  pursuit (lost) [1]: Find alarm\n") << c.what;
        // The end word checks the length of both records at once: 12 + 2 * 452 = 916 for 448
        // bytes, 980 for 480 and 1108 for 544. One script too many or too few would move it by 64.
        const Field* end = FindAuxField(list, "next object size [end]");
        ASSERT_NE(end, nullptr) << c.what;
        EXPECT_EQ(end->offsetFor(static_cast<int32_t>(c.variant)), static_cast<int32_t>(12 + 2 * (4 + c.recordSize)))
            << c.what;
        EXPECT_EQ(list.getRawDataSize(), 12 + 2 * (4 + c.recordSize) + 4) << c.what;
    }
}

TEST(TemplateBINA_OBJC_CHAR, ASizeThatFitsNoRecordOfTheVariantIsRefused)
{
    struct Case {
        int format;
        uint32_t size;
        std::string expected;
    };
    // The sizes are near misses: one byte below a record, the record of another variant, and 548,
    // which is 544 with the size word wrongly counted in.
    const Case cases[] = {
        {0, 544, "448 or 480"},
        {0, 447, "448 or 480"},
        {1, 480, "544"},
        {2, 448, "544"},
        {3, 548, "544"},
        {4, 480, "544"},
    };
    for (const Case& c : cases) {
        auto t = createTemplateBINA_OBJC_CHAR("characters", c.format);
        Bytes pool;
        // The object is as long as its size word says (the tag and size - 4 zeros), so the walk
        // reaches the end word without trouble and the size itself is the only thing left to
        // refuse.
        pool.tag("OBJC").u32(0x1234).u32(39).u32(c.size).tag("CHAR").zeros(c.size - 4).u32(0);
        CaptureStreams capture;
        // The packet goes straight to the template here, so the two words that come before the aux
        // size have to be added by hand.
        t->readInstanceData(Bytes().u32(0).u32(0).append(Packet(static_cast<uint32_t>(pool.size()), 0)).data);
        t->readRawData(pool.data);
        // The whole error text is compared, so a refused list must give this one message and no
        // out of bounds errors after it.
        EXPECT_EQ(capture.err(), "Error: CHAR: Incorrect object size (" + std::to_string(c.size)
                                     + ") passed in for variable array. Expected " + c.expected + ".\n")
            << c.format << " " << c.size;
        // No object field and no end word, but the list header is still read.
        EXPECT_EQ(t->auxFields.size(), 3u) << c.format << " " << c.size;
        EXPECT_EQ(FieldAs<FieldU32>(*t, "OBJC version").value(), 39u) << c.format << " " << c.size;
    }
}

TEST(TemplateBINA_OBJC_CHAR, ALongListIsCappedAndTestedByTheSizeOfItsLastObject)
{
    // The walk goes through the whole list and hands over the size of its last object, past
    // the 300 that are built.
    const std::string capped = "Warning: Variable-width variable array size of 301 in instance \"characters\" exceeds "
                               "the safety limit of 300; capping at 300.\n";
    struct Case {
        const char* what;
        uint32_t lastSize;
        std::string err;
        size_t auxFields;
    };
    // The capping warning comes before the size check. In the second case the 300 objects within
    // the limit are all valid, but the 301st has the wrong size, and the whole list is refused:
    // only the three header fields remain, against 3 + 15600 + 1 = 15604 in the first case.
    const Case cases[] = {
        {"301 objects of 544 bytes", 544, capped, 3 + 300 * 52 + 1},
        {"300 objects of 544 bytes, then one of 480", 480,
         capped + "Error: CHAR: Incorrect object size (480) passed in for variable array. Expected 544.\n", 3},
    };
    for (const Case& c : cases) {
        Bytes pool;
        pool.tag("OBJC").u32(0x1234).u32(39);
        for (int i = 0; i < 300; ++i)
            WriteCharacter(pool, kommando, 544);
        // The last object is written as a true 480-byte record, so its size word leads to the end
        // word and the walk still counts 301 objects.
        WriteCharacter(pool, konoko, c.lastSize);
        pool.u32(0);
        auto t = createTemplateBINA_OBJC_CHAR("characters", kPC11);
        CaptureStreams capture;
        t->readInstanceData(Bytes().u32(0).u32(0).append(Packet(static_cast<uint32_t>(pool.size()), 0)).data);
        t->readRawData(pool.data);
        EXPECT_EQ(capture.err(), c.err) << c.what;
        EXPECT_EQ(t->auxFields.size(), c.auxFields) << c.what;
        // The sizes found by the walk are all kept, in both cases: neither the cap nor the refusal
        // shortens them.
        EXPECT_EQ(t->variableArraySizes.size(), 301u) << c.what;
    }
}

TEST(TemplateBINA_OBJC_CHAR, ObjectsTakeFiftyTwoOrdersEachInRecordOrder)
{
    TemplateBINA_OBJC_CHAR t("characters", 3);
    // Fields can be built without any data: the count and the size of the last object are enough,
    // and the byte view is empty. Three objects and the end word make 3 * 52 + 1 = 157 fields.
    t.buildVariableWidthArray(3, 544, {});
    ASSERT_EQ(t.auxFields.size(), 3u + 157);
    // Each field was added in record order, so its order in PC 1.1 is its place in the list.
    for (size_t i = 3; i < t.auxFields.size(); ++i)
        EXPECT_EQ(t.auxFields[i]->orderFor(3), static_cast<int32_t>(i + 1)) << t.auxFields[i]->name();
    // Object 2 starts at 4 + 2 * 52 = 108 and its last field is 51 further on, at 159; the end
    // word comes next.
    EXPECT_EQ(FindAuxField(t, "pursuit (lost) [2]")->orderFor(3), 159);
    EXPECT_EQ(t.auxFields.back()->name(), "next object size [end]");
    EXPECT_EQ(t.auxFields.back()->orderFor(3), 160);
    // Windows alpha 6 lacks the defeat script in this record and the last two scripts always.
    for (const char* name : {"defeat script [1]", "out of ammo script [1]", "no path script [1]"}) {
        EXPECT_EQ(FindAuxField(t, name)->orderFor(0), -1) << name;
        EXPECT_GT(FindAuxField(t, name)->orderFor(1), 0) << name;
    }

    // The 480-byte record gives the defeat script a place in Windows alpha 6.
    TemplateBINA_OBJC_CHAR alpha6("characters", 0);
    alpha6.buildVariableWidthArray(2, 480, {});
    // Object 1 starts at 4 + 52 = 56. The defeat script has 19 fields before it in the object: the
    // size word, nine of the head, three names with the flags, and five scripts. That gives 75.
    EXPECT_EQ(FindAuxField(alpha6, "defeat script [1]")->orderFor(0), 4 + 52 + 19);
    EXPECT_EQ(FindAuxField(alpha6, "out of ammo script [1]")->orderFor(0), -1);

    // A list is built once: the fields auxFields points at never move.
    const Field* first = t.auxFields[3];
    // The larger count has no effect on a list that is already built. Comparing the pointer as
    // well as the number of fields shows that the old fields were not replaced by new ones.
    t.buildVariableWidthArray(5, 544, {});
    EXPECT_EQ(t.auxFields.size(), 3u + 157);
    EXPECT_EQ(t.auxFields[3], first);
}

TEST(TemplateBINA_OBJC_CHAR, ASampleHasOneObjectOfEachVariantsRecordWithItsValueNames)
{
    auto t = createTemplateBINA_OBJC_CHAR("<temp>", 3);
    EXPECT_TRUE(t->certified);
    CaptureStreams capture;
    t->populateSample();
    EXPECT_EQ(capture.err(), "");
    // The sample lists the scripts of the longest record in every case; which of them take up
    // bytes is decided later, by the layout for a variant.
    EXPECT_EQ(FieldNames(*t, 0),
              (std::vector<std::string>{"BINA subtype tag",
                                        "OBJC list size",
                                        "OBJC version",
                                        "next object size [0]",
                                        "OBJC subtype [0]",
                                        "object ID [0]",
                                        "object flags [0]",
                                        "position X [0]",
                                        "position Y [0]",
                                        "position Z [0]",
                                        "rotation X [0]",
                                        "rotation Y [0]",
                                        "rotation Z [0]",
                                        "character flags [0]",
                                        "character class [0]",
                                        "character name [0]",
                                        "weapon name [0]",
                                        "spawn script [0]",
                                        "death script [0]",
                                        "notice script [0]",
                                        "alarm script [0]",
                                        "hurt script [0]",
                                        "defeat script [0]",
                                        "out of ammo script [0]",
                                        "no path script [0]",
                                        "health delta [0]",
                                        "job type [0]",
                                        "patrol path ID [0]",
                                        "combat ID [0]",
                                        "melee ID [0]",
                                        "neutral ID [0]",
                                        "ballistic ammo (use) [0]",
                                        "ballistic ammo (drop) [0]",
                                        "energy cells (use) [0]",
                                        "energy cells (drop) [0]",
                                        "hypos (use) [0]",
                                        "hypos (drop) [0]",
                                        "shield (use) [0]",
                                        "shield (drop) [0]",
                                        "cloak (use) [0]",
                                        "cloak (drop) [0]",
                                        "unused item (use) [0]",
                                        "unused item (drop) [0]",
                                        "team [0]",
                                        "clip percentage [0]",
                                        "initial alert [0]",
                                        "minimum alert [0]",
                                        "job start alert [0]",
                                        "investigate alert [0]",
                                        "alarm groups [0]",
                                        "pursuit (strong, unseen) [0]",
                                        "pursuit (weak, unseen) [0]",
                                        "pursuit (strong, seen) [0]",
                                        "pursuit (weak, seen) [0]",
                                        "pursuit (lost) [0]",
                                        "next object size [end]"}));

    // A sample has no size to choose by: Windows alpha 6 shows its 448-byte record.
    const std::pair<int, uint32_t> sizes[] = {{0, 448}, {1, 544}, {2, 544}, {3, 544}, {4, 544}};
    // One template is laid out again for each variant, which changes sizes but not the set of
    // fields. The total is the header, one size word, the record and the end word: 12 + 4 + 448 +
    // 4 = 468 for Windows alpha 6 and 564 for the others.
    for (const auto& [format, recordSize] : sizes) {
        t->layoutAuxFields(format);
        EXPECT_EQ(t->getRawDataSize(), 12 + 4 + recordSize + 4) << format;
    }

    // The names are keyed by bit number, and a second map gives the mask for the same key: 12
    // leads to "no auto-drop" and to 0x1000. A new flag needs an entry in both.
    const IdNameMap* characterFlags = FindAuxField(*t, "character flags [0]")->flagNames();
    const IdValueMap* characterMasks = FieldAs<FieldFlagSet32>(*t, "character flags [0]").valueMap();
    ASSERT_NE(characterFlags, nullptr);
    ASSERT_NE(characterMasks, nullptr);
    EXPECT_EQ(characterFlags->size(), 13u);
    EXPECT_EQ(characterFlags->at(12), "no auto-drop");
    EXPECT_EQ(characterMasks->at(12), 0x1000u);
    struct Coded { const char* field; size_t size; const char* last; };
    // The size and the last name together catch an entry that was dropped or added at the end. The
    // lost pursuit has three names where the other pursuits have eight.
    const Coded coded[] = {
        {"job type [0]", 5, "Team Battle"},
        {"team [0]", 8, "Syndicate Accessory"},
        {"initial alert [0]", 5, "Combat"},
        {"investigate alert [0]", 5, "Combat"},
        {"pursuit (strong, unseen) [0]", 8, "Glance"},
        {"pursuit (weak, seen) [0]", 8, "Glance"},
        {"pursuit (lost) [0]", 3, "Find alarm"},
    };
    for (const Coded& c : coded) {
        const IdNameMap* names = FindAuxField(*t, c.field)->typeNames();
        ASSERT_NE(names, nullptr) << c.field;
        EXPECT_EQ(names->size(), c.size) << c.field;
        EXPECT_EQ(names->rbegin()->second, c.last) << c.field;
    }
    // The fields of one set share its maps, within a list and across lists.
    EXPECT_EQ(FindAuxField(*t, "minimum alert [0]")->typeNames(), FindAuxField(*t, "initial alert [0]")->typeNames());
    // Made for another variant, so that the shared maps are seen to depend neither on the list nor
    // on its variant. Pointers are compared here, because equal copies would not count as shared.
    auto other = createTemplateBINA_OBJC_CHAR("<temp>", 0);
    other->populateSample();
    EXPECT_EQ(FindAuxField(*other, "team [0]")->typeNames(), FindAuxField(*t, "team [0]")->typeNames());
    EXPECT_EQ(FindAuxField(*other, "character flags [0]")->flagNames(), characterFlags);

    // The factory's row knows the class, and the class is certified.
    const auto rows = GetFactoryTable(FactoryBINA_OBJC);
    const FactoryEntry* row = FindFactoryEntry(rows, TagFromText("CHAR"));
    ASSERT_NE(row, nullptr);
    // The index is the distance of the row from the start of the table, so the row has to point
    // into that same table and must not be null, which is asserted first.
    const auto info = getFactoryEntryInfo(FactoryBINA_OBJC, static_cast<size_t>(row - rows.data()));
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->hasTemplate);
    EXPECT_TRUE(info->certified);
}
