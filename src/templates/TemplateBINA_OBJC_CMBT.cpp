#include "templates/TemplateBINA_OBJC_CMBT.h"

#include "support/Format.h"
#include "support/Messages.h"

#include <iterator>
#include <type_traits>
#include <utility>

namespace {

using Profiles = TemplateBINA_OBJC_CMBT;

// Every code's value is its id.
constexpr IdRow combatBehaviorRows[] = {
    {0, 0, "None"},
    {1, 1, "Stare"},
    {2, 2, "Hold And Fire"},
    {3, 3, "Firing Charge"},
    {4, 4, "Melee"},
    {5, 5, "Barabbas Shoot"},
    {6, 6, "Barabbas Advance"},
    {7, 7, "Barabbas Melee"},
    {8, 8, "SNinja Fireball"},
    {9, 9, "SNinja Advance"},
    {10, 10, "SNinja Melee"},
    {11, 11, "Run For Alarm"},
    {12, 12, "MMuro Melee"},
    {13, 13, "MMuro Thunderbolt"},
};

constexpr IdRow meleeOverrideRows[] = {
    {0, 0, "No"},
    {1, 1, "If Punched"},
    {2, 2, "Canceled"},
    {3, 3, "Short Range"},
    {4, 4, "Medium Range"},
    {5, 5, "Always Melee"},
};

constexpr IdRow noGunBehaviorRows[] = {
    {0, 0, "Melee"},
    {1, 1, "Retreat"},
    {2, 2, "Run To Alarm"},
};

// The two maps of a set, built on first use and shared by every list.
template <const auto& Rows>
Profiles::CodeTable SharedCodeTable()
{
    static const IdValueMap values = MakeIdValueMap(Rows);
    static const IdNameMap names = MakeIdNameMap(Rows);
    return {values, names};
}

// The classes of the body fields, in the order of the alternatives of the body arrays.
enum class FieldClass { String, U32, U16, TypeCode32, F32 };
enum class Presence { All, ExceptAlpha6, Alpha6Only };

struct BodyRow {
    int32_t k; // position in the record: order = start of the profile + k
    FieldClass fieldClass;
    const char* name;
    Presence presence;
    const Profiles::CodeTable Profiles::* codes = nullptr; // for type codes
};

using enum FieldClass;
using enum Presence;

// The body of a profile after its 36-byte head. The 180-byte record of PC 1.0 and later and
// the 156-byte one of Windows alpha 6 follow from the presence of each field; k = 28 and 29
// are never used.
constexpr BodyRow bodyRows[] = {
    {10, String, "profile name", All},
    {11, U32, "combat ID", ExceptAlpha6},
    {12, U16, "combat ID (A6)", Alpha6Only},
    {13, TypeCode32, "long range behavior", All, &Profiles::combatBehaviors},
    {14, TypeCode32, "medium range behavior", All, &Profiles::combatBehaviors},
    {15, TypeCode32, "short range behavior", All, &Profiles::combatBehaviors},
    {16, TypeCode32, "medium retreat behavior", All, &Profiles::combatBehaviors},
    {17, TypeCode32, "long retreat behavior", All, &Profiles::combatBehaviors},
    {18, F32, "medium range threshold", All},
    {19, TypeCode32, "melee override behavior", All, &Profiles::meleeOverride},
    {20, TypeCode32, "no gun behavior", All, &Profiles::noGunBehaviors},
    {21, F32, "short range threshold", All},
    {22, F32, "pursuit distance", All},
    {23, U32, "panic hurt", ExceptAlpha6},
    {24, U32, "panic gunfire", All},
    {25, U32, "panic melee", All},
    {26, U32, "panic sight", All},
    {27, U16, "padding (alpha 6)", Alpha6Only},
    {30, F32, "alarm search distance", ExceptAlpha6},
    {31, F32, "alarm enemy ignore distance", ExceptAlpha6},
    {32, F32, "alarm enemy attack distance", ExceptAlpha6},
    {33, U32, "alarm damage threshold", ExceptAlpha6},
    {34, U32, "alarm fight timer", ExceptAlpha6},
};

// Orders a profile takes, from its size word (k = 0) to its last field.
constexpr int32_t profileOrders = 35;
constexpr uint32_t profileNameLength = 64;
constexpr uint32_t retailProfileSize = 180;
constexpr uint32_t alpha6ProfileSize = 156;

// The rows follow the record after the head, in rising k, and every type code names its set.
consteval bool BodyRowsAreSound(int32_t firstBodyOrder)
{
    int32_t previous = firstBodyOrder - 1;
    for (const BodyRow& row : bodyRows) {
        if (row.k <= previous || row.k >= profileOrders)
            return false;
        if ((row.fieldClass == TypeCode32) != (row.codes != nullptr))
            return false;
        previous = row.k;
    }
    return true;
}
static_assert(std::size(bodyRows) == Profiles::bodyFieldCount);

FieldOrders OrdersOf(Presence presence, int32_t order)
{
    switch (presence) {
    case ExceptAlpha6: return ordersExceptAlpha6(order);
    case Alpha6Only: return ordersAlpha6Only(order);
    case All: break;
    }
    return {order, order, order, order, order};
}

// What a body field is made from; the maps are those of a type code only.
struct BodyFieldArgs {
    FieldName name;
    FieldOrders orders;
    const Profiles::CodeTable* codes;
};

// Every body field is visible and exported, with value and default 0 or empty.
Field& AddField(std::vector<FieldString>& fields, BodyFieldArgs& args)
{
    return fields.emplace_back(std::move(args.name), args.orders, true, true, std::string{}, std::string{},
                               profileNameLength);
}

Field& AddField(std::vector<FieldTypeCode32>& fields, BodyFieldArgs& args)
{
    return fields.emplace_back(std::move(args.name), args.orders, true, true, 0u, 0u, &args.codes->values,
                               &args.codes->names);
}

template <typename NumberField>
Field& AddField(std::vector<NumberField>& fields, BodyFieldArgs& args)
{
    using Value = std::remove_cvref_t<decltype(std::declval<const NumberField&>().value())>;
    return fields.emplace_back(std::move(args.name), args.orders, true, true, Value{}, Value{});
}

} // namespace

TemplateBINA_OBJC_CMBT::TemplateBINA_OBJC_CMBT(std::string instanceName_, int formatVersion_)
    : TemplateBINA_OBJC("BINA/OBJC/CMBT", std::move(instanceName_), formatVersion_),
      combatBehaviors(SharedCodeTable<combatBehaviorRows>()),
      meleeOverride(SharedCodeTable<meleeOverrideRows>()),
      noGunBehaviors(SharedCodeTable<noGunBehaviorRows>())
{
    static_assert(BodyRowsAreSound(objectHeadOrders));
    certified = true;
    variableArrayOffset = 12;
    for (size_t row = 0; row < bodyFieldCount; ++row) {
        switch (bodyRows[row].fieldClass) {
        case String: body[row].emplace<std::vector<FieldString>>(); break;
        case U32: body[row].emplace<std::vector<FieldU32>>(); break;
        case U16: body[row].emplace<std::vector<FieldU16>>(); break;
        case TypeCode32: body[row].emplace<std::vector<FieldTypeCode32>>(); break;
        case F32: body[row].emplace<std::vector<FieldF32>>(); break;
        }
    }
}

TemplateBINA_OBJC_CMBT::~TemplateBINA_OBJC_CMBT() = default;

uint32_t TemplateBINA_OBJC_CMBT::ProfileSize(int formatVersion_)
{
    return formatVersion_ == 0 ? alpha6ProfileSize : retailProfileSize;
}

void TemplateBINA_OBJC_CMBT::buildVariableWidthArray(uint32_t count, uint32_t lastSize, ByteView)
{
    const uint32_t expected = ProfileSize(formatVersion);
    if (lastSize != 0 && lastSize != expected) {
        ReportError(txt::format("CMBT: Incorrect object size ({} vs. {}) passed in for variable array.", lastSize,
                                expected));
        return;
    }
    const int32_t base = objectListBase();
    // The head's fields, the body's and the profile name's text.
    const uint64_t fields = uint64_t{count} * (objectHeadOrders + bodyFieldCount) + 1;
    if (!roomFor(fields, count * LoadBudget::AllocationBytes(profileNameLength + 1)))
        return;
    // Every array gets its final capacity first, as auxFields keeps pointers into them; a list
    // that has its profiles already is not built again.
    if (!reserveObjectHeads(count))
        return;
    for (BodyFields& fields : body)
        std::visit([count](auto& array) { array.reserve(count); }, fields);

    for (uint32_t i = 0; i < count; ++i) {
        const int32_t start = base + profileOrders * static_cast<int32_t>(i);
        addObjectHead(start);
        for (size_t row = 0; row < bodyFieldCount; ++row)
            addBodyField(row, i, start);
    }
    addObjectListEnd(base + profileOrders * static_cast<int32_t>(count));
}

void TemplateBINA_OBJC_CMBT::addBodyField(size_t row, uint32_t i, int32_t start)
{
    const BodyRow& r = bodyRows[row];
    BodyFieldArgs args{ObjectFieldName(r.name, i), OrdersOf(r.presence, start + r.k),
                       r.codes ? &(this->*r.codes) : nullptr};
    auxFields.push_back(&std::visit([&args](auto& array) -> Field& { return AddField(array, args); }, body[row]));
}

std::unique_ptr<Template> createTemplateBINA_OBJC_CMBT(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateBINA_OBJC_CMBT>(instanceName, formatVersion);
}
