// A companion file that another program cuts short or rewrites while the tool runs: the tasks
// read what the instances hold in it where they use it, so a use that can no longer read the
// bytes the level was loaded with says which instance and which file, writes nothing made of
// other bytes, and the task goes on with the other instances.
#include "tasks/ImageTasks.h"
#include "tasks/InstanceExport.h"

#include "model/GameData.h"
#include "model/Template.h"
#include "support/Messages.h"
#include "support/OutputPolicies.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "images/ImageFixtures.h"
#include "support/CaptureStreams.h"
#include "support/TempFolder.h"
#include "tasks/TaskFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using namespace images;

// A PC 1.1 texture record of 2 x 2 "RGB555" pixels in the separate file.
FixtureBytes TextureInSep(uint32_t sepOffset)
{
    Bytes b;
    b.zeros(128).u32(0).u16(2).u16(2).u32(kRGB555).u32(0).u32(0).u32(0).u32(sepOffset);
    b.u32(0).u32(0).u32(0);
    return b.zeros(184 - b.size()).data;
}

// TXMPwall's pixels and SNDDbeep's samples lie in the raw file, TXMPsky's in the separate one.
GameDataFixture Level()
{
    GameDataFixture fixture;
    fixture.variant = kPC11;
    Bytes sound;
    sound.u32(0).u16(30).u16(0).u32(4).u32(24); // 4 samples at raw offset 24
    fixture.instances = {
        {"TXMP", "TXMPwall", 0, Texture(kRGB555, 0, 8)},
        {"TXMP", "TXMPsky", 0, TextureInSep(8)},
        {"SNDD", "SNDDbeep", 0, sound.data},
    };
    fixture.templates = {{0x411EB, "SNDD", 1}};
    return fixture;
}

FilterSettings ByTag(std::string tag)
{
    FilterSettings filter;
    filter.filterGiven = true;
    filter.tag = std::move(tag);
    return filter;
}

std::filesystem::path Native(const std::string& path)
{
    return TextToPath(path).value_or(std::filesystem::path());
}

// The files were written a while ago, so that a rewrite now gives them another time.
void AgeFile(const std::string& path)
{
    std::error_code ec;
    const auto native = Native(path);
    std::filesystem::last_write_time(native, std::filesystem::last_write_time(native, ec) - std::chrono::hours(1), ec);
}

std::string Unreadable(const std::string& instance, const std::string& path)
{
    return "Error: The data of instance " + Quote(instance) + " can no longer be read: " + Quote(path) +
           " has changed since it was loaded.\n";
}

struct Change {
    std::string label;
    std::function<bool(const TempFolder& folder, const std::string& raw)> apply;
    bool noticed;
};

const Change kChanges[] = {
    {"left alone", [](const TempFolder&, const std::string&) { return true; }, false},
    {"cut short",
     [](const TempFolder&, const std::string& raw) {
         std::error_code ec;
         std::filesystem::resize_file(Native(raw), 12, ec);
         return !ec;
     },
     true},
    {"rewritten in place, at the same size",
     [](const TempFolder&, const std::string& raw) {
         std::fstream file(Native(raw), std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(8);
         file.write("\x11\x22\x33\x44\x55\x66\x77\x01\x02\x03\x04\x05\x06\x07\x08\x09", 16);
         return static_cast<bool>(file);
     },
     true},
#ifndef _WIN32
    // A program that saves through a new file and a rename leaves the old file to the tool.
    {"replaced by a new file under its name",
     [](const TempFolder& folder, const std::string& raw) {
         const std::string fresh = folder.write("level.raw.new", FixtureBytes(kRaw.size(), 0x5A));
         std::error_code ec;
         std::filesystem::rename(Native(fresh), Native(raw), ec);
         return !ec;
     },
     false},
#endif
};

} // namespace

TEST(ChangedCompanion, AUseThatCanNoLongerReadItsBytesNamesTheInstanceAndTheFileAndTheTaskGoesOn)
{
    for (const Change& change : kChanges) {
        const TempFolder folder, out;
        const OverwriteFiles overwrite;
        const std::string raw = folder.write("level.raw", kRaw);
        FixtureBytes sep(16, 0);
        std::copy(kRaw.begin() + 8, kRaw.begin() + 16, sep.begin() + 8);
        AgeFile(folder.write("level.sep", sep));
        AgeFile(raw);
        OpenedGameData opened = OpenGameData(folder.write("level.dat", Level().build()), 9);
        ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
        GameData& data = *opened.data;
        ASSERT_TRUE(change.apply(folder, raw)) << change.label;

        // The textures: the one in the separate file is written either way.
        {
            CaptureStreams capture;
            EXPECT_EQ(exportGraphics(data, out.path(), "", ByTag("TXMP")), change.noticed ? 1 : 2) << change.label;
            EXPECT_EQ(capture.err(), change.noticed ? Unreadable("TXMPwall", raw) : "") << change.label;
            EXPECT_EQ(std::filesystem::exists(Native(out.file("TXMPwall.png"))), !change.noticed) << change.label;
            EXPECT_TRUE(std::filesystem::exists(Native(out.file("TXMPsky.png")))) << change.label;
        }
        // The sound's instance file is not written with other samples.
        {
            CaptureStreams capture;
            EXPECT_EQ(exportBinary(data, out.path(), true, "", ByTag("SNDD")), change.noticed ? 0 : 1) << change.label;
            EXPECT_EQ(capture.err(), change.noticed ? Unreadable("SNDDbeep", raw) : "") << change.label;
            EXPECT_EQ(std::filesystem::exists(Native(out.file("SNDDbeep.onix"))), !change.noticed) << change.label;
        }
        // The field dump shows no bytes it could not read.
        {
            CaptureStreams capture;
            const std::string dump = data.instances()[0]->dumpFields(false, "pixel data", "");
            EXPECT_EQ(dump, change.noticed ? "  pixel data: 8 bytes of data (unreadable)\n"
                                           : "  pixel data: 8 bytes of data (00 7C E0 03 1F 00 ...)\n")
                << change.label;
            EXPECT_EQ(capture.err(), change.noticed ? Unreadable("TXMPwall", raw) : "") << change.label;
        }
    }
}

TEST(ChangedCompanion, ACompanionCutShortWhileTheInstancesAreReadStopsTheLoad)
{
    const TempFolder folder;
    FixtureBytes raw(64 * 1024, 0x33);
    std::copy(kRaw.begin(), kRaw.end(), raw.begin());
    const std::string rawPath = folder.write("level.raw", raw);
    folder.write("level.sep", FixtureBytes(16, 0));
    // Loaded up to the companion data, which is now mapped.
    OpenedGameData opened = OpenGameData(folder.write("level.dat", Level().build()), 7);
    ASSERT_EQ(opened.data->loadStage(), 7) << opened.err;
    std::error_code ec;
    std::filesystem::resize_file(Native(rawPath), 100, ec);
#ifdef _WIN32
    // Windows keeps a mapped file at its size.
    EXPECT_TRUE(ec);
    CaptureStreams capture;
    EXPECT_TRUE(opened.data->createInstances());
    EXPECT_EQ(capture.err(), "");
#else
    ASSERT_FALSE(ec);
    CaptureStreams capture;
    EXPECT_FALSE(opened.data->createInstances());
    EXPECT_EQ(capture.err(), "Error: Auxiliary file " + Quote(rawPath) +
                                 " was changed while the instances were loaded, so they cannot be loaded.\n");
#endif
}
