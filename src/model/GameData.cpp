/*
 * Opens one game data file and loads it in ordered stages, each relying on what the earlier ones
 * stored. The header's strides and counts place three consecutive descriptor tables, and the file
 * kind, variant and bitness found during identification decide which later stages do real work and
 * which succeed at once. Table entries are decoded from one span of bytes per table into member
 * arrays, which the name and packet lookups then index. Level data takes its pools from companion
 * files, while an instance file uses a block inside itself. A failing stage ends loading and
 * leaves the stage counter at the last success.
 */
#include "model/GameData.h"

#include "model/Template.h"

#include "support/Format.h"
#include "support/Messages.h"
#include "support/Platform.h"
#include "support/ReadNumFromFile.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <span>

namespace {

constexpr uint64_t kHeaderSize = 64;

// Pairs a suffix, written without its dot, with the kind of file it stands for. Several suffixes
// may share one kind.
struct SuffixInfo {
    std::string_view suffix;
    int32_t fileKind;
};
// The array size is written out, so it must change together with the rows. A size larger than the
// number of rows would leave entries with an empty suffix, which would match a file that has no
// extension.
constexpr std::array<SuffixInfo, 10> kSuffixes{{
    {"dat", GameData::kLevelData},
    {"odat", GameData::kLevelData},
    {"raw", GameData::kRawData},
    {"oraw", GameData::kRawData},
    {"sep", GameData::kSeparateData},
    {"osep", GameData::kSeparateData},
    {"pal", GameData::kPalette},
    {"oni", GameData::kInstanceFile},
    {"onix", GameData::kInstanceFile},
    {"ogr", GameData::kInstanceFile},
}};

// The comparison is exact and case-sensitive: "dat" matches, "DAT" and ".dat" do not.
bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> choices)
{
    return std::find(choices.begin(), choices.end(), text) != choices.end();
}

// Reads one field's value at an absolute byte offset and records that offset in the field.
// A number of a descriptor table, from bytes that readTable has checked lie inside the file.
template <typename T>
T TableNum(ByteView table, uint64_t offset)
{
    // The offset counts from the first byte of the table, not of the file, and the width of T sets
    // how many bytes are taken. The position in the file is recorded separately by the callers.
    return static_cast<T>(BytesToNum(table.subspan(static_cast<size_t>(offset), sizeof(T))));
}

// How many entries of a table lie wholly inside the available bytes; an entry may be wider
// than the stride, so the last ones can reach past the end of the file.
uint64_t WholeEntries(uint64_t available, uint64_t stride, uint64_t count, uint64_t entrySize)
{
    // Not even the first entry fits. Returning here also keeps the subtraction below from wrapping
    // around.
    if (entrySize > available)
        return 0;
    // With a stride of zero all entries start at the same byte, so if one fits they all do. This
    // also avoids dividing by zero.
    if (stride == 0)
        return count;
    // The first entry needs entrySize bytes and each further one only a stride. With 50 bytes, a
    // stride of 16 and entries of 20, (50 - 20) / 16 + 1 gives 2: the second ends at byte 36, a
    // third would end at 52.
    return std::min(count, (available - entrySize) / stride + 1);
}

// Gives a descriptor table room for its entries, which it fills in one pass.
template <typename Entry>
void MakeRoomFor(LargeArray<Entry>& table, uint64_t entries)
{
    table.reserve(entries);
    table.resize(entries);
}

} // namespace

std::string tagToString(uint32_t tag)
{
    // The braces build the string from exactly four characters, so a zero byte is kept and the
    // length is always 4. For example, 0x54584D50 gives "TXMP".
    return {static_cast<char>(tag >> 24), static_cast<char>((tag >> 16) & 0xFF), static_cast<char>((tag >> 8) & 0xFF),
            static_cast<char>(tag & 0xFF)};
}

// Failures do not throw: a file that cannot be opened stays at kNotOpened, and a stage that fails
// or is not requested leaves loadStage_ at the last one completed. Callers must check loadStage()
// before relying on later data.
GameData::GameData(const std::string& path, int32_t stageCount, std::optional<PS2FileContext> ps2Context)
    : file_(path, 1, 2), ps2Context_(std::move(ps2Context))
{
    fileName_ = file_.fileName();
    stem_ = file_.stem();
    extension_ = file_.extension();
    if (!file_.isOpen())
        return;
    loadStage_ = kOpened;

    // The listed name has to replace the name parts before any stage runs, because the stages
    // choose their work by extension_ and the companion names are built from stem_.
    if (ps2Context_ && !ps2Context_->realFileName.empty()) {
        fileName_ = ps2Context_->realFileName;
        const size_t dot = fileName_.rfind('.');
        // Without a dot, rfind gives npos, so the whole name becomes the stem and the extension is
        // empty. "level1_Final.dat" splits into "level1_Final" and "dat".
        stem_ = fileName_.substr(0, dot);
        extension_ = dot == std::string::npos ? std::string() : fileName_.substr(dot + 1);
        std::cout << "PlayStation 2 name lookup performed: real file name is " << fileName_ << ".\n";
    }

    using StageOperation = bool (GameData::*)();
    // The order must follow the Stage enum, since the loop only counts up: the operation at index
    // i takes loadStage_ from i + 1 to i + 2.
    static constexpr StageOperation kStages[] = {
        &GameData::readHeader,          &GameData::identifyFile,           &GameData::readInstanceDescriptors,
        &GameData::readNameDescriptors, &GameData::readTemplateDescriptors, &GameData::loadAuxiliaryData,
        &GameData::createInstances,
    };
    for (StageOperation stage : kStages) {
        // The limit is tested before the stage runs. A stageCount of 3 runs readHeader and
        // identifyFile, then stops with loadStage_ at kIdentified.
        if (loadStage_ >= stageCount || !(this->*stage)())
            return;
        ++loadStage_;
    }
}

// Defined here, where Template is a complete type; the header only declares it, and destroying the
// unique_ptr elements of instances_ needs the full definition.
GameData::~GameData() = default;

// In identifyFile this list also selects 32-bit files, so a suffix added here changes the bitness
// of its files too.
bool GameData::isKnownSuffix(std::string_view extension)
{
    return IsOneOf(extension, {"dat", "oni", "onix", "raw", "sep", "pal"});
}

bool GameData::isHeaderedSuffix(std::string_view extension)
{
    return IsOneOf(extension, {"dat", "oni", "onix", "odat", "ogr"});
}

bool GameData::isHeaderlessSuffix(std::string_view extension)
{
    return IsOneOf(extension, {"raw", "sep", "pal"});
}

// ---- Stage 1: the 64-byte header ----

bool GameData::readHeader()
{
    // Files without a header pass this stage with their header fields untouched, so that a raw,
    // separate or palette file can still be identified by its suffix.
    if (!isHeaderedSuffix(extension_))
        return true;
    if (static_cast<uint64_t>(file_.size()) < kHeaderSize) {
        ReportAdvisory("File suffix indicates this is a level file or an instance file, but it is too small to "
                       "contain a header.");
        // A short file passes this stage too, but none of its header fields are read and
        // headerFields_ stays empty. Whether loading goes on is decided by the identification.
        return true;
    }
    // These point at members of this object, which stay in place because GameData cannot be
    // copied.
    headerFields_ = {&totalChecksum,           &packingVersion,       &headerSize,
                     &instanceDescriptorSize,  &templateDescriptorSize, &nameDescriptorSize,
                     &instanceDescriptorCount, &nameDescriptorCount,  &templateDescriptorCount,
                     &dataBlockOffset,         &dataBlockSize,        &nameBlockOffset,
                     &nameBlockSize,           &auxDataBlockOffset,   &auxDataBlockSize,
                     &highestDataVersion,      &highestContentVersion};
    for (Field* field : headerFields_) {
        field->setOffset(field->orderFor(0));
        if (!ReadNumFromFile(field->valueVariant(), file_))
            return false;
    }
    return true;
}

// ---- Stage 2: kind, variant, bitness and creator ----

bool GameData::identifyFile()
{
    for (const auto& s : kSuffixes)
        if (s.suffix == extension_)
            fileKind_ = s.fileKind;
    // The two aux block fields start out hidden and are shown only for instance files, the kind
    // whose aux data lies inside the file itself.
    if (fileKind_ == kInstanceFile) {
        auxDataBlockOffset.visibleFlag() = true;
        auxDataBlockSize.visibleFlag() = true;
    }

    // The variant is recognised by comparing the whole template checksum total. Without a match,
    // formatVersion_ keeps kUnidentified, which the last test of this method refuses for files
    // with a header.
    for (int32_t variant = kWinA6; variant < kVariantCount; ++variant)
        if (kVariantChecksums[variant] == totalChecksum.value())
            formatVersion_ = variant;

    if (isKnownSuffix(extension_))
        bitness_ = k32Bit;
    else if (IsOneOf(extension_, {"odat", "ogr", "oraw", "osep"}))
        bitness_ = k64Bit;

    // The creator depends on the packing tag, and for "VR31" also on the variant, so the checksum
    // loop above must run first.
    if (IsOneOf(extension_, {"dat", "oni"})) {
        const std::string packing = packingVersion.toString();
        if (packing == "VR31")
            creator_ = formatVersion_ == kPS2 ? kRockstar : kBungie;
        else if (packing == "VR33" || packing == "VR32")
            creator_ = kOniSplit;
    } else if (IsOneOf(extension_, {"odat", "ogr"})) {
        // The byte order has to be switched before the tag is turned into text, or the comparison
        // with "VR34" would see the characters in the wrong order.
        packingVersion.setMemoryOrder(true);
        if (packingVersion.toString() == "VR34") {
            creator_ = kThisProgram;
            highestDataVersion.visibleFlag() = true;
            highestContentVersion.visibleFlag() = true;
        }
    } else if (extension_ == "onix") {
        creator_ = kThisProgram;
    }

    if (fileKind_ == kUnknownKind || bitness_ == kUnknownBitness)
        return false;
    // Suffix and bitness are all there is to know about these files; the header tests below would
    // look at values that were never read.
    if (isHeaderlessSuffix(extension_))
        return true;
    return formatVersion_ != kUnidentified && creator_ != kUnknownCreator && headerSize.value() == kHeaderSize;
}

// ---- Stages 3 to 5: the descriptor tables ----

uint64_t GameData::nameTableStart() const
{
    // The tables follow each other without gaps. With 3 instance descriptors of 20 bytes the name
    // table starts at 64 + 60 = 124; with 2 name descriptors of 8 bytes the template table then
    // starts at 140. The 64-bit product cannot overflow for a 16-bit size and a 32-bit count.
    return kHeaderSize + uint64_t{instanceDescriptorSize.value()} * instanceDescriptorCount.value();
}

uint64_t GameData::templateTableStart() const
{
    return nameTableStart() + uint64_t{nameDescriptorSize.value()} * nameDescriptorCount.value();
}

uint64_t GameData::fileSize() const
{
    // The file size is signed; a negative one becomes 0 here instead of turning into a huge
    // unsigned number.
    return static_cast<uint64_t>(std::max<int64_t>(file_.size(), 0));
}

std::optional<ByteView> GameData::readTable(uint64_t start, uint64_t stride, uint64_t count, uint64_t entrySize)
{
    // An empty table is a success with an empty view, distinct from the missing value of a failed
    // read. Without this test, count - 1 would wrap around.
    if (count == 0)
        return ByteView();
    return file_.getSpan(FileHandle::SpanForm::FixedCount, (count - 1) * stride + entrySize, start);
}

uint64_t GameData::bytesFrom(uint64_t start) const
{
    // A start at or beyond the end gives 0, so WholeEntries then finds no entry instead of working
    // with a wrapped difference.
    return start < fileSize() ? fileSize() - start : 0;
}

namespace {
// The limits are inclusive: a size of 64 and a count of 100000 still pass.
bool InstanceTableTooLarge(const GameData& data)
{
    return data.instanceDescriptorSize.value() > GameData::kMaxDescriptorSize
        || data.instanceDescriptorCount.value() > GameData::kMaxDescriptorCount;
}
bool NameTableTooLarge(const GameData& data)
{
    return data.nameDescriptorSize.value() > GameData::kMaxDescriptorSize
        || data.nameDescriptorCount.value() > GameData::kMaxDescriptorCount;
}
bool TemplateTableTooLarge(const GameData& data)
{
    return data.templateDescriptorSize.value() > GameData::kMaxDescriptorSize
        || data.templateDescriptorCount.value() > GameData::kMaxDescriptorCount;
}
const std::string kInstanceLimitsError = "Instance descriptor table dimensions exceed safety limits.";
const std::string kDescriptorLimitsError = "Descriptor table dimensions exceed safety limits.";
} // namespace

bool GameData::readInstanceDescriptors()
{
    if (fileKind_ != kLevelData && fileKind_ != kInstanceFile)
        return true;
    const uint64_t stride = instanceDescriptorSize.value();
    const uint64_t count = instanceDescriptorCount.value();
    // Level data and instance files must have at least one instance, so an empty table ends
    // loading here, unlike an empty name or template table.
    if (count == 0)
        return false;

    // The entries are read straight from the cached bytes; Windows alpha 6 entries lead with a
    // template checksum and end with a creation date.
    const bool alpha6 = totalChecksum.value() == kVariantChecksums[kWinA6];
    // Skips the leading 8-byte checksum, so both layouts share the reads below: the tag lies at
    // byte 0 of a 20-byte entry or byte 8 of a 32-byte one, and the flags at 16 or 24.
    const uint64_t first = alpha6 ? 8 : 0;
    const uint64_t whole = WholeEntries(bytesFrom(kHeaderSize), stride, count, alpha6 ? 32 : 20);
    // A count beyond the limit is refused by the next stage; its entries are never kept, so a
    // huge count cannot exhaust memory, but the stage still fails where a read would.
    if (count > kMaxDescriptorCount)
        return whole == count;
    const auto table = readTable(kHeaderSize, stride, whole, alpha6 ? 32 : 20);
    if (!table)
        return false;
    MakeRoomFor(instanceDescriptors_, whole);
    for (uint64_t i = 0; i < whole; ++i) {
        const uint64_t entry = i * stride;
        // Gives the position in the file to store with each value. For entry 2, a stride of 20 and
        // offset 4 it is 64 + 40 + 4 = 108.
        const auto at = [&](uint64_t offset) { return static_cast<int32_t>(kHeaderSize + entry + offset); };
        InstanceDescriptor& descriptor = instanceDescriptors_[i];
        if (alpha6) {
            descriptor.templateChecksum.set(TableNum<uint64_t>(*table, entry), at(0));
            descriptor.creationDate.set(TableNum<uint32_t>(*table, entry + 28), at(28));
        }
        descriptor.tag.set(TableNum<uint32_t>(*table, entry + first), at(first));
        descriptor.dataOffset.set(TableNum<uint32_t>(*table, entry + first + 4), at(first + 4));
        descriptor.nameOffset.set(TableNum<uint32_t>(*table, entry + first + 8), at(first + 8));
        descriptor.dataSize.set(TableNum<uint32_t>(*table, entry + first + 12), at(first + 12));
        descriptor.descriptorFlags.set(TableNum<uint32_t>(*table, entry + first + 16), at(first + 16));
    }
    // A table cut off by the end of the file keeps its whole entries but fails the stage: with 3
    // declared and room for 2, two stay available through instanceDescriptors().
    return whole == count;
}

bool GameData::readNameDescriptors()
{
    if (fileKind_ != kLevelData && fileKind_ != kInstanceFile)
        return true;
    // The start of the name table depends on the size and count of the instance table, so these
    // are checked before they are used to compute a position.
    if (InstanceTableTooLarge(*this)) {
        ReportError(kInstanceLimitsError);
        return false;
    }
    const uint64_t start = nameTableStart();
    const uint64_t stride = nameDescriptorSize.value();
    const uint64_t count = nameDescriptorCount.value();
    const uint64_t whole = WholeEntries(bytesFrom(start), stride, count, 8);
    // As for the instance table: a count beyond the limit is refused by the next stage.
    if (count > kMaxDescriptorCount)
        return whole == count;
    const auto table = readTable(start, stride, whole, 8);
    if (!table)
        return false;
    MakeRoomFor(nameDescriptors_, whole);
    for (uint64_t i = 0; i < whole; ++i) {
        const uint64_t entry = i * stride;
        const auto at = static_cast<int32_t>(start + entry);
        nameDescriptors_[i].index.set(TableNum<uint32_t>(*table, entry), at);
        nameDescriptors_[i].runtimePointer.set(TableNum<uint32_t>(*table, entry + 4), at + 4);
    }
    return whole == count;
}

bool GameData::readTemplateDescriptors()
{
    if (fileKind_ != kLevelData && fileKind_ != kInstanceFile)
        return true;
    // Covers all three tables before their dimensions place the last one. It also refuses a name
    // count that the previous stage let through without keeping entries, and it bounds the memory
    // reserved below.
    if (InstanceTableTooLarge(*this) || NameTableTooLarge(*this) || TemplateTableTooLarge(*this)) {
        ReportError(kDescriptorLimitsError);
        return false;
    }
    const uint64_t start = templateTableStart();
    const uint64_t stride = templateDescriptorSize.value();
    const uint64_t count = templateDescriptorCount.value();
    // An entry takes 16 bytes: an 8-byte checksum, then the 4-byte tag and the 4-byte use count.
    const uint64_t whole = WholeEntries(bytesFrom(start), stride, count, 16);
    const auto table = readTable(start, stride, whole, 16);
    if (!table)
        return false;
    MakeRoomFor(templateDescriptors_, whole);
    for (uint64_t i = 0; i < whole; ++i) {
        const uint64_t entry = i * stride;
        const auto at = static_cast<int32_t>(start + entry);
        templateDescriptors_[i].templateChecksum.set(TableNum<uint64_t>(*table, entry), at);
        templateDescriptors_[i].tag.set(TableNum<uint32_t>(*table, entry + 8), at + 8);
        templateDescriptors_[i].numUsed.set(TableNum<uint32_t>(*table, entry + 12), at + 12);
    }
    return whole == count;
}

std::string GameData::getInstanceName(uint32_t index)
{
    if (index >= instanceDescriptors_.size())
        return txt::format("<lookup of instance index #{} failed>", index);
    const InstanceDescriptor& descriptor = instanceDescriptors_[index];
    // This test comes before the name lookup, so the name offset of an unnamed instance is never
    // followed.
    if (descriptor.descriptorFlags.testFlag(1))
        return "unnamed " + tagToString(descriptor.tag.value());

    // Both parts are 32-bit values; widening first keeps their sum from wrapping back into the
    // file.
    const uint64_t offset = uint64_t{nameBlockOffset.value()} + descriptor.nameOffset.value();
    if (offset >= static_cast<uint64_t>(std::max<int64_t>(file_.size(), 0)))
        return {};
    const auto name = file_.getSpan(FileHandle::SpanForm::UpToNul, std::nullopt, offset);
    if (!name)
        return {};
    return std::string(name->begin(), name->end());
}

// The result is a view, not a copy, so it must not be kept across reads that can make the file's
// cache grow.
std::optional<ByteView> GameData::getInstancePacket(uint32_t index)
{
    if (index >= instanceDescriptors_.size())
        return std::nullopt;
    const InstanceDescriptor& descriptor = instanceDescriptors_[index];
    const uint64_t dataOffset = descriptor.dataOffset.value();
    // The data offset points just past the packet's 8-byte header, so the start is moved back by
    // 8. A data block at 4096 and an offset of 40 give 4128. An offset below 8 moves back only by
    // itself, so the start never falls before the data block.
    const uint64_t start = uint64_t{dataBlockOffset.value()} + dataOffset - std::min<uint64_t>(dataOffset, 8);
    const uint64_t size = descriptor.dataSize.value();
    const auto fileSize = static_cast<uint64_t>(std::max<int64_t>(file_.size(), 0));
    // The start is compared first, because only then is fileSize - start free of wrap-around. A
    // size of 0 counts as having no packet.
    if (size == 0 || start > fileSize || size > fileSize - start)
        return std::nullopt;
    return file_.getSpan(FileHandle::SpanForm::FixedCount, size, start);
}

// ---- Stage 6: companion data ----

bool GameData::loadAuxiliaryData()
{
    // An instance file carries its companion data in itself, so no other file is opened for it.
    if (fileKind_ == kInstanceFile) {
        const uint64_t offset = auxDataBlockOffset.value();
        const uint64_t size = auxDataBlockSize.value();
        const auto fileSize = static_cast<uint64_t>(std::max<int64_t>(file_.size(), 0));
        if (offset + size > fileSize) {
            ReportError("Aux data block in instance file claims to extend beyond the end of the file.");
            return false;
        }
        auxBytes_ = ByteView();
        if (size == 0)
            return true;
        // The whole file is cached first, so that the cache never grows again and the view stays.
        const auto span = file_.ensureCached(fileSize) ? file_.getSpan(FileHandle::SpanForm::FixedCount, size, offset)
                                                       : std::nullopt;
        if (!span || span->size() != size) {
            ReportError("Aux data block in instance file claims to extend beyond the end of the file.");
            return false;
        }
        auxBytes_ = *span;
        return true;
    }
    if (fileKind_ != kLevelData)
        return true;

    std::vector<std::string> companions;
    if (bitness_ == k32Bit) {
        companions.push_back("raw");
        // Relies on the numeric order of the variants: those numbered above kPC10 have a separate
        // pool besides the raw one.
        if (formatVersion_ > kPC10)
            companions.push_back("sep");
        if (formatVersion_ == kPS2)
            companions.push_back("pal");
    } else {
        companions.push_back("oraw");
        if (formatVersion_ > kPC10)
            companions.push_back("osep");
    }
    for (const auto& suffix : companions)
        if (!loadCompanion(suffix))
            return false;
    // The result is ignored on purpose of the control flow: missing sound data is reported but
    // does not keep the level from loading.
    if (formatVersion_ == kPS2)
        loadPS2SoundData();
    return true;
}

bool GameData::loadCompanion(const std::string& suffix)
{
    std::string companionPath;
    if (formatVersion_ == kPS2) {
        std::string name = stem_;
        if (suffix == "pal") {
            // The palette has its own name pattern: "level1_Final" becomes "level1_palette.pal",
            // whereas the raw companion is "level1_Final.raw".
            const size_t final = name.find("Final");
            if (final != std::string::npos)
                name.replace(final, 5, "palette");
        }
        name += "." + suffix;
        if (!ps2Context_ || !ps2Context_->fileMap) {
            ReportError("No PS2 file map is available to locate auxiliary file " + Quote(name) + ".");
            return false;
        }
        // The files on disk are numbered, so the listed name is only a key, and the map supplies
        // the path to open.
        const auto entry = ps2Context_->fileMap->find(name);
        if (entry == ps2Context_->fileMap->end()) {
            ReportError("PS2 file map does not contain an entry for auxiliary file " + Quote(name) + ".");
            return false;
        }
        companionPath = entry->second;
    } else {
        // The level's path with its suffix replaced; the folder part stays as it is.
        const std::string& levelPath = file_.path();
        // Uses the extension of the path on disk, not extension_, which a name lookup may have
        // replaced. The extra 1 is the dot: "level1_Final.dat" loses 4 characters before ".raw" is
        // added.
        const size_t suffixLength = file_.extension().empty() ? 0 : file_.extension().size() + 1;
        companionPath = levelPath.substr(0, levelPath.size() - suffixLength) + "." + suffix;
    }

    // A missing or empty companion stops loading; say which file so that the reason is visible.
    FileHandle companion(companionPath, 1, 1);
    if (!companion.exists() || !companion.isFile()) {
        ReportError("Could not find auxiliary file " + Quote(companionPath) + ", so the instances cannot be loaded.");
        return false;
    }
    if (companion.size() == 0) {
        ReportError("Auxiliary file " + Quote(companionPath) + " is empty, so the instances cannot be loaded.");
        return false;
    }
    const auto readFailed = [&] {
        ReportError("Could not read auxiliary file " + Quote(companionPath) + ", so the instances cannot be loaded.");
        return false;
    };
    if (!companion.isOpen())
        return readFailed();
    // The palette stays for the whole run, so it is copied; the raw and separate pools are
    // dropped once the instances are built, so a mapping of their files serves.
    if (suffix == "pal") {
        std::optional<ByteArray> bytes = companion.takeAll();
        if (!bytes)
            return readFailed();
        paletteBytes_ = std::move(*bytes);
        return true;
    }
    std::optional<PoolBytes> pool = companion.mapAll();
    if (!pool)
        return readFailed();
    if (suffix == "raw" || suffix == "oraw") {
        rawBytes_ = std::move(*pool);
        // The size is stored apart from the pool, so it remains known after createInstances has
        // released the bytes.
        rawSize_ = rawBytes_.size();
    } else {
        separateBytes_ = std::move(*pool);
        separateSize_ = separateBytes_.size();
    }
    return true;
}

// Returns true on every path, so a missing folder, table or sound file only leaves the matching
// members empty.
bool GameData::loadPS2SoundData()
{
    if (!ps2Context_ || ps2Context_->soundsFolder.empty()) {
        ReportError("No SOUNDS folder was located for this PlayStation 2 install, so sound data could not be loaded.");
        return true;
    }
    const std::string& name = ps2Context_->realFileName;
    const size_t level = name.find("level");
    if (level == std::string::npos) {
        ReportError("Could not find a level name in " + Quote(name) + ", so its sound data could not be loaded.");
        return true;
    }
    // Skips the 5 letters of "level" and then collects digits. "level12_Final.dat" gives digitsEnd
    // 7 and the folder "LEVEL12"; a name with no digit after "level" is reported below.
    size_t digitsEnd = level + 5;
    while (digitsEnd < name.size() && name[digitsEnd] >= '0' && name[digitsEnd] <= '9')
        ++digitsEnd;
    if (digitsEnd == level + 5) {
        ReportError("Could not determine the level number in " + Quote(name)
                    + ", so its sound data could not be loaded.");
        return true;
    }
    const std::string folder = joinPath(ps2Context_->soundsFolder, "LEVEL" + name.substr(level + 5, digitsEnd - level - 5));

    FileHandle table(joinPath(folder, "SOUND.DAT"), 1, 1);
    if (!table.isOpen()) {
        ReportError("Could not open SOUND.DAT in " + Quote(folder) + ", so this level's sound data could not be loaded.");
        return true;
    }
    std::optional<ByteArray> tableBytes = table.readAll();
    if (!tableBytes)
        return true;

    // The pairs hold pointers to the members, so assigning through pool fills the members
    // themselves. Each file is handled alone: if one cannot be opened or mapped, its pool is left
    // as it was and the other is still tried.
    for (auto [fileName, pool] : {std::pair{"SOUND.RAW", &ps2SoundRaw_}, std::pair{"SOUND.SEP", &ps2SoundSeparate_}}) {
        FileHandle soundFile(joinPath(folder, fileName), 1, 1);
        if (!soundFile.isOpen())
            continue;
        if (auto bytes = soundFile.mapAll())
            *pool = std::move(*bytes);
    }
    // A table shorter than 10 bytes is not parsed, and ps2SoundTable_ keeps its initial state.
    if (tableBytes->size() >= 10)
        ps2SoundTable_ = ParsePS2SoundTable(ByteView(tableBytes->data(), tableBytes->size()));
    return true;
}

// Stage 7, creating the instances, is in InstanceLoading.cpp.
