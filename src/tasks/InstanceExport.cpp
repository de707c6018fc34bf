#include "tasks/InstanceExport.h"

#include "model/GameData.h"
#include "model/Template.h"
#include "model/Variant.h"
#include "support/DescriptorFlags.h"
#include "support/FileHandle.h"
#include "support/Format.h"
#include "support/Messages.h"
#include "support/ValueTexts.h"
#include "tasks/InstanceFilter.h"

#include <iostream>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// "VR32" as a tag value: the V in the most significant byte.
constexpr uint32_t kPackingVersion =
    uint32_t{'V'} << 24 | uint32_t{'R'} << 16 | uint32_t{'3'} << 8 | uint32_t{'2'};
constexpr uint16_t kHeaderSize = 64;
constexpr uint16_t kInstanceDescriptorSize = 20;
constexpr uint16_t kTemplateDescriptorSize = 16;
constexpr uint16_t kNameDescriptorSize = 8;
// The data of an entry starts this far before its descriptor's data offset (its "index" and
// "level" words), and its aux data this far after the aux block's start.
constexpr uint64_t kDataOffsetBias = 8;
constexpr uint64_t kAuxDataStart = 32;
constexpr int32_t kUnnamedFlag = 1;
constexpr int32_t kPlaceholderFlag = 2;
// Files above this many bytes are not written.
constexpr uint64_t kInstanceFileSizeLimit = 10000000;

uint64_t Align32(uint64_t n)
{
    return (n + 31) / 32 * 32;
}

// Zero bytes up to the next multiple of 32 from `from`.
void PadTo32(ByteArray& out, size_t from)
{
    out.resize(from + Align32(out.size() - from), 0);
}

// The first four characters of the tag path, the first in the most significant byte.
uint32_t TagValue(std::string_view tagPath)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | (i < tagPath.size() ? static_cast<uint8_t>(tagPath[i]) : 0u);
    return value;
}

bool IsMacOrPC11Sound(const Template& instance)
{
    return instance.tagPath == "SNDD" && (instance.formatVersion == kMacB4 || instance.formatVersion == kPC11);
}

// Each field takes exactly its width, whatever its value or its default holds, so the record
// always matches its layout.
void FitTo(ByteArray& out, size_t start, uint64_t size)
{
    out.resize(start + size, 0);
}

// The instance's main fields in the order of their layout, as the written file needs them: its
// ID and level 0 in place of the "index" and "level" read, links in use as the IDs of their
// targets, fields that are not exported as zero bytes, and fields the instance was not read
// with (or that ask for it) as their defaults. The offset of a raw part is always its default,
// where relayoutRawOffsets placed the part, also when the part lay at offset 0 of the source.
// False when a field's bytes can no longer be read.
bool WriteMainFields(ByteArray& out, Template& instance)
{
    std::unordered_set<const Field*> placedOffsets;
    for (const auto& part : instance.rawParts)
        placedOffsets.insert(part.first);
    const size_t start = out.size();
    for (Field* field : instance.mainFields) {
        if (field->currentOffset() < 0)
            break;
        const size_t fieldStart = out.size();
        const uint32_t width = field->byteSize();
        if (field == &instance.index) {
            WriteNum(out, instance.indexForWriting().value());
        } else if (field == &instance.level) {
            WriteNum(out, instance.levelForWriting().value());
        } else if (field->isLinkSet()) {
            if (auto* link = dynamic_cast<FieldLink*>(field))
                WriteNum(out, link->exportValue());
        } else if (!field->exportedFlag()) {
            // FitTo writes the zero bytes.
        } else if (placedOffsets.count(field) != 0 || field->orderFor(field->getSourceFormatVersion()) < 0 ||
                   field->useDefaultOnExport()) {
            WriteNum(out, field->defaultVariant(), width);
        } else if (!WriteFieldValue(out, *field, width)) {
            return false;
        }
        FitTo(out, fieldStart, width);
    }
    FitTo(out, start, instance.getMainSize());
    return true;
}

// The instance's aux fields in the order of their layout; each raw part after the first starts
// on a multiple of 32 from the instance's first aux byte. False when a field's bytes can no
// longer be read.
bool WriteAuxFields(ByteArray& out, Template& instance)
{
    std::unordered_set<const Field*> laterPartStarts;
    for (size_t i = 1; i < instance.rawParts.size(); ++i)
        laterPartStarts.insert(instance.rawParts[i].second);
    const size_t start = out.size();
    for (Field* field : instance.auxFields) {
        if (field->currentOffset() < 0)
            break;
        if (laterPartStarts.count(field) != 0)
            PadTo32(out, start);
        const size_t fieldStart = out.size();
        if (field->exportedFlag() && !WriteFieldValue(out, *field, field->byteSize()))
            return false;
        FitTo(out, fieldStart, field->byteSize());
    }
    return true;
}

// The lists of one instance file and the walk over the links that fills them.
class InstanceFileBuilder {
public:
    InstanceFileBuilder(GameData& data, uint32_t mainIndex) : instances_(data.instances()), main_(mainIndex) {}
    // None when an instance of the file could not be converted to the record it is written in.
    std::optional<ByteArray> build();

private:
    enum Mark : uint8_t {
        kInExportList = 1,
        kInNameList = 2,
        kInDataList = 4,
        // The walks of one instance at depths of one kind meet the same instances, so an
        // instance is walked once per kind: depth 1, an even depth, an odd depth from 3.
        kWalkedAtOne = 8,
        kWalkedAtEven = 16,
        kWalkedAtOdd = 32,
    };

    Template& instance(uint32_t index) const { return *instances_[index]; }
    // Sets the mark; false when it was already set.
    bool mark(uint32_t index, Mark mark)
    {
        uint8_t& marks = marks_[index];
        if (marks & mark)
            return false;
        marks |= mark;
        return true;
    }

    void addExportInstance(uint32_t index);
    void addName(uint32_t index);
    void addData(uint32_t index, int format);
    void collectLinkedInstances(uint32_t index, uint32_t depth);
    // The step of one instance of the walk: its links join the lists and get their targets' IDs;
    // the result is the targets to walk next, in walking order.
    std::vector<uint32_t> visitLinks(uint32_t index, uint32_t depth);
    bool firstWalkAt(uint32_t index, uint32_t depth);
    // None when the bytes of an instance can no longer be read.
    std::optional<ByteArray> write(int format);

    const std::vector<std::unique_ptr<Template>>& instances_;
    const uint32_t main_;
    std::unordered_map<uint32_t, uint8_t> marks_;
    std::vector<uint32_t> exportList_;
    std::vector<uint32_t> nameList_;
    std::vector<uint32_t> dataList_;
    bool converted_ = true;
};

void InstanceFileBuilder::addExportInstance(uint32_t index)
{
    if (!mark(index, kInExportList))
        return;
    instance(index).indexForWriting().value() = static_cast<uint32_t>(uint64_t{exportList_.size()} * 256 + 1);
    exportList_.push_back(index);
}

void InstanceFileBuilder::addName(uint32_t index)
{
    if (mark(index, kInNameList))
        nameList_.push_back(index);
}

void InstanceFileBuilder::addData(uint32_t index, int format)
{
    if (!mark(index, kInDataList))
        return;
    Template& entry = instance(index);
    entry.layoutMainFields(format);
    // An instance that stays in its own record would be written under the other's checksum.
    if (!entry.convertToFormat(format))
        converted_ = false;
    // Links get the IDs of this file when the walk reaches them; one it does not reach is
    // written unused, not with an ID of a file written before.
    for (Field* field : entry.mainFields)
        if (field->isLinkSet())
            if (auto* link = dynamic_cast<FieldLink*>(field))
                link->exportValue() = 0;
    dataList_.push_back(index);
}

std::vector<uint32_t> InstanceFileBuilder::visitLinks(uint32_t index, uint32_t depth)
{
    std::vector<uint32_t> met;
    // A copy: a target joining the data list is laid out again, and the target may be this one.
    const FieldList fields = instance(index).mainFields;
    for (Field* field : fields) {
        if (!field->isLinkSet())
            continue;
        auto* link = dynamic_cast<FieldLink*>(field);
        if (!link)
            continue;
        const uint32_t target = link->value();
        if (target >= instances_.size() || !instances_[target]) {
            ReportError(txt::format("Failed to look up index num {}.", target));
            continue;
        }
        addExportInstance(target);
        Template& linked = instance(target);
        link->exportValue() = linked.indexForWriting().value();
        if (!linked.isUnnamed)
            addName(target);
        else if (!linked.isPlaceholder)
            addData(target, kPC10);
        met.push_back(target);
    }

    // Below the main instance only unnamed instances are followed, except that the targets of
    // its own unnamed targets are followed whether named or not, body sets and texture map
    // arrays aside.
    const uint32_t next = depth + 1;
    std::vector<uint32_t> toWalk;
    if (next % 2 == 1) {
        for (auto it = met.rbegin(); it != met.rend(); ++it)
            if (instance(*it).isUnnamed)
                toWalk.push_back(*it);
    } else {
        for (uint32_t target : met) {
            const Template& linked = instance(target);
            const bool walked = next == 2 ? linked.tagPath != "TRBS" && linked.tagPath != "TRMA" : linked.isUnnamed;
            if (walked)
                toWalk.push_back(target);
        }
    }
    return toWalk;
}

bool InstanceFileBuilder::firstWalkAt(uint32_t index, uint32_t depth)
{
    if (depth == 0)
        return true;
    return mark(index, depth == 1 ? kWalkedAtOne : depth % 2 == 0 ? kWalkedAtEven : kWalkedAtOdd);
}

void InstanceFileBuilder::collectLinkedInstances(uint32_t index, uint32_t depth)
{
    // Depth first, in the order of a recursive walk, on a stack of its own: a chain of links
    // is as long as the file makes it.
    struct Frame {
        uint32_t depth;
        std::vector<uint32_t> toWalk;
        size_t next = 0;
    };
    std::vector<Frame> stack;
    if (!firstWalkAt(index, depth))
        return;
    stack.push_back({depth, visitLinks(index, depth)});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.toWalk.size()) {
            stack.pop_back();
            continue;
        }
        const uint32_t target = top.toWalk[top.next++];
        const uint32_t targetDepth = top.depth + 1;
        if (!firstWalkAt(target, targetDepth))
            continue;
        std::vector<uint32_t> toWalk = visitLinks(target, targetDepth);
        stack.push_back({targetDepth, std::move(toWalk)});
    }
}

std::optional<ByteArray> InstanceFileBuilder::build()
{
    const Template& mainInstance = instance(main_);
    const int format = IsMacOrPC11Sound(mainInstance) ? kPC11 : kPC10;
    addExportInstance(main_);
    if (!mainInstance.isUnnamed)
        addName(main_);
    addData(main_, format);
    collectLinkedInstances(main_, 0);
    if (!converted_)
        return std::nullopt;
    return write(format);
}

std::optional<ByteArray> InstanceFileBuilder::write(int format)
{
    // The data and aux data first: each entry's raw offsets must hold where its aux data lies
    // before its main fields are written, and the descriptors where its data lies.
    ByteArray dataBlock;
    ByteArray auxData;
    std::unordered_map<uint32_t, std::pair<uint64_t, uint64_t>> placeOfData; // start from D0, length
    for (uint32_t index : dataList_) {
        Template& entry = instance(index);
        if (!entry.auxFields.empty() && !auxData.empty())
            PadTo32(auxData, 0);
        const uint64_t auxStart = kAuxDataStart + Align32(auxData.size());
        if (!entry.auxFields.empty() && !WriteAuxFields(auxData, entry))
            return std::nullopt;
        entry.relayoutRawOffsets(static_cast<uint32_t>(auxStart));

        if (!dataBlock.empty())
            PadTo32(dataBlock, 0);
        const uint64_t dataStart = dataBlock.size();
        if (!WriteMainFields(dataBlock, entry))
            return std::nullopt;
        placeOfData[index] = {dataStart, dataBlock.size() - dataStart};
    }

    std::unordered_map<uint32_t, uint64_t> placeOfName;
    ByteArray names;
    for (uint32_t index : nameList_) {
        placeOfName[index] = names.size();
        WritePaddedString(names, instance(index).instanceName);
    }

    const uint64_t count = exportList_.size();
    const uint64_t n0 = Align32(kHeaderSize + kInstanceDescriptorSize * count);
    const uint64_t d0 = Align32(n0 + names.size());
    const uint64_t dataEnd = d0 + dataBlock.size();
    const uint64_t a0 = Align32(dataEnd);
    const uint64_t auxPadding = auxData.empty() ? kAuxDataStart : a0 + kAuxDataStart - dataEnd;
    const uint64_t fileSize = dataEnd + auxPadding + auxData.size();

    // A file above the size limit is never written, so every value below fits its 32 bits
    // wherever it matters.
    ByteArray out;
    out.reserve(fileSize);
    WriteNum(out, kVariantChecksums[format]);
    WriteNum(out, kPackingVersion);
    WriteNum(out, kHeaderSize);
    WriteNum(out, kInstanceDescriptorSize);
    WriteNum(out, kTemplateDescriptorSize);
    WriteNum(out, kNameDescriptorSize);
    WriteNum(out, static_cast<uint32_t>(count));
    WriteNum(out, uint32_t{0}); // name descriptors
    WriteNum(out, uint32_t{0}); // template descriptors
    WriteNum(out, static_cast<uint32_t>(d0));
    WriteNum(out, static_cast<uint32_t>(a0 - d0));
    WriteNum(out, static_cast<uint32_t>(n0));
    WriteNum(out, static_cast<uint32_t>(names.size()));
    WriteNum(out, static_cast<uint32_t>(a0));
    WriteNum(out, static_cast<uint32_t>(fileSize - a0));
    WriteNum(out, uint32_t{0}); // highest data version
    WriteNum(out, uint32_t{0}); // highest content version

    for (uint32_t index : exportList_) {
        const Template& entry = instance(index);
        const auto data = placeOfData.find(index);
        const auto name = placeOfName.find(index);
        const bool hasData = data != placeOfData.end();
        WriteNum(out, TagValue(entry.tagPath));
        WriteNum(out, static_cast<uint32_t>(hasData ? kDataOffsetBias + data->second.first : 0));
        WriteNum(out, static_cast<uint32_t>(name != placeOfName.end() ? name->second : 0));
        WriteNum(out, static_cast<uint32_t>(hasData ? Align32(data->second.second) : 0));
        WriteNum(out, (hasData ? 0 : DescriptorFlagBit(kPlaceholderFlag)) |
                          (entry.isUnnamed ? DescriptorFlagBit(kUnnamedFlag) : 0));
    }
    out.resize(n0, 0);
    out.insert(out.end(), names.begin(), names.end());
    out.resize(d0, 0);
    out.insert(out.end(), dataBlock.begin(), dataBlock.end());
    out.resize(dataEnd + auxPadding, 0);
    out.insert(out.end(), auxData.begin(), auxData.end());
    return out;
}

} // namespace

std::optional<ByteArray> BuildInstanceFile(GameData& data, uint32_t mainIndex)
{
    return InstanceFileBuilder(data, mainIndex).build();
}

int exportBinary(GameData& data, const std::string& destination, [[maybe_unused]] bool asOnix,
                 const std::string& outputName, const FilterSettings& filter)
{
    // The ".onix" form is the only one there is; the flag is always set.
    if (data.fileKind() != GameData::kLevelData) {
        ReportAdvisory("You can only export instances from level data files.");
        return 0;
    }
    std::cout << "Exporting instance(s) from " << data.fileName() << " which match the filter.\n";

    int exported = 0;
    const auto& instances = data.instances();
    for (size_t i = 0; i < instances.size(); ++i) {
        const Template& instance = *instances[i];
        if (instance.isPlaceholder ||
            !instanceMatchesFilter(instance.instanceName, instance.index.value(), instance.tagPath, filter))
            continue;
        if (instance.tagPath == "SNDD" && instance.formatVersion == kPS2) {
            ReportAdvisory("Exporting PlayStation 2 sound data to instance files is not yet supported; skipping " +
                           Quote(instance.instanceName) + ".");
            continue;
        }
        std::cout << "Exporting " << instance.instanceName << "...\n";
        std::optional<ByteArray> built = BuildInstanceFile(data, static_cast<uint32_t>(i));
        // The conversion has said what it could not convert, or a blob what it could no longer
        // read; nothing is written, and the instance is not counted.
        if (!built)
            continue;
        // Counted from here on, whatever then becomes of its file.
        ++exported;
        ByteArray& bytes = *built;
        if (bytes.size() > kInstanceFileSizeLimit) {
            ReportError("Did not write file because its size of " + ByteSizeToText(bytes.size(), kBinaryUnits, 0, false) +
                        " exceeded the safety threshold of " +
                        ByteSizeToText(kInstanceFileSizeLimit, kBinaryUnits, 0, false) + ".");
            continue;
        }
        FileHandle file = openFileIn(destination, outputName.empty() ? instance.instanceName : outputName, "onix", 0, 1);
        switch (file.writeFile(std::move(bytes))) {
        case writeWritten:
            std::cout << "Wrote instance to " << file.path() << ".\n";
            break;
        case writeFailed:
            ReportError("Failed to write output file " + file.path() + ".");
            break;
        default:
            break;
        }
    }
    return exported;
}
