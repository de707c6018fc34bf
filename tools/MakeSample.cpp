// Writes a sample level for trying Pellim out: a PC 1.1 level data file with its raw and
// separate data files, built with the test fixture writer.
//
//   pellim_sample [--catalogue] FOLDER [INSTANCES [RAW_BYTES]]
//
// Without counts the level holds a few dozen instances of several tags (TXMP, OBAN, AKEV, SUBT,
// WMDD and one ONLV), among them unnamed instances and placeholders. With counts it holds that
// many instances, in the same mix of tags, and a raw data file of that many bytes, for
// benchmarks. The raw data is shared out among the textures: each is a small texture in one of
// a few pixel formats whose pixels fill as much of its share as a power-of-two size allows.
//
// With --catalogue every instance is of a tag that has a class: the textures keep their place
// in the mix, and the other places go round every other tag of the catalogue that reads PC 1.1
// data, each instance a record of its tag's size (with its arrays) in small numbers, so that a
// benchmark over the level follows the catalogue as it grows. The instances with raw or separate
// data are valid ones: every animation has the sections of a small animation, every sound its
// samples, and the containers hold lists of characters, combat and melee profiles or a particle
// class in turn; the instances of a tag share those bytes.
#include "fixtures/FixtureWriter.h"
#include "images/TextureFormat.h"
#include "model/FactoryTables.h"
#include "model/Template.h"
#include "support/FileHandle.h"
#include "support/PathText.h"
#include "support/Platform.h"
#include "templates/AnimationFixture.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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

// The data of an instance of the other tags, which the tool keeps as raw bytes: its packet
// fills 32 bytes.
FixtureBytes PlainInstanceData()
{
    return FixtureBytes(24, 0);
}

// The textures take these formats in turn, every other one with mipmaps.
constexpr TextureFormat kTextureFormats[] = {TextureFormat::RGB555, TextureFormat::ARGB4444, TextureFormat::ARGB8888,
                                             TextureFormat::DXT1};
constexpr size_t kTextureFormatCount = sizeof kTextureFormats / sizeof kTextureFormats[0];
constexpr uint32_t kHasMipmaps = 0x1;
// No texture starts at offset 0 of the raw file: that offset sends the reader to the separate
// file.
constexpr uint64_t kRawLead = 32;
constexpr uint64_t kLargestTexture = 8 * 1024 * 1024;

struct SampleTexture {
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t flags = 0;
    uint32_t code = 0;
};

uint64_t TextureBytes(const SampleTexture& texture)
{
    uint64_t total = 0;
    for (const TextureLevel& level :
         TextureLevels(texture.code, texture.width, texture.height, (texture.flags & kHasMipmaps) != 0))
        total += level.byteCount;
    return total;
}

// The largest texture of the format, square or twice as wide as high, whose pixels fit the
// budget; no sides at all when not even 1 x 1 fits.
SampleTexture FittingTexture(size_t number, uint64_t budget)
{
    SampleTexture texture;
    texture.code = static_cast<uint32_t>(kTextureFormats[number % kTextureFormatCount]);
    texture.flags = number % 2 == 1 ? kHasMipmaps : 0;
    SampleTexture larger = texture;
    larger.width = larger.height = 1;
    budget = std::min(budget, kLargestTexture);
    while (larger.width <= 4096 && TextureBytes(larger) <= budget) {
        texture = larger;
        if (larger.width == larger.height)
            larger.width = static_cast<uint16_t>(larger.width * 2);
        else
            larger.height = larger.width;
    }
    return texture;
}

// A PC 1.1 texture record after its 8-byte header, padded to the 192-byte packet that levels
// store.
FixtureBytes TextureData(const SampleTexture& texture, uint32_t rawOffset)
{
    Bytes data;
    data.zeros(128).u32(texture.flags).u16(texture.width).u16(texture.height).u32(texture.code);
    data.u32(0).u32(0);                          // no animation, no environment map
    data.u32(texture.width ? rawOffset : 0).u32(0); // the pixels lie in the raw file
    data.zeros(12);                              // material type, OpenGL name and flags
    return data.zeros(184 - data.size()).data;
}

// A tag of the catalogue that reads PC 1.1 data, with its checksum and the data of its
// instances, which take these in turn.
struct CatalogueTag {
    std::string tag;
    uint64_t checksum;
    std::vector<FixtureBytes> data;
};

// Room after a record for the elements of its arrays, and the most a record may take.
constexpr size_t kArrayRoom = 64;
constexpr size_t kLargestRecord = 64 * 1024;

uint64_t RoundUpTo32(uint64_t n)
{
    return (n + 31) / 32 * 32;
}

// Reads the data as the tag's instance; its main size, and whether any field lay outside it.
struct RecordRead {
    uint32_t mainSize = 0;
    bool outOfBounds = false;
};

RecordRead ReadRecord(const FactoryEntry& row, const FixtureBytes& data)
{
    Bytes packet;
    packet.u32(0).u32(0).append(data);
    const std::unique_ptr<Template> reader = row.create("probe", kPC11);
    std::ostringstream messages;
    std::streambuf* const errors = std::cerr.rdbuf(messages.rdbuf());
    reader->readInstanceData(packet.data);
    std::cerr.rdbuf(errors);
    return {reader->getMainSize(), messages.str().find("out of bounds") != std::string::npos};
}

// The data padded with zero bytes, or cut, to what a level stores for the record it makes:
// the packet holds the record and ends on a multiple of 32 bytes. A shorter packet may make a
// shorter record (a point array's dead space goes), so the size is taken again until it holds;
// data that would then lose a field stays as it is.
FixtureBytes StoredRecord(const FactoryEntry& row, FixtureBytes data)
{
    for (int i = 0; i < 8; ++i) {
        FixtureBytes stored = data;
        stored.resize(RoundUpTo32(std::max<uint64_t>(ReadRecord(row, data).mainSize, 8)) - 8, 0);
        if (stored == data || ReadRecord(row, stored).outOfBounds)
            break;
        data = std::move(stored);
    }
    return data;
}

// The data of one instance of the tag: small words enough for the record and the arrays that
// its counts make, so that the record reads without an error of a field outside its packet.
FixtureBytes RecordData(const FactoryEntry& row)
{
    const std::unique_ptr<Template> probe = row.create("probe", kPC11);
    probe->layoutMainFields(kPC11);
    size_t size = std::max<size_t>(probe->getMainSize(), 8) - 8 + kArrayRoom;
    for (;; size *= 2) {
        FixtureBytes data = SmallWords(size);
        if (!ReadRecord(row, data).outOfBounds || size >= kLargestRecord)
            return data;
    }
}

// The bytes that the animations, sounds and containers of the catalogue point to, and the
// data of their instances.
struct CatalogueData {
    FixtureBytes raw; // from kRawLead of the raw file
    FixtureBytes sep; // from the start of the separate file
    FixtureBytes animation, sound;
    std::vector<FixtureBytes> containers;
};

// The separate file begins with bytes that no container points to.
constexpr uint64_t kSepLead = 16;
constexpr uint64_t kSampleBytes = 2048;

// A list of placed objects of the kind, each recordSize bytes after its size word: the head
// with the object's ID, then the body, zero bytes but where the writer puts some.
FixtureBytes ObjectList(const char* kind, uint32_t recordSize, uint32_t count,
                        void (*body)(Bytes&) = nullptr)
{
    Bytes b;
    b.tag("OBJC").u32(4 + count * (recordSize + 4)).u32(39);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t start = b.size();
        b.u32(recordSize).tag(kind).u32(i + 1);
        if (body)
            body(b);
        b.zeros(start + 4 + recordSize - b.size());
    }
    b.u32(0);
    return b.data;
}

// A melee profile of one attack technique of two moves: its counts, then the technique and
// the moves after the 240 bytes of the fixed part.
constexpr uint32_t kMeleeProfileSize = 240 + 88 + 2 * 16;
void MeleeProfile(Bytes& b)
{
    const size_t start = b.size() - 12; // the size word, the kind and the ID are written
    b.zeros(start + 228 - b.size()).u32(1).u32(0).u32(0).u32(2);
    b.chars("punch_combo").zeros(64 - 11).u32(0x1).u32(10).u32(1).u32(0).u32(2).u32(0);
    b.u32(1).u32(0).u32(0).u32(0); // "Attack: P P"
    b.u32(2).u32(0).u32(0).u32(0); // "Attack: P P P"
}

CatalogueData MakeCatalogueData()
{
    CatalogueData data;
    // The small animation, its sections moved to where it lies in the raw file.
    SmallAnimation animation = MakeSmallAnimation(false);
    for (uint32_t& offset : animation.header.offsets)
        offset += static_cast<uint32_t>(kRawLead);
    Bytes raw;
    raw.append(animation.raw.data);
    data.animation = AnimationPacket(kPC11, animation.header);

    // One sound's samples, after the animation.
    raw.zeros(RoundUpTo32(raw.size()) - raw.size());
    const auto samplesAt = static_cast<uint32_t>(kRawLead + raw.size());
    for (uint64_t i = 0; i < kSampleBytes; ++i)
        raw.u8(static_cast<uint8_t>(i * 13 + 5));
    // Flags, duration in ticks, padding, size and place of the samples.
    data.sound = Bytes().u32(0).u16(60).u16(0).u32(static_cast<uint32_t>(kSampleBytes)).u32(samplesAt).data;
    data.raw = std::move(raw.data);

    // The containers' aux data in the separate file: placed-object lists and a particle class.
    Bytes par3;
    par3.tag("PAR3");
    for (int i = 0; i < 252; ++i)
        par3.u8(static_cast<uint8_t>(i));
    const FixtureBytes aux[] = {
        ObjectList("CHAR", 544, 2),
        ObjectList("CMBT", 180, 2),
        ObjectList("MELE", kMeleeProfileSize, 1, MeleeProfile),
        par3.data,
    };
    Bytes sep;
    sep.zeros(kSepLead);
    for (const FixtureBytes& bytes : aux) {
        sep.zeros(RoundUpTo32(sep.size()) - sep.size());
        data.containers.push_back(
            Bytes().u32(static_cast<uint32_t>(bytes.size())).u32(static_cast<uint32_t>(sep.size())).data);
        sep.append(bytes);
    }
    data.sep = std::move(sep.data);
    return data;
}

// Every tag but TXMP with a class that reads PC 1.1 data, in table order.
std::vector<CatalogueTag> CatalogueTags(const CatalogueData& catalogue)
{
    std::vector<CatalogueTag> tags;
    for (const FactoryEntry& row : GetFactoryTable(FactoryMain)) {
        const uint64_t checksum = row.checksum[kPC11];
        std::string tag(4, ' ');
        for (size_t i = 0; i < 4; ++i)
            tag[i] = static_cast<char>(row.tag >> (24 - 8 * i));
        if (!row.create || checksum == 0 || tag == "TXMP")
            continue;
        std::vector<FixtureBytes> data;
        if (tag == "TRAM")
            data = {catalogue.animation};
        else if (tag == "SNDD")
            data = {catalogue.sound};
        else if (tag == "BINA")
            data = catalogue.containers;
        else
            data = {RecordData(row)};
        for (FixtureBytes& bytes : data)
            bytes = StoredRecord(row, std::move(bytes));
        tags.push_back({tag, checksum, std::move(data)});
    }
    return tags;
}

// The mix of tags, then one level record: instanceCount instances in all. The catalogue's raw
// bytes, when there are some, come before the textures' pixels.
GameDataFixture BuildLevel(uint64_t instanceCount, uint64_t rawBytes, bool sample, const CatalogueData* catalogue)
{
    GameDataFixture level;
    level.variant = kPC11;
    const std::vector<CatalogueTag> tags = catalogue ? CatalogueTags(*catalogue) : std::vector<CatalogueTag>();
    const uint64_t texturesAt = kRawLead + (catalogue ? RoundUpTo32(catalogue->raw.size()) : 0);
    std::vector<uint32_t> tagUses(tags.size(), 0);
    uint64_t otherNumber = 0;
    level.instances.reserve(instanceCount);
    const uint64_t mixed = instanceCount - 1;
    uint64_t textureCount = 0;
    for (uint64_t i = 0; i < mixed; ++i)
        textureCount += std::string_view(kMix[i % kMixSize].tag) == "TXMP";
    const uint64_t rawShare = textureCount && rawBytes > texturesAt ? (rawBytes - texturesAt) / textureCount : 0;
    uint64_t textureNumber = 0;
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
        if (instance.tag == "TXMP") {
            const uint64_t rawOffset = texturesAt + textureNumber * rawShare;
            instance.data = TextureData(FittingTexture(textureNumber, rawShare), static_cast<uint32_t>(rawOffset));
            ++textureNumber;
        } else if (!tags.empty()) {
            const size_t which = otherNumber++ % tags.size();
            instance.tag = tags[which].tag;
            instance.name = tags[which].tag + "bench_" + std::to_string(tagUses[which] + 1);
            instance.data = tags[which].data[tagUses[which] % tags[which].data.size()];
            ++tagUses[which];
        } else {
            instance.data = PlainInstanceData();
        }
        level.instances.push_back(std::move(instance));
    }
    for (size_t i = 0; i < tags.size(); ++i)
        if (tagUses[i] != 0)
            level.templates.push_back({tags[i].checksum, tags[i].tag, tagUses[i]});
    FixtureInstance record;
    record.tag = "ONLV";
    record.name = "ONLVsample_level";
    record.data = PlainInstanceData();
    level.instances.push_back(std::move(record));
    return level;
}

// Streams a pool to disk in blocks so that a large one never sits in memory whole; the head
// bytes stand at headAt in place of the filling.
bool WritePool(const std::string& path, uint64_t size, const FixtureBytes& head = {}, uint64_t headAt = 0)
{
    const auto native = TextToPath(path);
    if (!native)
        return false;
    std::ofstream out(*native, std::ios::binary | std::ios::trunc);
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
    if (!head.empty()) {
        out.seekp(static_cast<std::streamoff>(headAt));
        out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    }
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    // The folder as UTF-8 text, also where the command line is in another code page.
    std::vector<std::string> arguments = ProgramArguments(argc, argv);
    const bool catalogue = arguments.size() > 1 && arguments[1] == "--catalogue";
    if (catalogue)
        arguments.erase(arguments.begin() + 1);
    const size_t count = arguments.size();
    if (count < 2 || count > 4) {
        std::cerr << "Usage: pellim_sample [--catalogue] FOLDER [INSTANCES [RAW_BYTES]]\n";
        return 1;
    }
    const std::string& folder = arguments[1];
    const bool sample = count == 2 && !catalogue;
    uint64_t instances = 40;
    uint64_t rawBytes = 64 * 1024;
    if ((count >= 3 && !ParseCount(arguments[2].c_str(), instances)) ||
        (count == 4 && !ParseCount(arguments[3].c_str(), rawBytes)) ||
        instances < 2 || instances > 100000 || rawBytes > (uint64_t{1} << 32) - 1) {
        std::cerr << "Error: INSTANCES must be 2 to 100000 (the most a level may hold) and RAW_BYTES below 4 GiB.\n";
        return 1;
    }

    std::error_code ec;
    if (const auto native = TextToPath(folder))
        std::filesystem::create_directories(*native, ec);
    const std::string base = joinPath(folder, kLevelName);
    const CatalogueData data = catalogue ? MakeCatalogueData() : CatalogueData{};
    const FixtureBytes level = BuildLevel(instances, rawBytes, sample, catalogue ? &data : nullptr).build();
    if (!WriteFixtureFile(base + ".dat", level) ||
        !WritePool(base + ".raw", std::max<uint64_t>(rawBytes, kRawLead + data.raw.size()), data.raw, kRawLead) ||
        !WritePool(base + ".sep", std::max<uint64_t>(4096, data.sep.size()), data.sep)) {
        std::cerr << "Error: Could not write the sample level into " << folder << ".\n";
        return 1;
    }
    std::cout << "Wrote " << base << ".dat with " << instances << " instances, and its .raw and .sep files.\n";
    return 0;
}
