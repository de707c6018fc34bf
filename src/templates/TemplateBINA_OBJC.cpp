#include "templates/TemplateBINA_OBJC.h"

#include "support/Format.h"

namespace {

constexpr IdRow objectFlagRows[] = {
    {0, 0x1, "locked"},
    {1, 0x2, "placed by tool"},
    {2, 0x4, "to be deleted"},
    {3, 0x8, "has gunk in env"},
};

const IdValueMap& ObjectFlagValues()
{
    static const IdValueMap values = MakeIdValueMap(objectFlagRows);
    return values;
}

const IdNameMap& ObjectFlagNames()
{
    static const IdNameMap names = MakeIdNameMap(objectFlagRows);
    return names;
}

constexpr const char* placementNames[] = {"position X", "position Y", "position Z",
                                          "rotation X", "rotation Y", "rotation Z"};

template <typename F>
bool HasRoom(const std::vector<F>& fields)
{
    return fields.size() < fields.capacity();
}

} // namespace

TemplateBINA_OBJC::TemplateBINA_OBJC(std::string tagPath_, std::string instanceName_, int formatVersion_)
    : TemplateBINA(std::move(tagPath_), std::move(instanceName_), formatVersion_),
      subtypeTag("BINA subtype tag", 1, true, true, 0u, 0u, false),
      listSize("OBJC list size", 2, true, true, 0u, 0u),
      version("OBJC version", 3, true, true, 0u, 0u),
      objectFlagValues(ObjectFlagValues()),
      objectFlagNames(ObjectFlagNames())
{
    certified = true;
    auxFields.assign({&subtypeTag, &listSize, &version});
}

TemplateBINA_OBJC::~TemplateBINA_OBJC() = default;

int32_t TemplateBINA_OBJC::objectListBase() const
{
    return static_cast<int32_t>(auxFields.size()) + 1;
}

std::string TemplateBINA_OBJC::ObjectFieldName(std::string_view name, uint32_t i)
{
    return txt::format("{} [{}]", name, i);
}

bool TemplateBINA_OBJC::reserveObjectHeads(uint32_t count)
{
    if (!heads.nextObjectSize.empty())
        return false;
    heads.nextObjectSize.reserve(uint64_t{count} + 1);
    heads.subtype.reserve(count);
    heads.objectId.reserve(count);
    heads.objectFlags.reserve(count);
    for (std::vector<FieldF32>& fields : heads.placement)
        fields.reserve(count);
    return true;
}

bool TemplateBINA_OBJC::addObjectHead(int32_t first)
{
    // Nothing may grow past its reserve, and the size words keep room for the end word.
    const size_t i = heads.objectId.size();
    bool room = HasRoom(heads.subtype) && HasRoom(heads.objectId) && HasRoom(heads.objectFlags)
                && heads.nextObjectSize.size() == i && heads.nextObjectSize.capacity() >= i + 2;
    for (const std::vector<FieldF32>& fields : heads.placement)
        room = room && HasRoom(fields);
    if (!room)
        return false;
    const auto number = static_cast<uint32_t>(i);
    FieldU32& size = heads.nextObjectSize.emplace_back(ObjectFieldName("next object size", number), first, true,
                                                       true, 0u, 0u);
    FieldTag& subtype = heads.subtype.emplace_back(ObjectFieldName("OBJC subtype", number), first + 1, true, true,
                                                   0u, 0u, false);
    FieldU32& id = heads.objectId.emplace_back(ObjectFieldName("object ID", number), first + 2, true, true, 0u, 0u);
    FieldFlagSet32& flags = heads.objectFlags.emplace_back(ObjectFieldName("object flags", number), first + 3, true,
                                                           true, 0u, 0u, &objectFlagValues, &objectFlagNames);
    auxFields.insert(auxFields.end(), {&size, &subtype, &id, &flags});
    for (size_t p = 0; p < heads.placement.size(); ++p) {
        FieldF32& value = heads.placement[p].emplace_back(ObjectFieldName(placementNames[p], number),
                                                          first + 4 + static_cast<int32_t>(p), true, true, 0.0f,
                                                          0.0f);
        auxFields.push_back(&value);
    }
    return true;
}

bool TemplateBINA_OBJC::addObjectListEnd(int32_t order)
{
    if (!HasRoom(heads.nextObjectSize) || heads.nextObjectSize.size() != heads.objectId.size())
        return false;
    auxFields.push_back(&heads.nextObjectSize.emplace_back("next object size [end]", order, true, true, 0u, 0u));
    return true;
}

std::unique_ptr<Template> createTemplateBINA_OBJC(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateBINA_OBJC>("BINA/OBJC", instanceName, formatVersion);
}
