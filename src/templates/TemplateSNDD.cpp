#include "templates/TemplateSNDD.h"

#include "support/Format.h"
#include "support/Messages.h"

#include <initializer_list>
#include <span>
#include <utility>

namespace {

constexpr int kPS2 = 4;

// Orders by variant: WinA6, PC1.0, MacB4, PC1.1, PS2. Windows alpha 6 sounds are kept raw,
// so no field of the record takes a place in it.
FieldOrders InAllRecords(int32_t order) { return {-1, order, order, order, order}; }
FieldOrders WindowsRecordOnly(int32_t order) { return {-1, order, -1, -1, -1}; }

constexpr FieldOrders kPaddingOrders = {-1, -1, 27, 27, -1};
constexpr FieldOrders kSoundIndexOrders = {-1, -1, -1, -1, 27};
constexpr int32_t kFirstCoefficientOrder = 12;
constexpr uint32_t kPaddingSize = 2;

// The sound data blob is the only field of the raw data, in every variant.
constexpr int32_t kSoundDataOrder = 1;

constexpr char kCoefficientNames[TemplateSNDD::kCoefficientCount][14] = {
    "coef. pair 1a", "coef. pair 1b", "coef. pair 2a", "coef. pair 2b", "coef. pair 3a",
    "coef. pair 3b", "coef. pair 4a", "coef. pair 4b", "coef. pair 5a", "coef. pair 5b",
    "coef. pair 6a", "coef. pair 6b", "coef. pair 7a", "coef. pair 7b",
};

constexpr IdRow kSoundFormats[] = {
    {0, 1, "linear PCM"},
    {1, 2, "MS ADPCM"},
};

constexpr IdRow kWindowsSoundFlags[] = {
    {0, 0x1, "unknown (0x1)"},
    {1, 0x2, "unknown (0x2)"},
    {2, 0x4, "simple header"},
    {3, 0x8, "complex header"},
};

constexpr IdRow kMacSoundFlags[] = {
    {0, 0x1, "compressed"},
    {1, 0x2, "stereo"},
};

struct IdMaps {
    explicit IdMaps(std::span<const IdRow> rows) : values(MakeIdValueMap(rows)), names(MakeIdNameMap(rows)) {}
    IdValueMap values;
    IdNameMap names;
};

const IdMaps& SoundFormatMaps()
{
    static const IdMaps maps(kSoundFormats);
    return maps;
}

// The PC 1.0 flags, those of Mac beta 4 and PC 1.1, or no names at all (PlayStation 2).
const IdMaps& SoundFlagMaps(int formatVersion)
{
    static const IdMaps windows(kWindowsSoundFlags);
    static const IdMaps mac(kMacSoundFlags);
    static const IdMaps none({});
    switch (formatVersion) {
    case 1:
        return windows;
    case 2:
    case 3:
        return mac;
    default:
        return none;
    }
}

template <size_t... I>
std::array<FieldS16, sizeof...(I)> MakeCoefficients(std::index_sequence<I...>)
{
    return {FieldS16(kCoefficientNames[I], WindowsRecordOnly(kFirstCoefficientOrder + static_cast<int32_t>(I)),
                     true, true, int16_t{0}, int16_t{0})...};
}

} // namespace

TemplateSNDD::TemplateSNDD(std::string instanceName_, int formatVersion_)
    : Template("SNDD", std::move(instanceName_), formatVersion_),
      soundFlags("sound flags", InAllRecords(2), true, true, 0u, 0u, &SoundFlagMaps(formatVersion_).values,
                 &SoundFlagMaps(formatVersion_).names),
      soundFormat("sound format", WindowsRecordOnly(3), true, true, uint16_t{0}, uint16_t{0},
                  &SoundFormatMaps().values, &SoundFormatMaps().names),
      numberOfChannels("number of channels", WindowsRecordOnly(4), true, true, uint16_t{0}, uint16_t{0}),
      sampleRate("sample rate", WindowsRecordOnly(5), true, true, 0u, 0u),
      avgByteRate("avg. byte rate", WindowsRecordOnly(6), true, true, 0u, 0u),
      blockSize("block size", WindowsRecordOnly(7), true, true, uint16_t{0}, uint16_t{0}),
      bitsPerSample("bits per sample", WindowsRecordOnly(8), true, true, uint16_t{0}, uint16_t{0}),
      coefficientBlockSize("coefficient block size", WindowsRecordOnly(9), true, true, uint16_t{0}, uint16_t{0}),
      samplesPerBlock("samples per block", WindowsRecordOnly(10), true, true, uint16_t{0}, uint16_t{0}),
      coefficientPairCount("coefficient pair count", WindowsRecordOnly(11), true, true, uint16_t{0},
                           uint16_t{0}),
      coefficients(MakeCoefficients(std::make_index_sequence<kCoefficientCount>{})),
      durationTicks("duration (ticks)", InAllRecords(26), true, true, uint16_t{0}, uint16_t{0}),
      padding("padding", kPaddingOrders, true, true, ByteArray{}, ByteArray{}, kPaddingSize),
      soundIndex("sound index", kSoundIndexOrders, true, true, uint16_t{0}, uint16_t{0}),
      rawPartSize("raw part size", InAllRecords(28), true, true, 0u, 0u),
      rawOffset("raw offset", InAllRecords(29), true, true, 0u, 0u),
      soundDataBlob("sound data blob", kSoundDataOrder, true, true, ByteArray{}, ByteArray{}, 0)
{
    const std::initializer_list<Field*> leading = {&soundFlags,    &soundFormat,          &numberOfChannels,
                                                   &sampleRate,    &avgByteRate,          &blockSize,
                                                   &bitsPerSample, &coefficientBlockSize, &samplesPerBlock,
                                                   &coefficientPairCount};
    const std::initializer_list<Field*> trailing = {&durationTicks, &padding, &soundIndex, &rawPartSize, &rawOffset};
    mainFields.reserve(mainFields.size() + leading.size() + kCoefficientCount + trailing.size());
    mainFields.insert(mainFields.end(), leading);
    for (FieldS16& coefficient : coefficients)
        mainFields.push_back(&coefficient);
    mainFields.insert(mainFields.end(), trailing);
    auxFields.push_back(&soundDataBlob);

    certified = true;
    if (formatVersion == kPS2)
        hasSoundData = true;
    else
        hasRawData = true;
}

TemplateSNDD::~TemplateSNDD() = default;

void TemplateSNDD::readRawData(ByteView pool)
{
    // A part that ends past the pool would leave the blob as that many zero bytes, as if they
    // were the sound; it stays empty instead.
    const uint64_t end = uint64_t{rawOffset.value()} + rawPartSize.value();
    if (end > pool.size()) {
        ReportError("Instance " + Quote(instanceName) + " claims sound data that extends beyond the end of the raw data.");
        return;
    }
    Template::readRawData(pool);
    if (getRawDataSize() > 0)
        rawParts.assign({{&rawOffset, &soundDataBlob}});
}

void TemplateSNDD::readSoundData(ByteView soundRaw, ByteView soundSep, const PS2SoundTable& soundTable)
{
    const uint16_t id = soundIndex.value();
    const auto found = soundTable.find(id);
    if (found == soundTable.end()) {
        ReportError(txt::format("Sound index {} for instance {} was not found in the level's SOUND.DAT table.", id,
                                Quote(instanceName)));
        return;
    }
    const PS2SoundEntry& entry = found->second;
    const ByteView file = entry.computed ? soundRaw : soundSep;
    const char* fileName = entry.computed ? "SOUND.RAW" : "SOUND.SEP";
    if (uint64_t{entry.value} + entry.a > file.size()) {
        ReportError(txt::format("Sound index {} for instance {} claims data that extends beyond the end of {}.", id,
                                Quote(instanceName), fileName));
        return;
    }
    if (!reserveBlob(soundDataBlob, entry.a))
        return;
    ReadNum(soundDataBlob.valueVariant(), file, entry.value, soundDataBlob.readSize());
    layoutAuxFields(formatVersion);
}

void TemplateSNDD::sizeAuxFields()
{
    reserveBlob(soundDataBlob, rawPartSize.value());
}

uint64_t TemplateSNDD::getAuxDataOffset()
{
    return getRawDataOffset();
}

uint64_t TemplateSNDD::getRawDataOffset()
{
    return rawOffset.value();
}

std::unique_ptr<Template> createTemplateSNDD(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateSNDD>(instanceName, formatVersion);
}
