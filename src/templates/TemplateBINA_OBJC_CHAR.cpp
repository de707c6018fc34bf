/*
 * Lays out a list of characters as equal records, one after another, and picks the record from the
 * format version and the size of the last object. The tables at the top name the codes and flag
 * bits and are reached from the rows of the body; the shared head is joined in front of the body
 * at compile time. The constructor makes the list header through its base class, and
 * buildVariableWidthArray later checks the size and hands the chosen record to buildObjectList,
 * which appends all objects and the end word.
 */
#include "templates/TemplateBINA_OBJC_CHAR.h"

#include "model/CreateFunctions.h"
#include "support/Format.h"
#include "support/Messages.h"

#include <string>

namespace {

using enum FieldClass;

// The id is the number of the bit and the value is its mask, 1 shifted left by the id, so a word
// of 0x401 holds bits 0 and 10, "player" and "boss".
constexpr IdRow kCharacterFlagRows[] = {
    {0, 0x1, "player"},
    {1, 0x2, "random variant"},
    {2, 0x4, "not initially spawned"},
    {3, 0x8, "non-combatant"},
    {4, 0x10, "can multiply spawn"},
    {5, 0x20, "spawned (runtime)"},
    {6, 0x40, "un-killable"},
    {7, 0x80, "infinite ammo"},
    {8, 0x100, "omniscient"},
    {9, 0x200, "has LSI"},
    {10, 0x400, "boss"},
    {11, 0x800, "upgrade on Hard"},
    {12, 0x1000, "no auto-drop"},
};

constexpr IdRow kJobTypeRows[] = {
    {0, 0, "None"}, {1, 1, "Idle"}, {2, 2, "Guard"}, {3, 3, "Patrol"}, {4, 4, "Team Battle"},
};

constexpr IdRow kTeamRows[] = {
    {0, 0, "Dizoro"},   {1, 1, "TCTF"},         {2, 2, "Syndicate"},   {3, 3, "Neutral"},
    {4, 4, "Security"}, {5, 5, "Rogue Dizoro"}, {6, 6, "Switzerland"}, {7, 7, "Syndicate Accessory"},
};

constexpr IdRow kAlertLevelRows[] = {
    {0, 0, "Lull"}, {1, 1, "Low"}, {2, 2, "Medium"}, {3, 3, "High"}, {4, 4, "Combat"},
};

constexpr IdRow kPursuitModeRows[] = {
    {0, 0, "None"}, {1, 1, "Forget"}, {2, 2, "GoTo"}, {3, 3, "Wait"},
    {4, 4, "Look"}, {5, 5, "Move"},   {6, 6, "Hunt"}, {7, 7, "Glance"},
};

// A table of its own, because the last pursuit field reads the same numbers differently: 1 is
// "Keep looking" here but "Forget" in the pursuit modes.
constexpr IdRow kPursuitLostRows[] = {
    {0, 0, "Return to job"},
    {1, 1, "Keep looking"},
    {2, 2, "Find alarm"},
};

// These name functions that return the maps, not the maps themselves. The rows below can therefore
// stay compile-time constants, and fields that use the same table, such as the four alert levels,
// share one set of maps.
constexpr auto CharacterFlags = SharedValueMaps<kCharacterFlagRows>;
constexpr auto JobTypes = SharedValueMaps<kJobTypeRows>;
constexpr auto Teams = SharedValueMaps<kTeamRows>;
constexpr auto AlertLevels = SharedValueMaps<kAlertLevelRows>;
constexpr auto PursuitModes = SharedValueMaps<kPursuitModeRows>;
constexpr auto PursuitLost = SharedValueMaps<kPursuitLostRows>;

// The body of an object, from byte 36 after its size word. The 544-byte record of PC 1.0 and
// later, and the 448-byte one of Windows alpha 6, which lacks the last three scripts.
constexpr FieldRow kBodyRows[] = {
    {FlagSet32, "character flags [", InAll(10), 0, Export::Value, CharacterFlags},
    {String, "character class [", InAll(11), 64},
    {String, "character name [", InAll(12), 32},
    {String, "weapon name [", InAll(13), 64},
    {String, "spawn script [", InAll(14), 32},
    {String, "death script [", InAll(15), 32},
    {String, "notice script [", InAll(16), 32},
    {String, "alarm script [", InAll(17), 32},
    {String, "hurt script [", InAll(18), 32},
    {String, "defeat script [", InRetail(19), 32},
    {String, "out of ammo script [", InRetail(20), 32},
    {String, "no path script [", InRetail(21), 32},
    {S32, "health delta [", InAll(22)},
    {TypeCode32, "job type [", InAll(23), 0, Export::Value, JobTypes},
    {U16, "patrol path ID [", InAll(24)},
    {U16, "combat ID [", InAll(25)},
    {U16, "melee ID [", InAll(26)},
    {U16, "neutral ID [", InAll(27)},
    {U16, "ballistic ammo (use) [", InAll(28)},
    {U16, "ballistic ammo (drop) [", InAll(29)},
    {U16, "energy cells (use) [", InAll(30)},
    {U16, "energy cells (drop) [", InAll(31)},
    {U16, "hypos (use) [", InAll(32)},
    {U16, "hypos (drop) [", InAll(33)},
    {U16, "shield (use) [", InAll(34)},
    {U16, "shield (drop) [", InAll(35)},
    {U16, "cloak (use) [", InAll(36)},
    {U16, "cloak (drop) [", InAll(37)},
    {U16, "unused item (use) [", InAll(38)},
    {U16, "unused item (drop) [", InAll(39)},
    {TypeCode32, "team [", InAll(40), 0, Export::Value, Teams},
    {U32, "clip percentage [", InAll(41)},
    {TypeCode32, "initial alert [", InAll(42), 0, Export::Value, AlertLevels},
    {TypeCode32, "minimum alert [", InAll(43), 0, Export::Value, AlertLevels},
    {TypeCode32, "job start alert [", InAll(44), 0, Export::Value, AlertLevels},
    {TypeCode32, "investigate alert [", InAll(45), 0, Export::Value, AlertLevels},
    {U32, "alarm groups [", InAll(46)},
    {TypeCode32, "pursuit (strong, unseen) [", InAll(47), 0, Export::Value, PursuitModes},
    {TypeCode32, "pursuit (weak, unseen) [", InAll(48), 0, Export::Value, PursuitModes},
    {TypeCode32, "pursuit (strong, seen) [", InAll(49), 0, Export::Value, PursuitModes},
    {TypeCode32, "pursuit (weak, seen) [", InAll(50), 0, Export::Value, PursuitModes},
    {TypeCode32, "pursuit (lost) [", InAll(51), 0, Export::Value, PursuitLost},
};

constexpr auto kRecord = ObjectRecord(kBodyRows);
// The stride between objects is a constant in the header, so it has to match the table: a row
// added past order 51 without raising ordersPerObject would run into the orders of the next
// object. With base 4, object 0 takes 4 to 55 and object 1 starts at 56.
static_assert(OrdersRise(kRecord) && OrderCount(kRecord) == TemplateBINA_OBJC_CHAR::ordersPerObject);

// The 480-byte record of Windows alpha 6 has the defeat script too.
constexpr auto kLongAlpha6Record = [] {
    auto rows = kRecord;
    FieldRow& defeat = rows[FieldNamed<FieldString>(kRecord, "defeat script [").index];
    // The order is copied from the PC 1.0 column, so the script keeps its place at 19, between the
    // hurt script and the health delta. Its 32 bytes make up the difference between the 448-byte
    // and the 480-byte record.
    defeat.orders = InAll(defeat.orders[kPC10]);
    return rows;
}();

} // namespace

TemplateBINA_OBJC_CHAR::TemplateBINA_OBJC_CHAR(std::string instanceName_, int formatVersion_)
    : TemplateBINA_OBJC("BINA/OBJC/CHAR", std::move(instanceName_), formatVersion_)
{
    certified = true;
    // The objects start right behind the list header, which is three words of 4 bytes.
    variableArrayOffset = 12;
}

TemplateBINA_OBJC_CHAR::~TemplateBINA_OBJC_CHAR() = default;

void TemplateBINA_OBJC_CHAR::buildVariableWidthArray(uint32_t count, uint32_t lastSize, ByteView)
{
    const bool alpha6 = formatVersion == kWinA6;
    // The size counts only together with the version: 480 selects the long record in Windows alpha
    // 6 and is refused elsewhere.
    const bool longAlpha6Record = alpha6 && lastSize == alpha6LongRecordSize;
    // A size of 0 passes and takes the default record of the variant. Otherwise the size must
    // match exactly, since a wrong record would shift the fields that follow the first difference.
    if (lastSize != 0 && !longAlpha6Record && lastSize != (alpha6 ? alpha6ShortRecordSize : retailRecordSize)) {
        const std::string expected = alpha6 ? txt::format("{} or {}", alpha6ShortRecordSize, alpha6LongRecordSize)
                                            : txt::format("{}", retailRecordSize);
        ReportError(txt::format("CHAR: Incorrect object size ({}) passed in for variable array. Expected {}.",
                                lastSize, expected));
        return;
    }
    // Both records have the same orders per object. The default one also serves the 448-byte
    // layout, because its three retail-only scripts are left out in Windows alpha 6 and their
    // orders stay empty.
    buildObjectList(longAlpha6Record ? kLongAlpha6Record : kRecord, count, ordersPerObject);
}

std::unique_ptr<Template> createTemplateBINA_OBJC_CHAR(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateBINA_OBJC_CHAR>(instanceName, formatVersion);
}
