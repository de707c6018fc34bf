/*
 * Builds the two packet fields that place a BINA's aux data and ties that data to them as a raw
 * part. The constructor makes the fields, and readRawData links the offset field to the first aux
 * field after the base class has read.
 */
#include "templates/TemplateBINA.h"

#include "model/CreateFunctions.h"

namespace {

using enum FieldClass;

// After "index" and "level": 16 bytes in every variant.
constexpr FieldRow kPacketRows[] = {
    {Size32, "aux data size", InAll(2)},
    {Offset, "aux data offset", InAll(3)},
};

constexpr auto kAuxDataSize = FieldNamed<FieldSize32>(kPacketRows, "aux data size");
constexpr auto kAuxDataOffset = FieldNamed<FieldOffset>(kPacketRows, "aux data offset");

} // namespace

// Members initialise in declaration order: build() for auxDataSize must run before latest() can
// serve auxDataOffset.
TemplateBINA::TemplateBINA(std::string tagPath_, std::string instanceName_, int formatVersion_)
    : Template(std::move(tagPath_), std::move(instanceName_), formatVersion_),
      auxDataSize(store_.build(kPacketRows, &mainFields).get(kAuxDataSize)),
      auxDataOffset(store_.latest().get(kAuxDataOffset))
{
    hasRawData = true;
    certified = true;
}

TemplateBINA::~TemplateBINA() = default;

void TemplateBINA::readRawData(ByteView pool)
{
    Template::readRawData(pool);
    // assign replaces the whole list, so reading again leaves one part, not two; with size 0 the
    // list stays as the base left it.
    if (getRawDataSize() > 0 && auxFields.front()->currentOffset() == 0)
        rawParts.assign({{&auxDataOffset, auxFields.front()}});
}

uint64_t TemplateBINA::getAuxDataOffset()
{
    return auxDataOffset.value();
}

bool TemplateBINA::isRawDataInSep()
{
    // Relies on the order of the format constants: one placed above kPC11 counts as using the
    // separate file.
    return formatVersion >= kPC11;
}

std::unique_ptr<Template> createTemplateBINA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateBINA>("BINA", instanceName, formatVersion);
}
