// Writes levels that hold an instance of every tag with a class, for comparing what two builds
// of the tool print and write over the same bytes (scripts/compare-outputs.sh).
//
//   pellim_catalogue_levels FOLDER
//
// For each variant, FOLDER/catalogue-<variant>.dat (with .raw and .sep) holds two instances of
// every main tag whose class supports the variant: one whose data words are small numbers, so
// that counts and offsets stay in range, and one of arbitrary bytes, so that limits and errors
// are reached. The element count of a fixed-width array in arbitrary bytes is cut below 1024:
// arrays at their cap would end each level's load at its memory budget, and nothing after them
// would be compared. FOLDER/seeds/ holds the fuzz loader seeds, each in a folder of its own.
#include "fixtures/FixtureWriter.h"
#include "fuzz/FuzzSeeds.h"
#include "model/FactoryTables.h"
#include "model/Template.h"
#include "support/PathText.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr size_t kInstanceBytes = 4096;
constexpr size_t kPoolBytes = 256 * 1024;

FixtureBytes AnyBytes(size_t size, uint32_t seed)
{
    FixtureBytes out(size);
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>(i * 31 + seed);
    return out;
}

// The arbitrary data of an instance of the row in the variant, its array count cut below 1024.
FixtureBytes AnyInstanceData(const FactoryEntry& row, Variant variant)
{
    FixtureBytes data = AnyBytes(kInstanceBytes, row.tag);
    const std::unique_ptr<Template> probe = row.create("probe", variant);
    // The count's place in the data, which follows the 8-byte instance header.
    const uint64_t at = probe->fixedArrayCountOffset;
    if (probe->hasFixedWidthArray() && at >= 8 && at + 4 <= 8 + data.size()) {
        data[at - 8 + 1] &= 0x03;
        if (probe->fixedArrayCountBits != 16)
            data[at - 8 + 2] = data[at - 8 + 3] = 0;
    }
    return data;
}

std::string TagText(uint32_t tag)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[static_cast<size_t>(i)] = static_cast<char>(tag >> (24 - 8 * i));
    return text;
}

GameDataFixture CatalogueLevel(Variant variant)
{
    GameDataFixture level;
    level.variant = variant;
    const auto v = static_cast<size_t>(variant);
    for (const FactoryEntry& row : GetFactoryTable(FactoryMain)) {
        if (!row.create || row.checksum[v] == 0)
            continue;
        const std::string tag = TagText(row.tag);
        level.templates.push_back({row.checksum[v], tag, 2});
        FixtureInstance small{tag, tag + "small", 0, SmallWords(kInstanceBytes), row.checksum[v]};
        FixtureInstance any{tag, tag + "any", 0, AnyInstanceData(row, variant), row.checksum[v]};
        level.instances.push_back(std::move(small));
        level.instances.push_back(std::move(any));
    }
    return level;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage: pellim_catalogue_levels FOLDER\n";
        return 1;
    }
    const std::string folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder + "/seeds", ec);
    const char* names[] = {"wina6", "pc10", "macb4", "pc11", "ps2"};
    bool ok = true;
    for (int v = 0; v < 5; ++v) {
        const std::string base = folder + "/catalogue-" + names[v];
        ok = WriteFixtureFile(base + ".dat", CatalogueLevel(static_cast<Variant>(v)).build()) && ok;
        ok = WriteFixtureFile(base + ".raw", SmallWords(kPoolBytes)) && ok;
        ok = WriteFixtureFile(base + ".sep", SmallWords(kPoolBytes)) && ok;
    }
    for (const LoaderSeed& seed : LoaderSeeds()) {
        const std::string seedFolder = folder + "/seeds/" + seed.name;
        std::filesystem::create_directories(seedFolder, ec);
        for (size_t i = 0; i < seed.files.size(); ++i)
            PlaceLoaderFile(seedFolder, seed.kind, i,
                            std::string_view(reinterpret_cast<const char*>(seed.files[i].data()), seed.files[i].size()));
    }
    return ok ? 0 : 1;
}
