/*
 * Builds the starting inputs for the fuzz harnesses: small well-formed files and texts, with some
 * odd ones among them, that reach deep into the code before anything is mutated. Parts are put
 * together in the order the matching harness reads them, then joined behind a selector byte. The
 * loader seeds rest on MixedFixture and BinaPool, which belong together because the fixture's BINA
 * instances hold offsets into that pool.
 */
#include "fuzz/FuzzSeeds.h"

#include "fixtures/FixtureWriter.h"
#include "model/FactoryTables.h"
#include "model/GameData.h"

#include <string_view>

namespace {

// The view borrows the bytes, so the vector must outlive it.
std::string_view Text(const FuzzBytes& bytes)
{
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

FuzzBytes Join(uint8_t selector, const std::vector<std::string>& parts)
{
    std::vector<std::string_view> views(parts.begin(), parts.end());
    return JoinParts(selector, views);
}

// Instance data after the 8-byte packet header: link words to every instance, small counts and
// offsets, so that templates with links, arrays and raw parts find something to follow.
FixtureBytes PatternData(uint32_t instanceCount, size_t words)
{
    Bytes b;
    // Every fourth word is a link, and the links count up and wrap: 16 words for 3 instances link
    // to 0, 1, 2 and 0. The instance count must not be zero, since it is the divisor.
    for (size_t i = 0; i < words; ++i) {
        switch (i % 4) {
        case 0: b.link(static_cast<uint32_t>(i / 4) % instanceCount); break;
        case 1: b.u32(static_cast<uint32_t>(i)); break;
        case 2: b.u32(32); break;
        default: b.u32(0); break;
        }
    }
    return b.data;
}

// A pool that a BINA instance's raw offset points into: PAR3 at 16, an object list of CHAR
// objects at 48 (first object size 40), an empty object list at 112.
FixtureBytes BinaPool()
{
    Bytes pool;
    // The pool gets its full size first, because the puts below write into bytes that already
    // exist.
    pool.zeros(160);
    pool.putU32(16, TagFromText("PAR3"));
    pool.putU32(48, TagFromText("OBJC"));
    // The size word of the first object lies at 60 and its tag at 64. The list at 112 leaves its
    // own size word, at 124, zero and so is empty.
    pool.putU32(48 + 12, 40);
    pool.putU32(48 + 16, TagFromText("CHAR"));
    pool.putU32(112, TagFromText("OBJC"));
    return pool.data;
}

FixtureBytes Words(std::initializer_list<uint32_t> words)
{
    Bytes b;
    for (uint32_t w : words)
        b.u32(w);
    return b.data;
}

// Every kind of instance: named with links, unnamed, placeholder, BINA containers of each
// form, and one instance of every tag that has a class, with the checksum its class expects.
GameDataFixture MixedFixture(Variant variant)
{
    GameDataFixture fixture;
    fixture.variant = variant;
    const int format = static_cast<int>(variant);
    std::vector<std::pair<std::string, uint64_t>> classed;
    // The checksum depends on the variant. Rows without a class, or with no checksum for this
    // variant, are left out, so the number of instances differs between variants.
    for (const FactoryEntry& row : GetFactoryTable(FactoryMain))
        if (row.create && row.checksum[format] != 0)
            classed.emplace_back(tagToString(row.tag), row.checksum[format]);
    // The 6 is the number of instances written out below and must change with them. The count is
    // needed before they exist, because it bounds their links: too low and the last instances are
    // never linked to, too high and links run past the end.
    const auto count = static_cast<uint32_t>(6 + classed.size());

    // The second word of each BINA instance is its offset in BinaPool: 16, 48 and 112. Moving
    // something in the pool means changing it here too.
    fixture.instances = {
        {"ABNA", "ABNAlinks", 0, PatternData(count, 16), 0x1234, 0x5678},
        {"TXMP", "", kUnnamed, PatternData(count, 8)},
        {"TXMP", "TXMPplaceholder", kPlaceholder, {}},
        {"BINA", "BINApar3", 0, Words({0, 16})},
        {"BINA", "BINAchars", 0, Words({0, 48})},
        {"BINA", "BINAempty", 0, Words({0, 112})},
    };
    // Each instance gets a template of the same tag with the checksum from the table.
    for (const auto& [tag, checksum] : classed) {
        fixture.instances.push_back({tag, tag + "sample", 0, PatternData(count, 48)});
        fixture.templates.push_back({checksum, tag, 1});
    }
    fixture.templates.push_back({0x1, "ABNA", 1});
    return fixture;
}

std::string AsString(const FixtureBytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

}

// The files must stand in the order of loaderFileNames. No part for list options is added, so
// these seeds run with the default list modes.
FuzzBytes LoaderSeed::input() const
{
    std::vector<std::string_view> parts;
    for (const FuzzBytes& file : files)
        parts.push_back(Text(file));
    return JoinParts(static_cast<uint8_t>(kind), parts);
}

std::vector<LoaderSeed> LoaderSeeds()
{
    std::vector<LoaderSeed> seeds;
    const FixtureBytes pool = BinaPool();
    const struct {
        const char* name;
        Variant variant;
    } levels[] = {{"level-wina6", kWinA6}, {"level-pc10", kPC10}, {"level-macb4", kMacB4},
                  {"level-pc11", kPC11}};
    for (const auto& level : levels) {
        // Windows alpha 6, PC 1.0 and Mac beta 4 levels keep BINA data in the raw file, PC 1.1
        // in the separate file.
        const bool inSep = level.variant == kPC11;
        // The file that does not hold the pool still exists, with a single zero byte.
        seeds.push_back({level.name, LoaderKind::Level,
                         {MixedFixture(level.variant).build(), inSep ? FixtureBytes{0} : pool,
                          inSep ? pool : FixtureBytes{0}}});
    }

    GameDataFixture ps2 = MixedFixture(kPS2);
    // The seven files of a disc level in the order of loaderFileNames. The pool is the third, the
    // separate file.
    seeds.push_back({"level-ps2", LoaderKind::PS2Level,
                     {ps2.build(), {0}, pool, {1, 2, 3, 4, 5, 6, 7, 8},
                      SoundTable({{1, 4, 0}, {2, 4, 0}, {3, 2, 8}}), {0x10, 0x11, 0x12, 0x13}, {0x20, 0x21}}});

    GameDataFixture level64 = MixedFixture(kPC11);
    level64.packingVersion = PackingChars("VR34");
    seeds.push_back({"level-odat", LoaderKind::Level64, {level64.build(), {0}, pool}});

    // One fixture serves three seeds and is changed between them, so the order matters: the pool
    // stays in as auxiliary data, the variant changes before the second seed and the packing
    // version before the third.
    GameDataFixture oni = MixedFixture(kPC10);
    oni.withAux = true;
    oni.aux = pool;
    seeds.push_back({"instance-oni", LoaderKind::Oni, {oni.build()}});
    oni.variant = kPC11;
    seeds.push_back({"instance-onix", LoaderKind::Onix, {oni.build()}});
    oni.packingVersion = PackingChars("VR34");
    seeds.push_back({"instance-ogr", LoaderKind::Ogr, {oni.build()}});

    seeds.push_back({"alone-raw", LoaderKind::RawAlone, {pool}});
    seeds.push_back({"alone-sep", LoaderKind::SepAlone, {pool}});
    seeds.push_back({"alone-pal", LoaderKind::PalAlone, {{1, 2, 3, 4}}});
    return seeds;
}

std::vector<FuzzSeed> CommandLineSeeds()
{
    // Built by length, since a plain "\0" literal would convert to an empty string.
    const std::string nul(1, '\0');
    // Joins the words as the harness splits them: "--help" and "filter-name" become 18 bytes with
    // one NUL between them.
    auto args = [&](std::initializer_list<std::string> words) {
        std::string joined;
        for (const std::string& w : words)
            joined += (joined.empty() ? "" : nul) + w;
        return joined;
    };
    // The last line has a name but no path, so the alias reader also meets a line of the wrong
    // form.
    const std::string aliases = "# paths\nwinr %D/GameDataFolder/\ndisc %D/disc\nlevel %D/level1_Final.dat\nbad\n";
    // The command line harness skips the selector byte without reading it, so 0 serves for each
    // seed.
    return {
        {"list-filters", Join(0, {args({"--list", "--source", "%D/a.dat", "--filter-name", "TRAM-", "--filter-index",
                                        "3-7", "--filter-tag", "CHAR", "--filter-size", "<=512"})})},
        {"list-fields", Join(0, {args({"-l", "-s", "%D/a.dat", "-fn", "x", "-lf", "-ff", "-flags", "-fv", "has:unnamed",
                                       "-fvw", "-sfo", "-slr", "yes", "-sor", "no"})})},
        {"export", Join(0, {args({"--export", "onix", "--source", "%D", "--dest", "%D/out", "--output", "name",
                                  "--overwrite-policy", "2", "--sanitize-policy", "1", "--filter-tag", "TXMP"})})},
        {"display", Join(0, {args({"--display", "-s", "%D/a.dat", "-fn", "tex", "--display-scale", "2"})})},
        {"quoted", Join(0, {args({"--list", "--source", "\"my", "file.dat\"", "'a", "b'", "Program\\", "Files/x.dat",
                                  "--filter-name", "'x'"})})},
        {"aliases", Join(0, {args({"--alias", "%A", "--list", "--source", "@winr8", "@level", "@disc1", "@", "@8"}),
                             aliases})},
        {"help-version", Join(0, {args({"--help", "filter-name"})})},
        {"batch", Join(0, {args({"--batch", "%B", "--alias", "%A"}), aliases,
                           "# batch\n\n--compliance\n--list --source @winr2 --filter-tag TXMP --show-orphans only\n"
                           "--export png --source %D/a.dat --filter-name \"a b\" --dest %D\n  # note\n--info -s x\n"})},
    };
}

std::vector<FuzzSeed> ListingSeeds()
{
    const std::string heading = "INDEX.DIR listing\n";
    // After the ordinary entries come an entry of kind 'x', one without an extension and a line
    // too short to be an entry.
    const std::string top = heading + IndexDirLine('d', "GAMEDATA", "") + "\n" + IndexDirLine('f', "level1_Final", "dat")
                            + "\n" + IndexDirLine('f', "level1_Final", "raw") + "\n" + IndexDirLine('x', "other", "bin")
                            + "\n" + IndexDirLine('f', "noext", "") + "\nshort line\n";
    // Ends without a newline, so the last entry runs to the end of the text. Level 2, which the
    // seed asks for, is listed only here.
    const std::string sub = heading + IndexDirLine('f', "level2_Final", "dat") + "\n"
                            + IndexDirLine('f', "level1_Final", "dat");
    // The second seed ends its line with a carriage return and newline, and its empty second part
    // gives the sub-folder an empty listing, not a missing one.
    return {
        {"disc", Join(0, {top, sub, "2"})},
        {"flat", Join(0, {heading + IndexDirLine('f', "level13_Final", "dat") + "\r\n", "", "13"})},
    };
}

std::vector<FuzzSeed> FilterTextSeeds()
{
    std::vector<FuzzSeed> seeds;
    // Eight bytes, enough to fill the 64-bit values; the narrower fields read only from the first
    // word.
    const std::string value = AsString(Words({0x12345678, 7}));
    // Shared by the three loops, so the numbers run on: value-0 to value-10, then index-11 to
    // index-16, then size-17 to size-22. A text added early renames the seeds after it.
    int n = 0;
    for (const char* filter : {"!=60-90", ">=1,000", "0x10-0x20", "-5.0-5.0", "true", "has:unnamed has no:placeholder",
                               "has none", "type:seven", "type not:one", "1e3", "text"})
        seeds.push_back({"value-" + std::to_string(n++), Join(0, {filter, value})});
    // Besides a single index and a range, there are a missing start, too many dashes, a long
    // number and a range that runs backwards.
    for (const char* index : {"5", "3-7", "-3", "1-2-3", "1234567890", "7-3"})
        seeds.push_back({"index-" + std::to_string(n++), Join(1, {index})});
    // The long number is the largest 64-bit value, and "1-" is a range without an end.
    for (const char* size : {"<=512", ">100", "=256", "100-200", "18446744073709551615", "1-"})
        seeds.push_back({"size-" + std::to_string(n++), Join(2, {size})});
    seeds.push_back({"pattern", Join(3, {"a-b-c", "a x b y c"})});
    return seeds;
}
