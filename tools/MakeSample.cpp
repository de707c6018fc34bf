// Writes a sample level for trying Pellim out: a PC 1.1 level data file with its raw and
// separate data files, built with the test fixture writer.
//
//   pellim_sample FOLDER [INSTANCES [RAW_BYTES]]
//
// Without counts the level holds a few dozen instances of several tags (TXMP, OBAN, AKEV, SUBT,
// WMDD and one ONLV), among them unnamed instances and placeholders. With counts it holds that many instances, in the same mix of
// tags, and a raw data file of that many bytes (shared out among the instances), for
// benchmarks.
#include "fixtures/FixtureWriter.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kLevelName = "level1_Final";

struct TagMix {
    const char* tag;
    const char* nameStem;
};
// One round of the mix: textures are the most common, as in the game's own levels.
constexpr TagMix kMix[] = {
    {"TXMP", "TXMPwall_"}, {"TXMP", "TXMPfloor_"}, {"OBAN", "OBANdoor_"}, {"AKEV", "AKEVroom_"},
    {"TXMP", "TXMPsky_"},  {"SUBT", "SUBTline_"},  {"WMDD", "WMDDmenu_"}, {"OBAN", "OBANlift_"},
};
constexpr size_t kMixSize = sizeof kMix / sizeof kMix[0];

bool ParseCount(const char* text, uint64_t& value)
{
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc() && end == view.data() + view.size();
}

// Instance data: where its part of the raw data lies and how long it is, padded so that the
// packet fills 32 bytes.
FixtureBytes InstanceData(uint32_t rawOffset, uint32_t rawSize)
{
    Bytes data;
    data.u32(rawOffset).u32(rawSize).zeros(16);
    return data.data;
}

// The mix of tags, then one level record: instanceCount instances in all.
GameDataFixture BuildLevel(uint64_t instanceCount, uint64_t rawBytes, bool sample)
{
    GameDataFixture level;
    level.variant = Variant::PC11;
    level.instances.reserve(instanceCount);
    const uint64_t mixed = instanceCount - 1;
    const uint64_t rawShare = mixed ? rawBytes / mixed : 0;
    for (uint64_t i = 0; i < mixed; ++i) {
        const TagMix& mix = kMix[i % kMixSize];
        FixtureInstance instance;
        instance.tag = mix.tag;
        instance.name = std::string(mix.nameStem) + std::to_string(i / kMixSize + 1);
        // In the small sample a few instances show the unnamed and placeholder marks.
        if (sample && (i == 7 || i == 15))
            instance.flags = kUnnamed;
        if (sample && (i == 9 || i == 17))
            instance.flags = kPlaceholder;
        instance.data = InstanceData(static_cast<uint32_t>(i * rawShare), static_cast<uint32_t>(rawShare));
        level.instances.push_back(std::move(instance));
    }
    FixtureInstance record;
    record.tag = "ONLV";
    record.name = "ONLVsample_level";
    record.data = InstanceData(0, 0);
    level.instances.push_back(std::move(record));
    return level;
}

// Streams the raw pool to disk in blocks so that a large one never sits in memory whole.
bool WritePool(const std::string& path, uint64_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string block(1 << 20, '\0');
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 31 + 7);
    // A companion file must not be empty, or the level cannot load.
    uint64_t left = size ? size : 1;
    while (left > 0 && out) {
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
        out.write(block.data(), static_cast<std::streamsize>(chunk));
        left -= chunk;
    }
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::cerr << "Usage: pellim_sample FOLDER [INSTANCES [RAW_BYTES]]\n";
        return 1;
    }
    const std::string folder = argv[1];
    const bool sample = argc == 2;
    uint64_t instances = 40;
    uint64_t rawBytes = 64 * 1024;
    if ((argc >= 3 && !ParseCount(argv[2], instances)) || (argc == 4 && !ParseCount(argv[3], rawBytes)) ||
        instances < 2 || instances > 100000 || rawBytes > (uint64_t{1} << 32) - 1) {
        std::cerr << "Error: INSTANCES must be 2 to 100000 (the most a level may hold) and RAW_BYTES below 4 GiB.\n";
        return 1;
    }

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string base = (std::filesystem::path(folder) / kLevelName).string();
    const FixtureBytes level = BuildLevel(instances, rawBytes, sample).build();
    if (!WriteFixtureFile(base + ".dat", level) || !WritePool(base + ".raw", rawBytes) ||
        !WritePool(base + ".sep", 4096)) {
        std::cerr << "Error: Could not write the sample level into " << folder << ".\n";
        return 1;
    }
    std::cout << "Wrote " << base << ".dat with " << instances << " instances, and its .raw and .sep files.\n";
    return 0;
}
