/*
 * Keeps an instance's bytes undecoded: the constructor registers a blob as a main field, and
 * reading splits the packet into two header numbers and that blob.
 */
#include "model/TemplateCatchAll.h"

#include "support/Format.h"
#include "support/Messages.h"

namespace {

constexpr size_t instanceHeaderSize = 8;

} // namespace

TemplateCatchAll::TemplateCatchAll(std::string tagPath_, std::string instanceName_, int formatVersion_)
    : Template(std::move(tagPath_), std::move(instanceName_), formatVersion_),
      dataBlob("data blob", 2, Visibility::Shown, Export::Value, ByteArray{}, ByteArray{}, 0)
{
    mainFields.push_back(&dataBlob);
}

TemplateCatchAll::~TemplateCatchAll() = default;

void TemplateCatchAll::readInstanceData(ByteView packet)
{
    if (packet.size() < instanceHeaderSize) {
        ReportError(txt::format("Data packet received for processing is smaller ({}) than the instance header size.",
                                packet.size()));
        return;
    }
    // A packet of exactly 8 bytes passes the check above and gives an empty blob; one of 20 bytes
    // gives 12.
    reserveBlob(dataBlob, static_cast<uint32_t>(std::min<size_t>(packet.size() - instanceHeaderSize, UINT32_MAX)));
    layoutMainFields(formatVersion);
    ReadNumberAt(index.value(), packet, 0);
    ReadNumberAt(level.value(), packet, 4);
    readBlob(dataBlob, packet, instanceHeaderSize);
    // Only the upper bits of each header number are kept: 0x300 becomes index 3, and 0x06000000
    // becomes level 3.
    index.value() >>= 8;
    level.value() >>= 25;
}
