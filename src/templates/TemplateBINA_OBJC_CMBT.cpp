/*
 * Lays out a list of combat profiles with one table of rows for all variants, in which each row
 * says where it exists. The constructor makes the list header through its base class;
 * buildVariableWidthArray then compares the size of the last profile with ProfileSize and, if it
 * fits, has buildObjectList append the profiles and the end word. A size that does not fit leaves
 * the list with its header alone.
 */
#include "templates/TemplateBINA_OBJC_CMBT.h"

#include "model/CreateFunctions.h"
#include "support/Format.h"
#include "support/Messages.h"

namespace {

using enum FieldClass;

// Every code's value is its id.
constexpr IdRow kCombatBehaviorRows[] = {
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

constexpr IdRow kMeleeOverrideRows[] = {
    {0, 0, "No"},
    {1, 1, "If Punched"},
    {2, 2, "Canceled"},
    {3, 3, "Short Range"},
    {4, 4, "Medium Range"},
    {5, 5, "Always Melee"},
};

constexpr IdRow kNoGunBehaviorRows[] = {
    {0, 0, "Melee"},
    {1, 1, "Retreat"},
    {2, 2, "Run To Alarm"},
};

// The rows take functions that return the maps, so the five range and retreat behaviors share the
// maps of one table.
constexpr auto CombatBehaviors = SharedValueMaps<kCombatBehaviorRows>;
constexpr auto MeleeOverride = SharedValueMaps<kMeleeOverrideRows>;
constexpr auto NoGunBehaviors = SharedValueMaps<kNoGunBehaviorRows>;

// The body of a profile after its 36-byte head: 180 bytes with the head in PC 1.0 and later,
// 156 in Windows alpha 6.
constexpr FieldRow kBodyRows[] = {
    {String, "profile name [", InAll(10), 64},
    {U32, "combat ID [", InRetail(11)},
    {U16, "combat ID (A6) [", InAlpha6(12)},
    {TypeCode32, "long range behavior [", InAll(13), 0, Export::Value, CombatBehaviors},
    {TypeCode32, "medium range behavior [", InAll(14), 0, Export::Value, CombatBehaviors},
    {TypeCode32, "short range behavior [", InAll(15), 0, Export::Value, CombatBehaviors},
    {TypeCode32, "medium retreat behavior [", InAll(16), 0, Export::Value, CombatBehaviors},
    {TypeCode32, "long retreat behavior [", InAll(17), 0, Export::Value, CombatBehaviors},
    {F32, "medium range threshold [", InAll(18)},
    {TypeCode32, "melee override behavior [", InAll(19), 0, Export::Value, MeleeOverride},
    {TypeCode32, "no gun behavior [", InAll(20), 0, Export::Value, NoGunBehaviors},
    {F32, "short range threshold [", InAll(21)},
    {F32, "pursuit distance [", InAll(22)},
    {U32, "panic hurt [", InRetail(23)},
    {U32, "panic gunfire [", InAll(24)},
    {U32, "panic melee [", InAll(25)},
    {U32, "panic sight [", InAll(26)},
    {U16, "padding (alpha 6) [", InAlpha6(27)},
    {F32, "alarm search distance [", InRetail(30)},
    {F32, "alarm enemy ignore distance [", InRetail(31)},
    {F32, "alarm enemy attack distance [", InRetail(32)},
    {U32, "alarm damage threshold [", InRetail(33)},
    {U32, "alarm fight timer [", InRetail(34)},
};

constexpr auto kRecord = ObjectRecord(kBodyRows);
// The count runs to the highest order, 34, and so includes the gaps: 28 and 29 are empty
// everywhere, and 11 or 12 is empty depending on the variant. With base 4, profile 1 therefore
// starts at 39 in each variant.
static_assert(OrdersRise(kRecord) && OrderCount(kRecord) == TemplateBINA_OBJC_CMBT::ordersPerObject);

// Both sizes include the 36-byte head but not the size word. They are written by hand and have to
// follow the rows: Windows alpha 6 lacks the panic hurt word and five alarm words and has a 2-byte
// ID instead of a 4-byte one, but adds 2 bytes of padding, so 180 - 24 - 2 + 2 = 156.
constexpr uint32_t kRetailProfileSize = 180;
constexpr uint32_t kAlpha6ProfileSize = 156;

} // namespace

TemplateBINA_OBJC_CMBT::TemplateBINA_OBJC_CMBT(std::string instanceName_, int formatVersion_)
    : TemplateBINA_OBJC("BINA/OBJC/CMBT", std::move(instanceName_), formatVersion_)
{
    certified = true;
    variableArrayOffset = 12;
}

TemplateBINA_OBJC_CMBT::~TemplateBINA_OBJC_CMBT() = default;

uint32_t TemplateBINA_OBJC_CMBT::ProfileSize(int formatVersion_)
{
    // Any version other than Windows alpha 6 gets the retail size.
    return formatVersion_ == kWinA6 ? kAlpha6ProfileSize : kRetailProfileSize;
}

void TemplateBINA_OBJC_CMBT::buildVariableWidthArray(uint32_t count, uint32_t lastSize, ByteView)
{
    const uint32_t expected = ProfileSize(formatVersion);
    // A size of 0 skips the test and still builds the profiles. Any other mismatch stops before
    // buildObjectList, so the list is not yet marked as built.
    if (lastSize != 0 && lastSize != expected) {
        ReportError(txt::format("CMBT: Incorrect object size ({} vs. {}) passed in for variable array.", lastSize,
                                expected));
        return;
    }
    buildObjectList(kRecord, count, ordersPerObject);
}

std::unique_ptr<Template> createTemplateBINA_OBJC_CMBT(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateBINA_OBJC_CMBT>(instanceName, formatVersion);
}
