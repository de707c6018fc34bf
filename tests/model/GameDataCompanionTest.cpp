// Opening game data files to the companion-data stage: raw and separate files beside a level,
// the aux block of an instance file, and the palette and sound files of a PlayStation 2 disc.
#include "model/GameData.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "support/CaptureStreams.h"
#include "support/FileHandle.h"
#include "support/Messages.h"
#include "tasks/PS2DiscFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Small fixture levels and instance files are written to temporary folders with chosen companions,
// opened up to the companion-data stage, and checked for the load stage reached, the bytes held
// and the exact error text. A companion that is missing, empty or out of range leaves the load
// stage at 6, one short of the 7 asked for, while whatever was read before it is kept. Sound data
// is the exception: its failures are reported but the stage still counts. The PlayStation 2 tests
// build a disc folder first, then take a file context from it, and may damage either before
// opening the level.
constexpr int32_t kAuxiliaryStage = 7;

// One well-formed instance is enough for the earlier stages to succeed, so a stop at stage 6 can
// be put down to the companions. The packing version is a parameter because the 64-bit suffixes
// need VR34 written with PackingChars rather than a tag.
GameDataFixture OneInstance(Variant variant, FixtureBytes packing = PackingTag("VR31"))
{
    GameDataFixture fixture;
    fixture.variant = variant;
    fixture.packingVersion = std::move(packing);
    fixture.instances = {{"SNDD", "SNDDbeep", 0, {1, 2, 3, 4}}};
    return fixture;
}

std::string Join(const std::string& folder, const std::string& name) { return joinPath(folder, name); }

// The two companions differ in content and in length (3 bytes against 2), so a mix-up of raw and
// separate data fails both the byte and the size checks.
const FixtureBytes kRaw = {0xA1, 0xA2, 0xA3};
const FixtureBytes kSep = {0x5E, 0x5E};

} // namespace

// The variant decides which companions are wanted and the level's suffix decides how they are
// spelled: .dat goes with raw and sep, .odat with oraw and osep.
TEST(GameDataCompanions, LevelFilesLoadTheCompanionsTheirVariantHas)
{
    struct Case {
        std::string label, level;
        Variant variant;
        FixtureBytes packing;
        // Pairs of suffix and contents, each written under the level's own stem.
        std::vector<std::pair<std::string, FixtureBytes>> beside;
        int32_t stage;
        // Bytes expected after loading; an empty value means that the companion must not have been
        // loaded.
        FixtureBytes raw, sep;
        std::string errSuffix; // the missing or empty companion, or nothing
        // Chooses between the two error texts: true for a companion that exists with no bytes,
        // false for one that is not there.
        bool empty;
    };
    // The raw file is read before the separate one. That shows in the failing rows: without sep
    // the raw bytes are still held, but without raw, or with an empty one, the separate bytes stay
    // empty although the sep file is present.
    const Case cases[] = {
        {"PC 1.1: raw and separate", "level1_Final.dat", kPC11, PackingTag("VR31"),
         {{"raw", kRaw}, {"sep", kSep}}, 7, kRaw, kSep, "", false},
        {"Mac beta 4: raw and separate", "a.dat", kMacB4, PackingTag("VR31"),
         {{"raw", kRaw}, {"sep", kSep}}, 7, kRaw, kSep, "", false},
        {"PC 1.0: a separate file beside it is ignored", "a.dat", kPC10, PackingTag("VR31"),
         {{"raw", kRaw}, {"sep", kSep}}, 7, kRaw, {}, "", false},
        {"Windows alpha 6: raw only", "a.dat", kWinA6, PackingTag("VR31"), {{"raw", kRaw}}, 7, kRaw, {},
         "", false},
        {"64-bit PC 1.1", "a.odat", kPC11, PackingChars("VR34"), {{"oraw", kRaw}, {"osep", kSep}}, 7,
         kRaw, kSep, "", false},
        {"64-bit PC 1.0", "a.odat", kPC10, PackingChars("VR34"), {{"oraw", kRaw}}, 7, kRaw, {}, "", false},
        {"Mac beta 4 without its separate file", "a.dat", kMacB4, PackingTag("VR31"), {{"raw", kRaw}}, 6,
         kRaw, {}, "sep", false},
        {"PC 1.1 without its raw file", "a.dat", kPC11, PackingTag("VR31"), {{"sep", kSep}}, 6, {}, {},
         "raw", false},
        {"empty raw file", "a.dat", kPC11, PackingTag("VR31"), {{"raw", {}}, {"sep", kSep}}, 6, {}, {},
         "raw", true},
        {"64-bit files want the 64-bit companions", "a.odat", kPC10, PackingChars("VR34"),
         {{"raw", kRaw}}, 6, {}, {}, "oraw", false},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        const std::string folder = temp.file("data");
        const std::string level = Join(folder, c.level);
        WriteFixtureFile(level, OneInstance(c.variant, c.packing).build());
        // The stem keeps its dot, so a suffix can be appended directly: "a.dat" gives "a.", and
        // "a." plus "raw" gives "a.raw".
        const std::string stem = level.substr(0, level.rfind('.') + 1);
        for (const auto& [suffix, bytes] : c.beside)
            WriteFixtureFile(stem + suffix, bytes);

        const auto opened = OpenGameData(level, kAuxiliaryStage);
        const GameData& data = *opened.data;
        EXPECT_EQ(data.loadStage(), c.stage) << c.label;
        EXPECT_EQ(data.rawBytes(), c.raw) << c.label;
        // The sizes have accessors of their own, so they are checked apart from the bytes; both
        // must be zero when nothing was loaded.
        EXPECT_EQ(data.rawSize(), c.raw.size()) << c.label;
        EXPECT_EQ(data.separateBytes(), c.sep) << c.label;
        EXPECT_EQ(data.separateSize(), c.sep.size()) << c.label;
        // None of these variants is the PlayStation 2 one, so no palette may turn up.
        EXPECT_TRUE(data.paletteBytes().empty()) << c.label;
        if (c.errSuffix.empty()) {
            EXPECT_EQ(opened.err, "") << c.label;
        } else {
            // The message quotes the full path of the companion, not just its suffix, so the
            // expectation is built from the same stem as the files.
            const std::string companion = Quote(stem + c.errSuffix);
            const std::string expected = c.empty
                ? "Error: Auxiliary file " + companion + " is empty, so the instances cannot be loaded.\n"
                : "Error: Could not find auxiliary file " + companion + ", so the instances cannot be loaded.\n";
            EXPECT_EQ(opened.err, expected) << c.label;
        }
    }
}

TEST(GameDataCompanions, StageCountSixLeavesTheCompanionsUnread)
{
    TempFolder temp;
    const std::string level = temp.write("a.dat", OneInstance(kPC11).build());
    // The raw file is really there, so empty raw bytes prove that the stage did not run, not that
    // there was nothing to find.
    temp.write("a.raw", kRaw);
    const auto opened = OpenGameData(level, 6);
    EXPECT_EQ(opened.data->loadStage(), 6);
    EXPECT_TRUE(opened.data->rawBytes().empty());
    EXPECT_EQ(opened.err, ""); // the missing separate file is not looked for
}

// For an instance file the stage 7 data is a range of its own bytes, given by an offset and a size
// in the header. The range must end no later than the file does.
TEST(GameDataCompanions, AnInstanceFileTakesItsAuxBlockFromItself)
{
    // These are the positions of the two header fields, not the values stored in them.
    constexpr size_t auxOffset = 48, auxSize = 52;
    struct Case {
        std::string label, fileName;
        FixtureBytes aux;
        // Runs on the finished file image, so the header can be made to disagree with the bytes
        // that follow it.
        std::function<void(Bytes&, size_t fileSize)> patch;
        int32_t stage;
        bool beyond;
    };
    const auto none = [](Bytes&, size_t) {};
    // The boundary is tested from both sides. Two aux bytes ending at the last byte of the file
    // load, and the same file claiming a size of 3 ends one byte too late and is refused. An
    // offset past the end is refused even with a size of 0, where no byte would be read.
    const Case cases[] = {
        {"aux block of 5 bytes", "a.onix", {1, 2, 3, 4, 5}, none, 7, false},
        {"empty aux block", "a.oni", {}, none, 7, false},
        {"64-bit instance file", "a.ogr", {9}, none, 7, false},
        {"aux block to the last byte", "a.oni", {1, 2}, none, 7, false},
        {"one byte beyond the end", "a.oni", {1, 2}, [](Bytes& b, size_t) { b.putU32(auxSize, 3); }, 6, true},
        {"offset beyond the end", "a.oni", {},
         [](Bytes& b, size_t size) { b.putU32(auxOffset, static_cast<uint32_t>(size + 1)); }, 6, true},
        // Offset plus size is 2^32 + 16: past the file, though its low 32 bits would fit.
        {"sum past 2^32", "a.oni", {1, 2},
         [](Bytes& b, size_t) { b.putU32(auxOffset, 0xFFFFFFF0).putU32(auxSize, 0x20); }, 6, true},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        // Of the suffixes used here only .ogr is 64-bit, so it alone gets the VR34 characters;
        // with the wrong packing version the file would stop before the aux block is looked at.
        GameDataFixture fixture = OneInstance(kPC10, c.fileName == "a.ogr" ? PackingChars("VR34")
                                                                                  : PackingTag("VR31"));
        fixture.withAux = true;
        fixture.aux = c.aux;
        Bytes bytes;
        bytes.data = fixture.build();
        c.patch(bytes, bytes.size());
        const auto opened = OpenGameData(temp.write(c.fileName, bytes.data), kAuxiliaryStage);
        EXPECT_EQ(opened.data->loadStage(), c.stage) << c.label;
        if (c.beyond) {
            EXPECT_EQ(opened.err, "Error: Aux data block in instance file claims to extend beyond the end of the file.\n")
                << c.label;
            // A refused block leaves nothing behind, not even the part that does lie inside the
            // file.
            EXPECT_TRUE(opened.data->auxBytes().empty()) << c.label;
        } else {
            EXPECT_EQ(opened.err, "") << c.label;
            EXPECT_EQ(ByteArray(opened.data->auxBytes().begin(), opened.data->auxBytes().end()), c.aux) << c.label;
        }
        // PC 1.0 levels want a raw file, yet none is written here and stage 7 is still reached:
        // instance files do not look for companions beside them.
        EXPECT_TRUE(opened.data->rawBytes().empty()) << c.label;
    }
}

namespace {

// A PlayStation 2 disc folder with one level, its companions and its sound files:
//   disc/INDEX.DIR, disc/1 .. disc/4, disc/SOUNDS/LEVEL13/SOUND.DAT, SOUND.RAW, SOUND.SEP
struct PS2Disc {
    // Members are initialised in the order they are declared, and each path below is built from
    // the one above it, so the temporary folder must stay first and the order must not change.
    TempFolder temp;
    std::string disc = temp.file("disc");
    std::string sounds = Join(disc, "SOUNDS");
    std::string levelSounds = Join(sounds, "LEVEL13");
    FixtureBytes palette = {0xC0, 0xC1, 0xC2, 0xC3};
    FixtureBytes soundRaw = {0x10, 0x11};
    FixtureBytes soundSep = {0x20, 0x21, 0x22};

    // The level's listed stem; its palette is listed under the stem with "Final" made "palette".
    explicit PS2Disc(const std::string& stem = "level13_Final", bool withPalette = true)
    {
        // "level13_Final" becomes "level13_palette". The search respects case, and a stem without
        // "Final" would list the palette under the unchanged stem.
        std::string paletteStem = stem;
        if (const size_t final = paletteStem.find("Final"); final != std::string::npos)
            paletteStem.replace(final, 5, "palette");
        // The position in this list gives the number of the file on the disc: the level is 1, raw
        // 2, sep 3 and the palette 4. The tests rely on that when they open "1" and delete "2".
        std::vector<DiscEntry> entries = {
            DiscFile(stem, "dat", OneInstance(kPS2).build()),
            DiscFile(stem, "raw", kRaw),
            DiscFile(stem, "sep", kSep),
        };
        // Added last, so leaving the palette out does not renumber the other files.
        if (withPalette)
            entries.push_back(DiscFile(paletteStem, "pal", palette));
        WriteDiscFolder(disc, entries);
        // The sounds go to LEVEL13 whatever the stem is, which lets a test ask for a level whose
        // sound folder does not exist.
        WritePS2LevelSounds(sounds, 13, {{1, 2, 0}, {2, 3, 0}}, soundRaw, soundSep);
    }

    std::string level() const { return Join(disc, "1"); }

    // The context the game data manager gives a numbered file.
    PS2FileContext context() const
    {
        // A failed name lookup becomes an empty string. The folder is examined at the time of the
        // call, so changes a test makes later are not reflected in the context.
        return {PS2DiscFolder::lookUpPS2FileName(disc, 1).value_or(""), PS2DiscFolder::buildPS2FileMap(disc),
                PS2DiscFolder::findSoundsFolder(disc)};
    }
};

} // namespace

TEST(GameDataPS2, ALevelFindsItsCompanionsAndSoundsThroughTheDiscListing)
{
    PS2Disc disc;
    const auto opened = OpenGameData(disc.level(), kAuxiliaryStage, disc.context());
    const GameData& data = *opened.data;
    EXPECT_EQ(data.loadStage(), 7);
    // Format version 4 is the PlayStation 2 variant.
    EXPECT_EQ(data.formatVersion(), 4);
    EXPECT_EQ(data.creator(), 2);
    // The reported name is the listed one, although the file opened is called "1"; the suffix that
    // identifies it as a level comes from this name.
    EXPECT_EQ(data.fileName(), "level13_Final.dat");
    EXPECT_EQ(opened.out, "Opened " + disc.level()
                              + ".\nPlayStation 2 name lookup performed: real file name is level13_Final.dat.\n");
    EXPECT_EQ(opened.err, "");
    EXPECT_EQ(data.rawBytes(), kRaw);
    EXPECT_EQ(data.separateBytes(), kSep);
    EXPECT_EQ(data.paletteBytes(), disc.palette);
    EXPECT_EQ(data.ps2SoundRaw(), disc.soundRaw);
    EXPECT_EQ(data.ps2SoundSeparate(), disc.soundSep);
    // The size must hold before at() is used, since a missing entry would throw. The entries are
    // found under 1 and 2, the numbers the fixture gave them, not under positions counted from 0.
    ASSERT_EQ(data.ps2SoundTable().size(), 2u);
    EXPECT_FALSE(data.ps2SoundTable().at(1).computed);
    EXPECT_TRUE(data.ps2SoundTable().at(2).computed);
}

TEST(GameDataPS2, CompanionsOutsideTheFileMapStopTheStage)
{
    {
        PS2Disc disc;
        PS2FileContext context = disc.context();
        // The raw file is the first companion looked up, so it is the one named when there is no
        // map at all. The message gives the listed name because no numbered path can be worked
        // out.
        context.fileMap = nullptr;
        const auto opened = OpenGameData(disc.level(), kAuxiliaryStage, context);
        EXPECT_EQ(opened.data->loadStage(), 6);
        EXPECT_EQ(opened.err, "Error: No PS2 file map is available to locate auxiliary file \"level13_Final.raw\".\n");
    }
    {
        PS2Disc disc("level13_Final", false);
        const auto opened = OpenGameData(disc.level(), kAuxiliaryStage, disc.context());
        EXPECT_EQ(opened.data->loadStage(), 6);
        EXPECT_EQ(opened.err,
                  "Error: PS2 file map does not contain an entry for auxiliary file \"level13_palette.pal\".\n");
        // The palette is looked up after the separate file, so its absence stops the stage with
        // the separate bytes already loaded.
        EXPECT_EQ(opened.data->separateBytes(), kSep);
    }
    {
        // A listed companion whose numbered file is gone.
        PS2Disc disc;
        // Taking an error code keeps a failed removal from throwing; the checks below would then
        // fail instead.
        std::error_code ec;
        std::filesystem::remove(Join(disc.disc, "2"), ec);
        const auto opened = OpenGameData(disc.level(), kAuxiliaryStage, disc.context());
        EXPECT_EQ(opened.data->loadStage(), 6);
        // The map still lists the file, so the lookup succeeds and the message names the numbered
        // path, not the listed name.
        EXPECT_EQ(opened.err, "Error: Could not find auxiliary file " + Quote(Join(disc.disc, "2"))
                                  + ", so the instances cannot be loaded.\n");
    }
}

TEST(GameDataPS2, SoundProblemsAreReportedButTheLevelStillLoads)
{
    struct Case {
        std::string label, stem;
        // Can delete files from the disc or alter the context, depending on where the fault
        // belongs.
        std::function<void(PS2Disc&, PS2FileContext&)> change;
        // A function, because some messages quote a folder that exists only once the row's disc
        // has been built.
        std::function<std::string(const PS2Disc&)> err;
        // Whether the sound table and the raw sound bytes are expected. The separate sound bytes
        // need no flag, as they are present exactly when the table is.
        bool table, raw;
    };
    const auto same = [](PS2Disc&, PS2FileContext&) {};
    const Case cases[] = {
        {"no sounds folder", "level13_Final", [](PS2Disc&, PS2FileContext& c) { c.soundsFolder.clear(); },
         [](const PS2Disc&) {
             return "Error: No SOUNDS folder was located for this PlayStation 2 install, so sound data could not be "
                    "loaded.\n";
         },
         false, false},
        {"no level in the name", "Level13_Final", same,
         [](const PS2Disc&) {
             // The search for the level name respects case, so a capital L is enough to miss it.
             return "Error: Could not find a level name in \"Level13_Final.dat\", so its sound data could not be "
                    "loaded.\n";
         },
         false, false},
        {"no level number", "levelX13_Final", same,
         [](const PS2Disc&) {
             // Here "level" is found, but an X follows it where the digits should begin.
             return "Error: Could not determine the level number in \"levelX13_Final.dat\", so its sound data could "
                    "not be loaded.\n";
         },
         false, false},
        {"no sound table", "level13_Final",
         [](PS2Disc& d, PS2FileContext&) { std::filesystem::remove(Join(d.levelSounds, "SOUND.DAT")); },
         [](const PS2Disc& d) {
             return "Error: Could not open SOUND.DAT in " + Quote(d.levelSounds)
                  + ", so this level's sound data could not be loaded.\n";
         },
         false, false},
        {"no raw sound pool", "level13_Final",
         [](PS2Disc& d, PS2FileContext&) { std::filesystem::remove(Join(d.levelSounds, "SOUND.RAW")); },
         [](const PS2Disc&) { return std::string(); }, true, false},
        {"sounds of another level number", "level1_Final", same,
         [](const PS2Disc& d) {
             // The number is taken whole and matched exactly: level1 looks in LEVEL1 and does not
             // settle for LEVEL13, the only folder there.
             return "Error: Could not open SOUND.DAT in " + Quote(Join(d.sounds, "LEVEL1"))
                  + ", so this level's sound data could not be loaded.\n";
         },
         false, false},
    };
    for (const auto& c : cases) {
        PS2Disc disc(c.stem);
        // Taken before the change is applied, because the change may edit this copy.
        PS2FileContext context = disc.context();
        c.change(disc, context);
        const auto opened = OpenGameData(disc.level(), kAuxiliaryStage, context);
        EXPECT_EQ(opened.data->loadStage(), 7) << c.label;
        EXPECT_EQ(opened.err, c.err(disc)) << c.label;
        EXPECT_EQ(opened.data->ps2SoundTable().empty(), !c.table) << c.label;
        EXPECT_EQ(opened.data->ps2SoundRaw().empty(), !c.raw) << c.label;
        EXPECT_EQ(opened.data->ps2SoundSeparate().empty(), !c.table) << c.label;
        // The palette is loaded in each row, so a sound failure does not cost the level its other
        // companions.
        EXPECT_EQ(opened.data->paletteBytes(), disc.palette) << c.label;
    }
}
