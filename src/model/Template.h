// The base of every instance of a game data file: its fields in record order for the instance
// data (main fields) and for its raw or separate data (aux fields), read through eighteen
// virtual operations that subclasses override where their tag needs more.
#pragma once

#include "model/FieldLayout.h"
#include "model/Fields.h"
#include "model/LoadBudget.h"
#include "model/PS2SoundTable.h"
#include "support/Numbers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The bytes that a load keeps as long as its templates, which their data blobs may hold instead
// of copies: the file's own bytes, in memory, and the companion pools whose files stay open to
// be read again where the bytes are used.
struct KeptBytes {
    ByteView fileBytes;
    std::vector<const PoolBytes*> pools;
};

class Template {
public:
    // mainFieldCount: room in the main field list's first allocation, for a class that knows
    // how many main fields it makes.
    Template(std::string tagPath, std::string instanceName, int formatVersion, size_t mainFieldCount = 4);
    // The field lists point into the template, so it is never copied or moved.
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;
    // A file makes one template per instance and drops them all together, so they come from
    // a pool of large blocks rather than one heap allocation each.
    static void* operator new(size_t size);
    static void operator delete(void* pointer, size_t size) noexcept;

    // The eighteen virtual operations, in slot order.
    virtual ~Template();
    virtual void readInstanceData(ByteView packet);
    virtual void readTrailingData(ByteView packet);
    virtual void readRawData(ByteView pool);
    virtual void readPaletteData(ByteView palette);
    virtual void readSoundData(ByteView soundRaw, ByteView soundSep, const PS2SoundTable& soundTable);
    virtual void buildFixedWidthArray(uint32_t count);
    virtual void buildVariableWidthArray(uint32_t count, uint32_t lastSize, ByteView pool);
    virtual bool convertToFormat(int targetFormat);
    virtual void sizeAuxFields();
    virtual void finishRawData();
    virtual void populateSample();
    virtual void resolveAgainstInstances(const std::vector<std::unique_ptr<Template>>& instances);
    virtual uint64_t getAuxDataOffset();
    virtual uint32_t getFixedSize();
    virtual uint64_t getRawDataOffset();
    virtual bool hasFixedWidthArray();
    virtual bool isRawDataInSep();

    // Field layout for one variant: byte offsets from the fields' orders (FieldLayout.cpp).
    void layoutMainFields(int format);
    void layoutAuxFields(int format);
    uint32_t getMainSize() const { return mainSize; }
    uint32_t getRawDataSize() const { return auxSize; }
    // The raw parts' size when every part but the last starts on a 32-byte boundary.
    uint32_t getAlignedRawDataSize() const;
    // Places the raw parts from start on, for export, through the defaults of their offset fields.
    void relayoutRawOffsets(uint32_t start);

    // Asks the load budget, before they are made, for room for that many new fields and that
    // many more heap bytes (texts, blobs). False when the file's load would pass its budget:
    // the template then makes nothing more, and the loader reports it. Outside a load (no
    // budget) there is always room.
    bool roomFor(uint64_t fieldCount, uint64_t heapBytes = 0);
    // Sizes a data blob for a read that follows: it holds size zero bytes, none of them made.
    void reserveBlob(FieldDataBlob& blob, uint32_t size);
    // Gives the blob its reserved size of bytes at the offset of the bytes: held without a copy
    // where the load keeps those bytes (see KeptBytes), else copied, if the budget has room. A
    // part that does not lie wholly inside the bytes leaves the blob as it was.
    void readBlob(FieldDataBlob& blob, ByteView bytes, uint64_t offset);

    // Resolves every link of the present main and aux fields; an empty lookup does nothing.
    void resolveLinks(const InstanceNameLookup& lookup);

    // Indented lines of the visible fields whose names match the pattern ("-" stands for any
    // run of characters) and whose values pass the value filter; both empty = all.
    std::string dumpFields(bool withOffsets, const std::string& namePattern,
                           const std::string& valueFilter) const;

    // Packet offset of the fixed-width array's element count; 0 = no such array.
    uint64_t fixedArrayCountOffset = 0;
    // 16: the count is an unsigned 16-bit number; anything else: unsigned 32-bit.
    uint64_t fixedArrayCountBits = 0;
    // The fields that each element of the fixed-width array makes.
    uint32_t fixedArrayElementFields = 1;
    // Offset (after getAuxDataOffset) of the first object size of the variable-width object
    // list in the raw data; 0 = no such list.
    uint64_t variableArrayOffset = 0;
    std::vector<uint32_t> variableArraySizes;

    bool hasLinks = false;
    bool hasRawData = false;
    bool hasPaletteData = false;
    bool hasSoundData = false;
    bool certified = false;
    // Set by a class that overrides resolveAgainstInstances: the loader calls it only for those,
    // as the pass of every other template would do nothing but reach each template once more.
    bool passesOverInstances = false;
    bool isPlaceholder = false;
    bool isUnnamed = false;

    std::string tagPath;
    std::string instanceName;
    int formatVersion;
    int targetFormatVersion;
    uint32_t mainSize = 0;
    uint32_t auxSize = 0;
    // The budget of the load that is reading the template; set by the loader for that time.
    LoadBudget* loadBudget = nullptr;
    // What the load keeps that blobs may hold without a copy; set by the loader for that time.
    const KeptBytes* keptBytes = nullptr;

    FieldU32 index;
    FieldU32 level;
    // The instance's ID and level in the ".onix" file being written. Only an export uses them,
    // so they are made on first use rather than with each of a file's instances.
    FieldU32& indexForWriting();
    FieldU32& levelForWriting();

    FieldList mainFields;
    FieldList auxFields;
    // Per raw part: the field that records where the part lies, and the part's first field.
    std::vector<std::pair<Field*, Field*>, PoolAllocator<std::pair<Field*, Field*>>> rawParts;

    static constexpr uint32_t fixedArrayLimit = 300000;
    static constexpr uint32_t objectSizeLimit = 10000;
    static constexpr uint32_t objectCountLimit = 300;

protected:
    // Reads the present fields of a list, each at base + its offset in the bytes.
    void readFields(std::span<Field* const> fields, ByteView bytes, uint64_t base);

private:
    struct WritingFields;

    std::unique_ptr<WritingFields> writing_;
    FieldDeclarationOrder mainDeclaration_;
    FieldDeclarationOrder auxDeclaration_;

    // Walks the variable-width object list of the raw data and builds its objects.
    void readVariableWidthList(ByteView pool);
};
