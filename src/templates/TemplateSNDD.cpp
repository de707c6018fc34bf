/*
 * Builds the fields of a sound record and fills its single blob with sample bytes from the place
 * where the variant keeps them. The constructor builds the record and the blob in store_ and marks
 * which source applies. Once the header values are in place, readRawData takes the bytes from the
 * raw data pool by offset and size, while readSoundData looks the sound index up in a table and
 * reads from one of two shared files. Both check the range first; on failure they report it and
 * read nothing.
 */
#include "templates/TemplateSNDD.h"

#include "model/CreateFunctions.h"
#include "support/Format.h"
#include "support/Messages.h"

#include <iterator>
#include <utility>

namespace {

using enum FieldClass;

// Windows alpha 6 sounds are kept raw, so no field of the record takes a place in it.
constexpr Variants kPC10Only{kPC10};
// Order 27 is shared: these two variants have padding there, PlayStation 2 has its sound index,
// and PC 1.0 has neither.
constexpr Variants kMacB4AndPC11{kMacB4, kPC11};

constexpr IdRow kSoundFormats[] = {
    {0, 1, "linear PCM"},
    {1, 2, "MS ADPCM"},
};

// Bits 0x1 and 0x2 also occur in the Mac list with other meanings (0x2 is "stereo" there), so the
// list must be chosen by variant.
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

// 72 bytes in PC 1.0, whose record carries the wave format header with its MS ADPCM
// extension; 24 bytes in the other variants.
constexpr FieldRow kMainRows[] = {
    {FlagSet32, "sound flags", InRetail(2)}, // its names follow the variant: SoundFlagMaps
    {TypeCode16, "sound format", kPC10Only.at(3), 0, Export::Value, &SharedValueMaps<kSoundFormats>},
    {U16, "number of channels", kPC10Only.at(4)},
    {U32, "sample rate", kPC10Only.at(5)},
    {U32, "avg. byte rate", kPC10Only.at(6)},
    {U16, "block size", kPC10Only.at(7)},
    {U16, "bits per sample", kPC10Only.at(8)},
    {U16, "coefficient block size", kPC10Only.at(9)},
    {U16, "samples per block", kPC10Only.at(10)},
    {U16, "coefficient pair count", kPC10Only.at(11)},
    {S16, "coef. pair 1a", kPC10Only.at(12)},
    {S16, "coef. pair 1b", kPC10Only.at(13)},
    {S16, "coef. pair 2a", kPC10Only.at(14)},
    {S16, "coef. pair 2b", kPC10Only.at(15)},
    {S16, "coef. pair 3a", kPC10Only.at(16)},
    {S16, "coef. pair 3b", kPC10Only.at(17)},
    {S16, "coef. pair 4a", kPC10Only.at(18)},
    {S16, "coef. pair 4b", kPC10Only.at(19)},
    {S16, "coef. pair 5a", kPC10Only.at(20)},
    {S16, "coef. pair 5b", kPC10Only.at(21)},
    {S16, "coef. pair 6a", kPC10Only.at(22)},
    {S16, "coef. pair 6b", kPC10Only.at(23)},
    {S16, "coef. pair 7a", kPC10Only.at(24)},
    {S16, "coef. pair 7b", kPC10Only.at(25)},
    {U16, "duration (ticks)", InRetail(26)},
    {Padding, "padding", kMacB4AndPC11.at(27), 2},
    {U16, "sound index", kPS2Only.at(27)},
    {Size32, "raw part size", InRetail(28)},
    {Offset, "raw offset", InRetail(29)},
};

// The sample bytes, in every variant.
constexpr FieldRow kAuxRows[] = {
    {DataBlob, "sound data blob", InAll(1)},
};

// Rows are looked up by name, so they can be moved within their table freely, but a renamed row
// must be renamed here too.
constexpr auto kSoundFlags = FieldNamed<FieldFlagSet32>(kMainRows, "sound flags");
constexpr auto kSoundIndex = FieldNamed<FieldU16>(kMainRows, "sound index");
constexpr auto kRawPartSize = FieldNamed<FieldSize32>(kMainRows, "raw part size");
constexpr auto kRawOffset = FieldNamed<FieldOffset>(kMainRows, "raw offset");
constexpr auto kSoundDataBlob = FieldNamed<FieldDataBlob>(kAuxRows, "sound data blob");

// The PC 1.0 flags, those of Mac beta 4 and PC 1.1, or no names at all (PlayStation 2).
const ValueMaps& SoundFlagMaps(int formatVersion)
{
    // Allocated once and never freed, so the returned reference stays valid even while static
    // objects are destroyed at exit.
    static const ValueMaps* none = new ValueMaps;
    switch (formatVersion) {
    case kPC10:
        return SharedValueMaps<kWindowsSoundFlags>();
    case kMacB4:
    case kPC11:
        return SharedValueMaps<kMacSoundFlags>();
    default:
        return *none;
    }
}

// Builds the main fields and names the sound flags for the variant.
FieldBlock& BuildMainFields(FieldStore& store, FieldList& mainFields, int formatVersion)
{
    FieldBlock& fields = store.build(kMainRows, &mainFields);
    const ValueMaps& flags = SoundFlagMaps(formatVersion);
    // Values and names must come from the same maps, or a bit would be shown under a name from the
    // other variant's list.
    fields.get(kSoundFlags).setValues(&flags.values);
    fields.get(kSoundFlags).setNames(&flags.names);
    return fields;
}

} // namespace

// The initialisers depend on the member order in the class: store_ must exist before main_ is
// built in it, and main_ before the references taken from it. The rows start at order 2, hence the
// 2 added to their count.
TemplateSNDD::TemplateSNDD(std::string instanceName_, int formatVersion_)
    : Template("SNDD", std::move(instanceName_), formatVersion_, 2 + std::size(kMainRows)),
      main_(BuildMainFields(store_, mainFields, formatVersion_)),
      soundIndex(main_.get(kSoundIndex)),
      rawPartSize(main_.get(kRawPartSize)),
      rawOffset(main_.get(kRawOffset)),
      soundDataBlob(store_.build(kAuxRows, &auxFields).get(kSoundDataBlob))
{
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
    // The sum is 64-bit because offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32 bits and
    // pass. A part that ends exactly at the pool's end is accepted.
    if (end > pool.size()) {
        ReportError("Instance " + Quote(instanceName) + " claims sound data that extends beyond the end of the raw data.");
        return;
    }
    Template::readRawData(pool);
    // Assigning replaces the list, so a second read does not enter the blob twice.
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
    // The entry decides which of the two files holds the bytes, and the error message names that
    // same file.
    const PS2SoundEntry& entry = found->second;
    const ByteView file = entry.computed ? soundRaw : soundSep;
    const char* fileName = entry.computed ? "SOUND.RAW" : "SOUND.SEP";
    if (uint64_t{entry.value} + entry.a > file.size()) {
        ReportError(txt::format("Sound index {} for instance {} claims data that extends beyond the end of {}.", id,
                                Quote(instanceName), fileName));
        return;
    }
    // The blob gets its size before it is filled. No raw part is entered, since these bytes belong
    // to a shared file.
    reserveBlob(soundDataBlob, entry.a);
    readBlob(soundDataBlob, file, entry.value);
    layoutAuxFields(formatVersion);
}

void TemplateSNDD::sizeAuxFields()
{
    reserveBlob(soundDataBlob, rawPartSize.value());
}

// The blob is the sole aux field, so the aux data starts where the samples do.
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
