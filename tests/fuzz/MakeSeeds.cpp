// Writes the seed inputs of every fuzz target: fuzz_seeds FOLDER gives FOLDER/TARGET/NAME.
#include "fuzz/FuzzSeeds.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

// Turns the in-memory seed lists into binary files, one per seed, in a folder for each target
// below the single argument. Failures are gathered in one flag instead of ending the run, and that
// flag decides between exit code 0 and 1.
bool WriteSeed(const std::filesystem::path& folder, const std::string& name, const FuzzBytes& bytes)
{
    // Taken so that this call does not throw; without the folder, the stream below fails to open.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WriteAll(const std::filesystem::path& folder, const std::vector<FuzzSeed>& seeds)
{
    bool ok = true;
    // The write stands before the flag, so one failure does not short-circuit later seeds.
    for (const FuzzSeed& seed : seeds)
        ok = WriteSeed(folder, seed.name, seed.bytes) && ok;
    return ok;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage: fuzz_seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    bool ok = true;
    for (const LoaderSeed& seed : LoaderSeeds())
        ok = WriteSeed(root / "fuzz_loader", seed.name, seed.input()) && ok;
    ok = WriteAll(root / "fuzz_command_line", CommandLineSeeds()) && ok;
    ok = WriteAll(root / "fuzz_listing", ListingSeeds()) && ok;
    ok = WriteAll(root / "fuzz_filter_texts", FilterTextSeeds()) && ok;
    return ok ? 0 : 1;
}
