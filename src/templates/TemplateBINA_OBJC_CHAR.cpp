#include "templates/TemplateBINA_OBJC_CHAR.h"

#include "support/Format.h"
#include "support/Messages.h"

#include <array>
#include <iterator>
#include <span>
#include <string>
#include <utility>

namespace {

using ValueTable = TemplateBINA_OBJC_CHAR::ValueTable;

ValueTable MakeValueTable(std::span<const IdRow> rows)
{
    return {MakeIdValueMap(rows), MakeIdNameMap(rows)};
}

constexpr IdRow characterFlagRows[] = {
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

constexpr IdRow jobTypeRows[] = {
    {0, 0, "None"}, {1, 1, "Idle"}, {2, 2, "Guard"}, {3, 3, "Patrol"}, {4, 4, "Team Battle"},
};

constexpr IdRow teamRows[] = {
    {0, 0, "Dizoro"},   {1, 1, "TCTF"},        {2, 2, "Syndicate"},   {3, 3, "Neutral"},
    {4, 4, "Security"}, {5, 5, "Rogue Dizoro"}, {6, 6, "Switzerland"}, {7, 7, "Syndicate Accessory"},
};

constexpr IdRow alertLevelRows[] = {
    {0, 0, "Lull"}, {1, 1, "Low"}, {2, 2, "Medium"}, {3, 3, "High"}, {4, 4, "Combat"},
};

constexpr IdRow pursuitModeRows[] = {
    {0, 0, "None"}, {1, 1, "Forget"}, {2, 2, "GoTo"}, {3, 3, "Wait"},
    {4, 4, "Look"}, {5, 5, "Move"},   {6, 6, "Hunt"}, {7, 7, "Glance"},
};

constexpr IdRow pursuitLostRows[] = {
    {0, 0, "Return to job"},
    {1, 1, "Keep looking"},
    {2, 2, "Find alarm"},
};

const ValueTable& CharacterFlags()
{
    static const ValueTable table = MakeValueTable(characterFlagRows);
    return table;
}

const ValueTable& JobTypes()
{
    static const ValueTable table = MakeValueTable(jobTypeRows);
    return table;
}

const ValueTable& Teams()
{
    static const ValueTable table = MakeValueTable(teamRows);
    return table;
}

const ValueTable& AlertLevels()
{
    static const ValueTable table = MakeValueTable(alertLevelRows);
    return table;
}

const ValueTable& PursuitModes()
{
    static const ValueTable table = MakeValueTable(pursuitModeRows);
    return table;
}

const ValueTable& PursuitLostBehaviours()
{
    static const ValueTable table = MakeValueTable(pursuitLostRows);
    return table;
}

// The class of a body field, which decides the array it lives in.
enum class Kind : uint8_t { Flags, Text, Signed, Code, Short, Word };

// The records a body field belongs to: all three, all but the 448-byte Windows alpha 6 record,
// or only the 544-byte record of the other variants.
enum class Presence : uint8_t { Everywhere, NotInShortAlpha6, NotInAlpha6 };

struct BodyRow {
    Kind kind;
    const char* name;
    uint32_t width = 0; // text bytes
    Presence presence = Presence::Everywhere;
    const ValueTable& (*table)() = nullptr;
};

// The body of an object, from byte 36 after its size word, in record order: row r has k = 10 + r.
constexpr BodyRow bodyRows[] = {
    {Kind::Flags, "character flags", 0, Presence::Everywhere, CharacterFlags},
    {Kind::Text, "character class", 64},
    {Kind::Text, "character name", 32},
    {Kind::Text, "weapon name", 64},
    {Kind::Text, "spawn script", 32},
    {Kind::Text, "death script", 32},
    {Kind::Text, "notice script", 32},
    {Kind::Text, "alarm script", 32},
    {Kind::Text, "hurt script", 32},
    {Kind::Text, "defeat script", 32, Presence::NotInShortAlpha6},
    {Kind::Text, "out of ammo script", 32, Presence::NotInAlpha6},
    {Kind::Text, "no path script", 32, Presence::NotInAlpha6},
    {Kind::Signed, "health delta"},
    {Kind::Code, "job type", 0, Presence::Everywhere, JobTypes},
    {Kind::Short, "patrol path ID"},
    {Kind::Short, "combat ID"},
    {Kind::Short, "melee ID"},
    {Kind::Short, "neutral ID"},
    {Kind::Short, "ballistic ammo (use)"},
    {Kind::Short, "ballistic ammo (drop)"},
    {Kind::Short, "energy cells (use)"},
    {Kind::Short, "energy cells (drop)"},
    {Kind::Short, "hypos (use)"},
    {Kind::Short, "hypos (drop)"},
    {Kind::Short, "shield (use)"},
    {Kind::Short, "shield (drop)"},
    {Kind::Short, "cloak (use)"},
    {Kind::Short, "cloak (drop)"},
    {Kind::Short, "unused item (use)"},
    {Kind::Short, "unused item (drop)"},
    {Kind::Code, "team", 0, Presence::Everywhere, Teams},
    {Kind::Word, "clip percentage"},
    {Kind::Code, "initial alert", 0, Presence::Everywhere, AlertLevels},
    {Kind::Code, "minimum alert", 0, Presence::Everywhere, AlertLevels},
    {Kind::Code, "job start alert", 0, Presence::Everywhere, AlertLevels},
    {Kind::Code, "investigate alert", 0, Presence::Everywhere, AlertLevels},
    {Kind::Word, "alarm groups"},
    {Kind::Code, "pursuit (strong, unseen)", 0, Presence::Everywhere, PursuitModes},
    {Kind::Code, "pursuit (weak, unseen)", 0, Presence::Everywhere, PursuitModes},
    {Kind::Code, "pursuit (strong, seen)", 0, Presence::Everywhere, PursuitModes},
    {Kind::Code, "pursuit (weak, seen)", 0, Presence::Everywhere, PursuitModes},
    {Kind::Code, "pursuit (lost)", 0, Presence::Everywhere, PursuitLostBehaviours},
};
constexpr size_t bodyRowCount = std::size(bodyRows);

constexpr size_t CountOf(Kind kind)
{
    size_t count = 0;
    for (const BodyRow& row : bodyRows)
        count += row.kind == kind ? 1 : 0;
    return count;
}

static_assert(CountOf(Kind::Flags) == 1 && CountOf(Kind::Signed) == 1);
static_assert(CountOf(Kind::Text) == TemplateBINA_OBJC_CHAR::textCount);
static_assert(CountOf(Kind::Code) == TemplateBINA_OBJC_CHAR::codeCount);
static_assert(CountOf(Kind::Short) == TemplateBINA_OBJC_CHAR::shortCount);
static_assert(CountOf(Kind::Word) == TemplateBINA_OBJC_CHAR::wordCount);
static_assert(TemplateBINA_OBJC_CHAR::ordersPerObject == 10 + static_cast<int32_t>(bodyRowCount));

// The heap bytes that the texts of one object may take.
constexpr uint64_t objectTextBytes = [] {
    uint64_t bytes = 0;
    for (const BodyRow& row : bodyRows)
        if (row.kind == Kind::Text)
            bytes += LoadBudget::AllocationBytes(uint64_t{row.width} + 1);
    return bytes;
}();

// Each row's index in the array of its class.
constexpr std::array<size_t, bodyRowCount> bodySlots = [] {
    std::array<size_t, bodyRowCount> slots{};
    for (size_t r = 0; r < bodyRowCount; ++r)
        for (size_t before = 0; before < r; ++before)
            slots[r] += bodyRows[before].kind == bodyRows[r].kind ? 1 : 0;
    return slots;
}();

FieldOrders BodyOrders(Presence presence, int32_t order, bool longAlpha6Record)
{
    const bool inAlpha6 = presence == Presence::Everywhere
                          || (presence == Presence::NotInShortAlpha6 && longAlpha6Record);
    return inAlpha6 ? FieldOrders{order, order, order, order, order} : ordersExceptAlpha6(order);
}

} // namespace

TemplateBINA_OBJC_CHAR::TemplateBINA_OBJC_CHAR(std::string instanceName_, int formatVersion_)
    : TemplateBINA_OBJC("BINA/OBJC/CHAR", std::move(instanceName_), formatVersion_),
      characterFlags(CharacterFlags()),
      jobTypes(JobTypes()),
      teams(Teams()),
      alertLevels(AlertLevels()),
      pursuitModes(PursuitModes()),
      pursuitLostBehaviours(PursuitLostBehaviours())
{
    certified = true;
    variableArrayOffset = 12;
}

TemplateBINA_OBJC_CHAR::~TemplateBINA_OBJC_CHAR() = default;

void TemplateBINA_OBJC_CHAR::reserveBodies(uint32_t count)
{
    bodies.characterFlags.reserve(count);
    for (std::vector<FieldString>& fields : bodies.texts)
        fields.reserve(count);
    bodies.healthDelta.reserve(count);
    for (std::vector<FieldTypeCode32>& fields : bodies.codes)
        fields.reserve(count);
    for (std::vector<FieldU16>& fields : bodies.idsAndItems)
        fields.reserve(count);
    for (std::vector<FieldU32>& fields : bodies.words)
        fields.reserve(count);
}

void TemplateBINA_OBJC_CHAR::buildVariableWidthArray(uint32_t count, uint32_t lastSize, ByteView)
{
    const bool alpha6 = formatVersion == 0;
    const bool longAlpha6Record = alpha6 && lastSize == alpha6LongRecordSize;
    if (lastSize != 0 && !longAlpha6Record && lastSize != (alpha6 ? alpha6ShortRecordSize : retailRecordSize)) {
        const std::string expected = alpha6 ? txt::format("{} or {}", alpha6ShortRecordSize, alpha6LongRecordSize)
                                            : txt::format("{}", retailRecordSize);
        ReportError(txt::format("CHAR: Incorrect object size ({}) passed in for variable array. Expected {}.",
                                lastSize, expected));
        return;
    }

    // The fields must not move once auxFields points at them: every array gets its final
    // capacity first, and a list is built only once.
    const int32_t base = objectListBase();
    if (!roomFor(uint64_t{count} * ordersPerObject + 1, count * objectTextBytes) || !reserveObjectHeads(count))
        return;
    reserveBodies(count);
    auxFields.reserve(auxFields.size() + uint64_t{count} * ordersPerObject + 1);

    for (uint32_t i = 0; i < count; ++i) {
        const int32_t first = base + ordersPerObject * static_cast<int32_t>(i);
        addObjectHead(first);
        for (size_t r = 0; r < bodyRowCount; ++r) {
            const BodyRow& row = bodyRows[r];
            const size_t slot = bodySlots[r];
            std::string name = ObjectFieldName(row.name, i);
            const FieldOrders orders =
                BodyOrders(row.presence, first + objectHeadOrders + static_cast<int32_t>(r), longAlpha6Record);
            const IdValueMap* values = row.table ? &row.table().values : nullptr;
            const IdNameMap* names = row.table ? &row.table().names : nullptr;
            Field* field = nullptr;
            switch (row.kind) {
            case Kind::Flags:
                field = &bodies.characterFlags.emplace_back(std::move(name), orders, true, true, 0u, 0u, values, names);
                break;
            case Kind::Text:
                field = &bodies.texts[slot].emplace_back(std::move(name), orders, true, true, std::string(),
                                                         std::string(), row.width);
                break;
            case Kind::Signed:
                field = &bodies.healthDelta.emplace_back(std::move(name), orders, true, true, 0, 0);
                break;
            case Kind::Code:
                field = &bodies.codes[slot].emplace_back(std::move(name), orders, true, true, 0u, 0u, values, names);
                break;
            case Kind::Short:
                field = &bodies.idsAndItems[slot].emplace_back(std::move(name), orders, true, true, uint16_t{0},
                                                          uint16_t{0});
                break;
            case Kind::Word:
                field = &bodies.words[slot].emplace_back(std::move(name), orders, true, true, 0u, 0u);
                break;
            }
            auxFields.push_back(field);
        }
    }
    addObjectListEnd(base + ordersPerObject * static_cast<int32_t>(count));
}

std::unique_ptr<Template> createTemplateBINA_OBJC_CHAR(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateBINA_OBJC_CHAR>(instanceName, formatVersion);
}
