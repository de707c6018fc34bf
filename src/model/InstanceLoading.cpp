// Stage 7 of loading a game data file: one template per instance descriptor, given its bytes
// and its links, then one pass of every template over the whole instance list.
#include "model/GameData.h"

#include "model/Template.h"
#include "model/TemplateFactory.h"
#include "support/Format.h"
#include "support/Messages.h"
#include "support/Platform.h"
#include "support/Prefetch.h"

#include <algorithm>
#include <map>

namespace {

constexpr uint32_t binaTag = 0x42494E41; // "BINA"
constexpr uint32_t objcTag = 0x4F424A43; // "OBJC"
constexpr uint32_t placeholderFlag = 2;
constexpr uint32_t unnamedFlag = 1;

// Asks the processor for the bytes at the offset of the file's bytes, when it lies inside.
void PrefetchAt(ByteView bytes, uint64_t offset)
{
    if (offset < bytes.size())
        Prefetch(bytes.data() + offset);
}

// A 32-bit number of a pool, or 0 (after the read error) when it lies outside.
uint32_t ReadPoolWord(ByteView pool, uint64_t offset)
{
    uint32_t value = 0;
    if (!ReadNum(value, pool, offset))
        return 0;
    return value;
}

} // namespace

std::unique_ptr<Template> GameData::createTemplate(const std::string& tagPath, const std::string& instanceName,
                                                   int32_t format, uint64_t expectedChecksum)
{
    return CreateTemplateForTagPath(tagPath, instanceName, format, expectedChecksum, warnedUnsupported,
                                    warnedChecksum);
}

bool GameData::createInstances()
{
    if (fileKind_ != kLevelData && fileKind_ != kInstanceFile)
        return true;

    // Later descriptors of a tag replace the checksum of earlier ones.
    std::map<uint32_t, uint64_t> checksums;
    for (const TemplateDescriptor& descriptor : templateDescriptors_)
        checksums[descriptor.tag.value()] = descriptor.templateChecksum.value();

    // Packets are views into the file's bytes, so the whole file is cached once, up front. The
    // view is taken afresh where it is used, as a name lookup may read the file too.
    const auto fileSize = static_cast<uint64_t>(std::max<int64_t>(file_.size(), 0));
    file_.ensureCached(fileSize);
    const auto fileBytes = [this] { return ByteView(file_.cache()); };

    // The pool in which a BINA instance keeps its sub-tag.
    const ByteView binaPool = fileKind_ == kInstanceFile ? auxBytes_
                              : formatVersion_ == kPC11 || formatVersion_ == kPS2 ? separateBytes_.view()
                                                                          : rawBytes_.view();
    const InstanceNameLookup lookup = [this](uint32_t index) { return getInstanceName(index); };
    // Blobs hold parts of the file's bytes, which stay in its cache, and of the companion pools
    // whose files stay open, without copies.
    const KeptBytes kept{fileBytes(), {&rawBytes_, &separateBytes_, &ps2SoundRaw_, &ps2SoundSeparate_}};

    // Packets of a sound file never overlap, and neither do the names in its name block, so
    // together each hold at most the file's bytes. Descriptors that share one packet or one name
    // (a stride of 0, say) could otherwise make each template copy the same bytes, and a small
    // file cost gigabytes.
    uint64_t claimedBytes = 0;
    uint64_t claimedNameBytes = 0;
    // Likewise what templates make of the bytes of the file and its companions: many small
    // packets that all point at one stretch of raw data (or at none), and placeholders, which
    // read nothing, could otherwise make a file of a few kilobytes ask for gigabytes. Every
    // template, once made, counts against one budget for the file, and asks it before it makes
    // a large part.
    const uint64_t filesHold = fileSize + rawBytes_.size() + separateBytes_.size() + auxBytes_.size()
                               + paletteBytes_.size() + ps2SoundRaw_.size() + ps2SoundSeparate_.size();
    loadBudget_ = LoadBudget(filesHold);

    instances_.reserve(instanceDescriptors_.size());
    std::vector<size_t> passing;
    AdviseLargeArray(instances_.data(), instances_.capacity() * sizeof(instances_[0]));
    // Packets and names follow each other in the file, far apart in time as every template is
    // made between them: a later instance's packet and name are fetched while this one is made.
    constexpr size_t kAhead = 4;
    uint32_t checksumTag = 0;
    uint64_t checksum = checksums.contains(0) ? checksums.at(0) : 0;
    for (size_t i = 0; i < instanceDescriptors_.size(); ++i) {
        // The descriptors themselves further ahead, as the packet and name of one are read.
        if (i + 4 * kAhead < instanceDescriptors_.size())
            Prefetch(&instanceDescriptors_[i + 4 * kAhead]);
        if (i + kAhead < instanceDescriptors_.size()) {
            const InstanceDescriptor& later = instanceDescriptors_[i + kAhead];
            PrefetchAt(fileBytes(), uint64_t{dataBlockOffset.value()} + later.dataOffset.value());
            PrefetchAt(fileBytes(), uint64_t{nameBlockOffset.value()} + later.nameOffset.value());
        }
        const InstanceDescriptor& descriptor = instanceDescriptors_[i];
        const uint32_t tag = descriptor.tag.value();
        const uint64_t dataOffset = descriptor.dataOffset.value();
        const uint64_t packetStart = uint64_t{dataBlockOffset.value()} + dataOffset - std::min<uint64_t>(dataOffset, 8);
        const uint64_t packetSize = descriptor.dataSize.value();

        std::string tagPath = tagToString(tag);
        if (tag == binaTag) {
            const uint64_t r = ReadPoolWord(fileBytes(), uint64_t{dataBlockOffset.value()} + dataOffset + 4);
            const uint32_t subTag = ReadPoolWord(binaPool, r);
            if (subTag != objcTag) {
                tagPath = "BINA/" + tagToString(subTag);
            } else if (uint32_t firstSize = ReadPoolWord(binaPool, r + 12); firstSize == 0) {
                tagPath = "BINA/OBJC";
            } else {
                tagPath = "BINA/OBJC/" + tagToString(ReadPoolWord(binaPool, r + 16));
            }
        }

        const std::string name = getInstanceName(static_cast<uint32_t>(i));
        if (!descriptor.descriptorFlags.testFlag(unnamedFlag)) {
            claimedNameBytes += name.size();
            if (claimedNameBytes > fileSize) {
                ReportError(txt::format("Instance #{} has a name that, with the names of the instances before it, "
                                        "is more than the file holds.",
                                        i));
                return false;
            }
        }
        // Instances of one tag often come in runs; the last tag's checksum is kept at hand.
        if (tag != checksumTag) {
            const auto known = checksums.find(tag);
            checksumTag = tag;
            checksum = known != checksums.end() ? known->second : 0;
        }
        std::unique_ptr<Template> instance = createTemplate(tagPath, name, formatVersion_, checksum);
        if (!instance) {
            ReportError("Factory failed to create a template instance for " + Quote(name)
                        + ", even with the catch-all template.");
            return false;
        }
        instance->isPlaceholder = descriptor.descriptorFlags.testFlag(placeholderFlag);
        instance->isUnnamed = descriptor.descriptorFlags.testFlag(unnamedFlag);

        instance->loadBudget = &loadBudget_;
        instance->keptBytes = &kept;
        if (instance->isPlaceholder) {
            instance->index.value() = static_cast<uint32_t>(i);
        } else {
            const ByteView bytes = fileBytes();
            if (packetStart > bytes.size() || packetSize > bytes.size() - packetStart) {
                ReportError("Instance " + Quote(name) + " claims to have data that extends beyond the end of the file.");
                return false;
            }
            if (packetSize == 0) {
                ReportError("Failed to create data span for instance.");
                return false;
            }
            claimedBytes += packetSize;
            if (claimedBytes > bytes.size()) {
                ReportError("Instance " + Quote(name)
                            + " claims data that, with the data of the instances before it, is more than the file holds.");
                return false;
            }
            instance->readInstanceData(bytes.subspan(packetStart, packetSize));
            if (instance->hasRawData) {
                const ByteView pool = fileKind_ == kInstanceFile  ? auxBytes_
                                      : instance->isRawDataInSep() ? separateBytes_.view()
                                                                   : rawBytes_.view();
                instance->readRawData(pool);
            }
            if (instance->hasPaletteData)
                instance->readPaletteData(paletteBytes_);
            if (instance->hasSoundData)
                instance->readSoundData(ps2SoundRaw_.view(), ps2SoundSeparate_.view(), ps2SoundTable_);
            if (instance->hasLinks)
                instance->resolveLinks(lookup);
        }
        instance->loadBudget = nullptr;
        instance->keptBytes = nullptr;
        if (!loadBudget_.settle(LoadBudget::TemplateBytes(*instance))) {
            ReportError("Instance " + Quote(name)
                        + " holds data that, with the data of the instances before it, is far more than the file "
                          "and its companion files hold.");
            return false;
        }
        if (instance->passesOverInstances)
            passing.push_back(instances_.size());
        instances_.push_back(std::move(instance));
    }

    for (const size_t position : passing)
        instances_[position]->resolveAgainstInstances(instances_);

    // What templates read from a companion must be what its file holds: one that another
    // program changed or cut short while the instances were read gave them other bytes (zeros
    // where a mapped page was lost).
    for (const PoolBytes* pool : {&rawBytes_, &separateBytes_, &ps2SoundRaw_, &ps2SoundSeparate_})
        if (pool->canReadAgain() && !pool->unchanged()) {
            ReportError("Auxiliary file " + Quote(pool->path())
                        + " was changed while the instances were loaded, so they cannot be loaded.");
            return false;
        }

    // Blobs read what they hold again from the files, which stay open; the mappings go, and
    // only the palette bytes stay viewed.
    for (PoolBytes* pool : {&rawBytes_, &separateBytes_, &ps2SoundRaw_, &ps2SoundSeparate_})
        pool->clear();
    auxBytes_ = ByteView();
    return true;
}
