// One opened game data file of any variant (a level data file, an instance file, or a raw,
// separate or palette file by itself), loaded in stages up to a stage count chosen by its
// creator: header, identification, the three descriptor tables, companion data, instances.
#pragma once

#include "model/Fields.h"
#include "model/InstanceDescriptor.h"
#include "model/LoadBudget.h"
#include "model/NameDescriptor.h"
#include "model/PS2FileContext.h"
#include "model/PS2SoundTable.h"
#include "model/TemplateDescriptor.h"
#include "model/Variant.h"
#include "support/FileHandle.h"
#include "support/LargeArrays.h"
#include "support/Numbers.h"
#include "support/PoolBytes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Template;

// The tag's four bytes as characters, most significant byte first.
std::string tagToString(uint32_t tag);

class GameData {
public:
    // Loading stages (`loadStage` values).
    enum Stage : int32_t {
        kNotOpened = 0, kOpened = 1, kHeaderRead = 2, kIdentified = 3, kInstanceDescriptorsRead = 4,
        kNameDescriptorsRead = 5, kTemplateDescriptorsRead = 6, kCompanionDataLoaded = 7, kInstancesCreated = 8,
    };
    enum FileKind : int32_t { kUnknownKind = 0, kLevelData = 1, kRawData = 2, kSeparateData = 3, kPalette = 4, kInstanceFile = 5 };
    enum Bitness : int32_t { kUnknownBitness = 0, k32Bit = 1, k64Bit = 2 };
    enum Creator : int32_t { kUnknownCreator = 0, kBungie = 1, kRockstar = 2, kOniSplit = 3, kThisProgram = 4 };

    // Safety limits of the descriptor tables.
    static constexpr uint32_t kMaxDescriptorSize = 64;
    static constexpr uint32_t kMaxDescriptorCount = 100000;

    GameData(const std::string& path, int32_t stageCount, std::optional<PS2FileContext> ps2Context = std::nullopt);
    ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // The file and its name parts; for a PlayStation 2 disc file the name parts are those of
    // its listed name, while the path stays the numbered file on disk.
    FileHandle& file() { return file_; }
    const FileHandle& file() const { return file_; }
    const std::string& path() const { return file_.path(); }
    const std::string& fileName() const { return fileName_; }
    const std::string& stem() const { return stem_; }
    const std::string& extension() const { return extension_; }
    int64_t size() const { return file_.size(); }

    int32_t loadStage() const { return loadStage_; }
    int32_t fileKind() const { return fileKind_; }
    int32_t formatVersion() const { return formatVersion_; }
    int32_t bitness() const { return bitness_; }
    int32_t creator() const { return creator_; }
    const std::optional<PS2FileContext>& ps2Context() const { return ps2Context_; }

    const std::vector<Field*>& headerFields() const { return headerFields_; }
    std::span<const InstanceDescriptor> instanceDescriptors() const { return instanceDescriptors_; }
    std::span<const NameDescriptor> nameDescriptors() const { return nameDescriptors_; }
    std::span<const TemplateDescriptor> templateDescriptors() const { return templateDescriptors_; }

    const PoolBytes& rawBytes() const { return rawBytes_; }
    const PoolBytes& separateBytes() const { return separateBytes_; }
    // The aux block of an instance file, a view into the file's cached bytes.
    ByteView auxBytes() const { return auxBytes_; }
    const ByteArray& paletteBytes() const { return paletteBytes_; }
    const PoolBytes& ps2SoundRaw() const { return ps2SoundRaw_; }
    const PoolBytes& ps2SoundSeparate() const { return ps2SoundSeparate_; }
    const PS2SoundTable& ps2SoundTable() const { return ps2SoundTable_; }
    uint64_t rawSize() const { return rawSize_; }
    uint64_t separateSize() const { return separateSize_; }

    // The display name of the instance with that descriptor index; a failure text for an
    // index outside the table, an empty name for a name offset outside the file.
    std::string getInstanceName(uint32_t index);

    // The packet of an instance (its 8-byte header and data) as a view into the file's bytes,
    // or none when it does not lie inside the file.
    std::optional<ByteView> getInstancePacket(uint32_t index);

    // Suffix tests of the loading stages.
    static bool isKnownSuffix(std::string_view extension);
    static bool isHeaderedSuffix(std::string_view extension);
    static bool isHeaderlessSuffix(std::string_view extension);

    // The loading stages, each returning success; the constructor runs them in order.
    bool readHeader();
    bool identifyFile();
    bool readInstanceDescriptors();
    bool readNameDescriptors();
    bool readTemplateDescriptors();
    bool loadAuxiliaryData();
    bool loadPS2SoundData();
    // Creates, reads and links one template per instance descriptor, then releases the
    // companion pools (InstanceLoading.cpp); kinds other than level data and instance files
    // succeed at once.
    bool createInstances();

    // The template of one instance, from the factory tables (null only for a malformed tag path).
    std::unique_ptr<Template> createTemplate(const std::string& tagPath, const std::string& instanceName,
                                             int32_t format, uint64_t expectedChecksum);
    // One template per instance descriptor, in descriptor order, once the file is fully loaded.
    const std::vector<std::unique_ptr<Template>>& instances() const { return instances_; }
    // What the templates made of the file and its companions, against what they may make.
    const LoadBudget& loadBudget() const { return loadBudget_; }

    // Header fields in offset order.
    FieldChecksum totalChecksum{"total checksum", 0, Visibility::Shown, Export::Value, 0, 0};
    FieldTag packingVersion{"packing version", 8, Visibility::Shown, Export::Value, 0, 0, false};
    FieldSize16 headerSize{"header size", 12, Visibility::Shown, Export::Value, 0, 0};
    FieldSize16 instanceDescriptorSize{"instance descriptor size", 14, Visibility::Shown, Export::Value, 0, 0};
    FieldSize16 templateDescriptorSize{"template descriptor size", 16, Visibility::Shown, Export::Value, 0, 0};
    FieldSize16 nameDescriptorSize{"name descriptor size", 18, Visibility::Shown, Export::Value, 0, 0};
    FieldU32 instanceDescriptorCount{"instance descriptor count", 20, Visibility::Shown, Export::Value, 0, 0};
    FieldU32 nameDescriptorCount{"name descriptor count", 24, Visibility::Shown, Export::Value, 0, 0};
    FieldU32 templateDescriptorCount{"template descriptor count", 28, Visibility::Shown, Export::Value, 0, 0};
    FieldOffset dataBlockOffset{"data block offset", 32, Visibility::Shown, Export::Value, 0, 0};
    FieldSize32 dataBlockSize{"data block size", 36, Visibility::Shown, Export::Value, 0, 0};
    FieldOffset nameBlockOffset{"name block offset", 40, Visibility::Shown, Export::Value, 0, 0};
    FieldSize32 nameBlockSize{"name block size", 44, Visibility::Shown, Export::Value, 0, 0};
    FieldOffset auxDataBlockOffset{"aux data block offset", 48, Visibility::Hidden, Export::Value, 0, 0};
    FieldSize32 auxDataBlockSize{"aux data block size", 52, Visibility::Hidden, Export::Value, 0, 0};
    FieldDate24 highestDataVersion{"highest data version", 56, Visibility::Hidden, Export::Value, 0, 0};
    FieldDate24 highestContentVersion{"highest content version", 60, Visibility::Hidden, Export::Value, 0, 0};

private:
    bool loadCompanion(const std::string& companionSuffix);
    // Byte where each descriptor table starts, from the header's strides and counts.
    uint64_t nameTableStart() const;
    uint64_t templateTableStart() const;
    // How many bytes of the file lie at and after start.
    uint64_t bytesFrom(uint64_t start) const;
    uint64_t fileSize() const;
    // The bytes of count entries of stride bytes from start, the last one entrySize wide.
    std::optional<ByteView> readTable(uint64_t start, uint64_t stride, uint64_t count, uint64_t entrySize);

    FileHandle file_;
    std::string fileName_;
    std::string stem_;
    std::string extension_;
    int32_t loadStage_ = kNotOpened;
    PoolBytes rawBytes_;
    PoolBytes separateBytes_;
    ByteView auxBytes_;
    ByteArray paletteBytes_;
    PoolBytes ps2SoundRaw_;
    PoolBytes ps2SoundSeparate_;
    PS2SoundTable ps2SoundTable_;
    std::optional<PS2FileContext> ps2Context_;
    int32_t fileKind_ = kUnknownKind;
    int32_t formatVersion_ = kUnidentified;
    int32_t bitness_ = kUnknownBitness;
    int32_t creator_ = kUnknownCreator;
    uint64_t rawSize_ = 0;
    uint64_t separateSize_ = 0;
    std::vector<Field*> headerFields_;
    LargeArray<InstanceDescriptor> instanceDescriptors_;
    LargeArray<NameDescriptor> nameDescriptors_;
    LargeArray<TemplateDescriptor> templateDescriptors_;
    std::vector<std::unique_ptr<Template>> instances_;
    LoadBudget loadBudget_;

public:
    // Advisories already given for this file, by tag text.
    std::set<std::string> warnedUnsupported;
    std::set<std::string> warnedChecksum;
};
