// Bad input never crashes the loader: every prefix of every fixture file, and every fixture file
// with single bytes changed, is loaded and dumped like the loader fuzz target does; the inputs
// the fuzzers once crashed on are replayed through their harnesses. Under the sanitizer build
// any read outside a buffer or undefined arithmetic fails the test.
#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "fuzz/FuzzHarness.h"
#include "fuzz/FuzzSeeds.h"
#include "model/FieldFilter.h"
#include "support/CaptureStreams.h"
#include "support/PathText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace {

std::string_view Text(const FuzzBytes& bytes)
{
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The positions at which a file is cut or a byte of it changed: every byte of the 64-byte header
// and of the first descriptors, then every seventh byte (every length of a file of many
// instances would take its size squared in loads).
std::vector<size_t> ChangedPositions(size_t size)
{
    std::vector<size_t> positions;
    for (size_t at = 0; at < size; at += at < 160 ? 1 : 7)
        positions.push_back(at);
    return positions;
}

} // namespace

TEST(Robustness, EverySeedOfTheLoaderLoadsFully)
{
    // The seeds stand for sound files of every kind; a seed that stopped loading early would
    // leave the later stages out of the fuzzing and of the tests below.
    FuzzFolder folder;
    for (const LoaderSeed& seed : LoaderSeeds()) {
        CaptureStreams capture;
        const FuzzBytes input = seed.input();
        const int stage = RunLoaderInput(folder.path(), Text(input)).stage;
        EXPECT_EQ(stage, 8) << seed.name << "\n" << capture.err();
        if (seed.kind != LoaderKind::RawAlone && seed.kind != LoaderKind::SepAlone && seed.kind != LoaderKind::PalAlone) {
            EXPECT_NE(capture.out().find("Printing filtered instance list with field values for "), std::string::npos)
                << seed.name;
        }
    }
}

TEST(Robustness, DescriptorsSharingOnePacketOrNameCannotMultiplyTheFile)
{
    // With an instance descriptor stride of 0 every descriptor is the first one, and each of
    // its templates would copy the same packet, or the same name: a 16 KB file once took more
    // than 2 GB either way.
    struct Case {
        const char* what;
        uint32_t flags;
        std::string name;
        std::function<std::string(size_t fileSize)> error;
    };
    const std::string longName(40, 'n');
    const Case cases[] = {
        {"shared packet", 0, "shared",
         [](size_t) {
             return std::string("Error: Instance \"shared\" claims data that, with the data of the instances before "
                                "it, is more than the file holds.\n");
         }},
        {"shared name of placeholders", kPlaceholder, longName,
         [&](size_t fileSize) {
             return "Error: Instance #" + std::to_string(fileSize / longName.size())
                    + " has a name that, with the names of the instances before it, is more than the file holds.\n";
         }},
    };
    for (const Case& c : cases) {
        GameDataFixture fixture;
        fixture.instances = {{"ABNA", c.name, c.flags, c.flags == kPlaceholder ? FixtureBytes() : FixtureBytes(24, 7)}};
        Bytes level;
        level.data = fixture.build();
        level.putU16(14, 0);   // instance descriptor size
        level.putU32(20, 200); // instance descriptor count
        TempFolder temp;
        temp.write("level.raw", FixtureBytes{0});
        temp.write("level.sep", FixtureBytes{0});
        const OpenedGameData opened = OpenGameData(temp.write("level.dat", level.data), 9);
        EXPECT_EQ(opened.data->loadStage(), 7) << c.what;
        EXPECT_EQ(opened.err, c.error(level.size())) << c.what;
    }
}

TEST(Robustness, ValueFiltersWithManyNegationsNeitherOverflowTheStackNorTakeLong)
{
    // A batch line can be as long as it likes; each "!=" once cost a stack frame and a scan of
    // the rest of the text.
    auto negated = [](size_t count, std::string_view rest) {
        std::string text;
        for (size_t i = 0; i < count; ++i)
            text += "!=";
        return text.append(rest);
    };
    struct Case {
        size_t negations;
        const char* rest;
        FilterClass expectedClass;
        bool matchesFive;
    };
    for (const Case& c : {Case{400000, "5", FilterClass::Number, true}, Case{400001, "5", FilterClass::Number, false},
                          Case{400001, "6", FilterClass::Number, true}, Case{400000, "x", FilterClass::Text, false}}) {
        const std::string filter = negated(c.negations, c.rest);
        EXPECT_EQ(classifyFilterValue(filter), c.expectedClass) << c.negations << " " << c.rest;
        EXPECT_EQ(matchNumericFilter("5", filter), c.matchesFive) << c.negations << " " << c.rest;
    }
}

TEST(Robustness, EveryPrefixOfEveryFixtureFileLoadsWithoutFault)
{
    FuzzFolder folder;
    CaptureStreams capture;
    for (const LoaderSeed& seed : LoaderSeeds()) {
        for (size_t file = 0; file < seed.files.size(); ++file) {
            for (size_t i = 0; i < seed.files.size(); ++i)
                PlaceLoaderFile(folder.path(), seed.kind, i, Text(seed.files[i]));
            const std::string_view whole = Text(seed.files[file]);
            for (size_t length : ChangedPositions(whole.size())) {
                PlaceLoaderFile(folder.path(), seed.kind, file, whole.substr(0, length));
                const int stage = LoadAndDump(folder.path(), seed.kind, "").stage;
                capture.clear();
                ASSERT_GE(stage, 0) << seed.name << " file " << file << " cut to " << length;
                ASSERT_LE(stage, 8) << seed.name << " file " << file << " cut to " << length;
            }
        }
    }
}

TEST(Robustness, FixtureFilesWithAByteChangedLoadWithoutFault)
{
    FuzzFolder folder;
    CaptureStreams capture;
    for (const LoaderSeed& seed : LoaderSeeds()) {
        for (size_t file = 0; file < seed.files.size(); ++file) {
            for (size_t i = 0; i < seed.files.size(); ++i)
                PlaceLoaderFile(folder.path(), seed.kind, i, Text(seed.files[i]));
            for (size_t at : ChangedPositions(seed.files[file].size())) {
                const uint8_t original = seed.files[file][at];
                // Counts and offsets of the header and the tables also meet 0 and 0xFF; a byte
                // further on is flipped.
                const bool inTables = at < 160;
                for (uint8_t changed : {static_cast<uint8_t>(~original), uint8_t{0}, uint8_t{0xFF}}) {
                    if (changed == original || (!inTables && changed != static_cast<uint8_t>(~original)))
                        continue;
                    FuzzBytes bytes = seed.files[file];
                    bytes[at] = changed;
                    PlaceLoaderFile(folder.path(), seed.kind, file, Text(bytes));
                    const int stage = LoadAndDump(folder.path(), seed.kind, "").stage;
                    capture.clear();
                    ASSERT_LE(stage, 8) << seed.name << " file " << file << " byte " << at;
                }
            }
        }
    }
}

TEST(Robustness, SeedsAndRegressionInputsOfEveryTargetRunWithoutFault)
{
    FuzzFolder folder;
    const std::map<std::string, std::function<void(std::string_view)>> harnesses = {
        {"loader", [&](std::string_view in) { RunLoaderInput(folder.path(), in); }},
        {"command_line", [&](std::string_view in) { RunCommandLineInput(folder.path(), in); }},
        {"listing", [&](std::string_view in) { RunListingInput(folder.path(), in); }},
        {"filter_texts", [&](std::string_view in) { RunFilterTextInput(in); }},
    };
    std::map<std::string, std::vector<FuzzSeed>> seeds = {
        {"command_line", CommandLineSeeds()}, {"listing", ListingSeeds()}, {"filter_texts", FilterTextSeeds()}};

    namespace fs = std::filesystem;
    const auto regressions = TextToPath(PELLIM_FUZZ_REGRESSIONS);
    ASSERT_TRUE(regressions);
    size_t regressionInputs = 0;
    for (const auto& [target, run] : harnesses) {
        std::vector<FuzzSeed>& inputs = seeds[target];
        std::error_code ec;
        for (fs::directory_iterator it(*regressions / target, ec), end; !ec && it != end; it.increment(ec)) {
            std::ifstream in(it->path(), std::ios::binary);
            inputs.push_back({PathToDisplayText(it->path().filename()),
                              FuzzBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
            ++regressionInputs;
        }
        for (const FuzzSeed& input : inputs) {
            SCOPED_TRACE(target + "/" + input.name);
            CaptureStreams capture;
            run(Text(input.bytes));
        }
    }
    // A folder that cannot be found would leave the regressions out without a word.
    EXPECT_GT(regressionInputs, 0u) << "no regression inputs under " << PELLIM_FUZZ_REGRESSIONS;
}
