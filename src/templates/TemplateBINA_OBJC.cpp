/*
 * Builds the fields of an object list in two stages whose order matters: the constructor makes the
 * header fields, and a sub-class later appends its objects and the end word through
 * buildObjectList. The orders of the objects are counted on from the fields already in auxFields,
 * so the header has to be there first.
 */
#include "templates/TemplateBINA_OBJC.h"

#include "model/CreateFunctions.h"

namespace {

using enum FieldClass;

// From "aux data offset": the sub-tag, the byte count of the list and its version.
constexpr FieldRow kListHeaderRows[] = {
    {Tag, "BINA subtype tag", InAll(1)},
    {Size32, "OBJC list size", InAll(2)},
    {U32, "OBJC version", InAll(3)},
};

constexpr FieldRow kListEndRows[] = {
    {U32, "next object size [end]", InAll(0)},
};

constexpr IdRow kObjectFlagRows[] = {
    {0, 0x1, "locked"},
    {1, 0x2, "placed by tool"},
    {2, 0x4, "to be deleted"},
    {3, 0x8, "has gunk in env"},
};

} // namespace

const ValueMaps& ObjectFlagMaps()
{
    return SharedValueMaps<kObjectFlagRows>();
}

TemplateBINA_OBJC::TemplateBINA_OBJC(std::string tagPath_, std::string instanceName_, int formatVersion_)
    : TemplateBINA(std::move(tagPath_), std::move(instanceName_), formatVersion_)
{
    certified = true;
    store_.build(kListHeaderRows, &auxFields);
}

TemplateBINA_OBJC::~TemplateBINA_OBJC() = default;

int32_t TemplateBINA_OBJC::objectListBase() const
{
    return static_cast<int32_t>(auxFields.size()) + 1;
}

RecordPart TemplateBINA_OBJC::ObjectListEnd(int32_t order)
{
    return PlacedRows{kListEndRows, order};
}

bool TemplateBINA_OBJC::buildObjectList(std::span<const FieldRow> record, uint32_t count, int32_t ordersPerObject)
{
    // Taken before anything is appended, because the base moves as auxFields grows. With the three
    // header fields it is 4, so two objects of 52 orders start at 4 and 56 and the end word gets
    // order 108.
    const int32_t base = objectListBase();
    const RecordPart parts[] = {
        RepeatedRows{record, count, base, ordersPerObject},
        ObjectListEnd(base + ordersPerObject * static_cast<int32_t>(count)),
    };
    return buildObjectList(parts);
}

bool TemplateBINA_OBJC::buildObjectList(std::span<const RecordPart> parts)
{
    if (objectsBuilt_ || !RoomFor(*this, parts))
        return false;
    // Set only once there is room, so a build refused for lack of it leaves the list open.
    objectsBuilt_ = true;
    store_.build(parts, &auxFields);
    return true;
}

std::unique_ptr<Template> createTemplateBINA_OBJC(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateBINA_OBJC>("BINA/OBJC", instanceName, formatVersion);
}
