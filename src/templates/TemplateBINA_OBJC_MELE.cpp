#include "templates/TemplateBINA_OBJC_MELE.h"

#include "support/Format.h"
#include "support/Messages.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <tuple>
#include <utility>

namespace {

// ---- Value tables ----

constexpr IdRow techniqueFlagRows[] = {
    {0, 0x1, "interruptible"},
    {1, 0x2, "generous direction"},
    {2, 0x4, "fearless"},
};

// The move types come in five categories, each a run of ids; the code of a move is its
// category in the top four bits and its place within the category below them.
constexpr const char* attackMoveNames[] = {
    "Attack: P", "Attack: P P", "Attack: P P P", "Attack: P P P P", "Attack: PF", "Attack: PL", "Attack: PR",
    "Attack: PB", "Attack: PD", "Attack: PF PF", "Attack: PF PF PF", "Attack: PL PL", "Attack: PL PL PL",
    "Attack: PR PR", "Attack: PR PR PR", "Attack: PB PB", "Attack: PB PB PB", "Attack: PD PD", "Attack: PD PD PD",
    "Attack: K", "Attack: K K", "Attack: K K K", "Attack: K K KF", "Attack: KF", "Attack: KL", "Attack: KR",
    "Attack: KB", "Attack: KD", "Attack: KF KF", "Attack: KF KF KF", "Attack: KL KL", "Attack: KL KL KL",
    "Attack: KR KR", "Attack: KR KR KR", "Attack: KB KB", "Attack: KB KB KB", "Attack: KD KD", "Attack: KD KD KD",
    "Attack: P P K", "Attack: P K K", "Attack: P K P", "Attack: K P K", "Attack: K P P", "Attack: K K P",
    "Attack: P K", "Attack: K P", "Attack: P P K K", "Attack: P P K K K", "Attack: P P K K K K", "Attack: HP",
    "Attack: HPF", "Attack: HK", "Attack: HKF", "Attack: CS-P", "Attack: CS-K", "Attack: C-P", "Attack: C-P (2)",
    "Attack: C-PF", "Attack: C-K", "Attack: C-K (2)", "Attack: C-KF", "Attack: GETUP-KF", "Attack: GETUP-KB",
    "Attack: R-P", "Attack: R-K", "Attack: RB-P", "Attack: RB-K", "Attack: RL-P", "Attack: RL-K", "Attack: RR-P",
    "Attack: RR-K", "Attack: R-SLIDE", "Attack: J-P", "Attack: J-K", "Attack: JF-P", "Attack: JF-PB",
    "Attack: JF-K", "Attack: JF-KB", "Attack: JB-P", "Attack: JB-K", "Attack: JL-P", "Attack: JL-K",
    "Attack: JR-P", "Attack: JR-K",
};

constexpr const char* positionMoveNames[] = {
    "Position: Run Forward", "Position: Run Left", "Position: Run Right", "Position: Run Back",
    "Position: Jump Up", "Position: Jump Forward", "Position: Jump Left", "Position: Jump Right",
    "Position: Jump Back", "Position: Start to Crouch", "Position: Crouch", "Position: Stand",
    "Position: Close Forward", "Position: Close Left", "Position: Close Right", "Position: Close Back",
    "Position: RunJump Forward", "Position: RunJump Left", "Position: RunJump Right", "Position: RunJump Back",
};

constexpr const char* maneuverMoveNames[] = {
    "Maneuver: Advance", "Maneuver: Retreat", "Maneuver: Circle Left", "Maneuver: Circle Right", "Maneuver: Pause",
    "Maneuver: Crouch", "Maneuver: Jump", "Maneuver: Taunt", "Maneuver: Random Stop", "Maneuver: Get-up Forward",
    "Maneuver: Get-up Back", "Maneuver: Get-up Roll Left", "Maneuver: Get-up Roll Right",
    "Maneuver: Barabbas Wave",
};

constexpr const char* evadeMoveNames[] = {
    "Evade: Jump Forwards", "Evade: Jump Forwards (2)", "Evade: Jump Backwards", "Evade: Jump Backwards (2)",
    "Evade: Jump Left", "Evade: Jump Left (2)", "Evade: Jump Right", "Evade: Jump Right (2)",
    "Evade: RunJump Forwards", "Evade: RunJump Forwards (2)", "Evade: RunJump Backwards",
    "Evade: RunJump Backwards (2)", "Evade: RunJump Left", "Evade: RunJump Left (2)", "Evade: RunJump Right",
    "Evade: RunJump Right (2)", "Evade: Roll Forwards", "Evade: Roll Backwards", "Evade: Roll Left",
    "Evade: Roll Right", "Evade: Slide Forwards", "Evade: Slide Backwards", "Evade: Slide Left",
    "Evade: Slide Right",
};

constexpr const char* throwMoveNames[] = {
    "Throw: P Front", "Throw: K Front", "Throw: P Behind", "Throw: K Behind", "Throw: RP Front", "Throw: RK Front",
    "Throw: RP Behind", "Throw: RK Behind", "Throw: P Front Disarm", "Throw: K Front Disarm",
    "Throw: P Behind Disarm", "Throw: K Behind Disarm", "Throw: RP Front Disarm", "Throw: RK Front Disarm",
    "Throw: RP Behind Disarm", "Throw: RK Behind Disarm", "Throw: P Front RifDisarm", "Throw: K Front RifDisarm",
    "Throw: P Behind RifDisarm", "Throw: K Behind RifDisarm", "Throw: RP Front RifDisarm",
    "Throw: RK Front RifDisarm", "Throw: RP Behind RifDisarm", "Throw: RK Behind RifDisarm", "Throw: Tackle",
};

constexpr std::span<const char* const> moveCategories[] = {
    attackMoveNames, positionMoveNames, maneuverMoveNames, evadeMoveNames, throwMoveNames,
};

constexpr size_t moveTypeCount = 167;

constexpr std::array<IdRow, moveTypeCount> MoveTypeRows()
{
    std::array<IdRow, moveTypeCount> rows{};
    size_t id = 0;
    for (uint32_t category = 0; category < std::size(moveCategories); ++category)
        for (uint32_t n = 0; n < moveCategories[category].size(); ++n, ++id)
            rows[id] = {static_cast<int32_t>(id), (category << 28) + n, moveCategories[category][n]};
    return rows;
}

constexpr std::array<IdRow, moveTypeCount> moveTypeRows = MoveTypeRows();
static_assert(std::size(attackMoveNames) + std::size(positionMoveNames) + std::size(maneuverMoveNames)
                  + std::size(evadeMoveNames) + std::size(throwMoveNames)
              == moveTypeCount);

const IdValueMap& TechniqueFlagValues()
{
    static const IdValueMap values = MakeIdValueMap(techniqueFlagRows);
    return values;
}

const IdNameMap& TechniqueFlagNames()
{
    static const IdNameMap names = MakeIdNameMap(techniqueFlagRows);
    return names;
}

const IdValueMap& MoveTypeValues()
{
    static const IdValueMap values = MakeIdValueMap(moveTypeRows);
    return values;
}

const IdNameMap& MoveTypeNames()
{
    static const IdNameMap names = MakeIdNameMap(moveTypeRows);
    return names;
}

// ---- Records ----

enum class Presence : uint8_t { All, ExceptAlpha6, Alpha6Only };
enum class Kind : uint8_t { U16, U32, F32, Text64, TechniqueFlags, MoveType };

// One field of a record: its position k in the record (its order is the record's first order
// plus k), its class, the variants that have it and its name without the record numbers.
struct RecordRow {
    int32_t k;
    Kind kind;
    Presence presence;
    const char* name;
};

constexpr RecordRow profileRows[] = {
    {10, Kind::U32, Presence::All, "melee ID"},
    {11, Kind::Text64, Presence::All, "profile name"},
    {12, Kind::Text64, Presence::All, "character class name"},
    {13, Kind::U32, Presence::All, "notice chance"},
    {14, Kind::U32, Presence::All, "dodge base chance"},
    {15, Kind::U32, Presence::All, "dodge additional chance"},
    {16, Kind::U32, Presence::All, "dodge additional threshold"},
    {17, Kind::U32, Presence::ExceptAlpha6, "1v1 block chance"},
    {18, Kind::U32, Presence::ExceptAlpha6, "group block chance"},
    {18, Kind::U32, Presence::Alpha6Only, "group chance (alpha)"},
    {19, Kind::F32, Presence::All, "weight: can't be blocked"},
    {20, Kind::F32, Presence::All, "weight: must change stance"},
    {21, Kind::F32, Presence::All, "weight: unblockable"},
    {22, Kind::F32, Presence::All, "weight: causes stagger"},
    {23, Kind::F32, Presence::All, "weight: causes block-stun"},
    {24, Kind::F32, Presence::All, "weight: can be totally blocked"},
    {25, Kind::F32, Presence::All, "throw-into-danger weight"},
    {26, Kind::U16, Presence::All, "min dazed frames"},
    {27, Kind::U16, Presence::All, "max dazed frames"},
    {28, Kind::U32, Presence::All, "num. attack techniques"},
    {29, Kind::U32, Presence::All, "num. evade techniques"},
    {30, Kind::U32, Presence::ExceptAlpha6, "num. maneuver techniques"},
    {31, Kind::U32, Presence::All, "num. moves"},
};

constexpr RecordRow techniqueRows[] = {
    {0, Kind::Text64, Presence::All, "technique name"},
    {1, Kind::TechniqueFlags, Presence::All, "technique flags"},
    {2, Kind::U32, Presence::All, "technique weight"},
    {3, Kind::U32, Presence::All, "technique importance"},
    {4, Kind::U32, Presence::ExceptAlpha6, "repeat delay"},
    {5, Kind::U32, Presence::All, "num. moves in technique"},
    {6, Kind::U32, Presence::All, "first move index"},
};

constexpr RecordRow moveRows[] = {
    {0, Kind::MoveType, Presence::All, "move"},
    {1, Kind::F32, Presence::All, "move param 1"},
    {2, Kind::F32, Presence::All, "move param 2"},
    {3, Kind::F32, Presence::All, "move param 3"},
};

// The texts of a record.
constexpr uint64_t TextCount(std::span<const RecordRow> rows)
{
    uint64_t count = 0;
    for (const RecordRow& row : rows)
        count += row.kind == Kind::Text64 ? 1 : 0;
    return count;
}
constexpr uint32_t textLength = 64;

// Orders a record takes: one per position k.
constexpr int32_t OrdersOf(std::span<const RecordRow> rows)
{
    return rows.back().k + 1;
}
constexpr int32_t profileOrders = OrdersOf(profileRows);
constexpr int32_t techniqueOrders = OrdersOf(techniqueRows);
constexpr int32_t moveOrders = OrdersOf(moveRows);
static_assert(profileOrders == 32 && techniqueOrders == 7 && moveOrders == 4);

constexpr bool IsPresent(Presence presence, bool alpha6)
{
    return presence == Presence::All || (presence == Presence::Alpha6Only) == alpha6;
}

FieldOrders OrdersFor(Presence presence, int32_t n)
{
    switch (presence) {
    case Presence::ExceptAlpha6: return ordersExceptAlpha6(n);
    case Presence::Alpha6Only: return ordersAlpha6Only(n);
    case Presence::All: break;
    }
    return {n, n, n, n, n};
}

// The byte sizes below only serve the pre-scan, which has to find the counts before any field
// exists; the fields themselves are placed by the layout pass.
constexpr uint64_t Width(Kind kind)
{
    switch (kind) {
    case Kind::U16: return 2;
    case Kind::Text64: return 64;
    default: return 4;
    }
}

// Bytes of the rows before position k that the variant has.
constexpr uint64_t BytesBefore(std::span<const RecordRow> rows, bool alpha6, int32_t k)
{
    uint64_t bytes = 0;
    for (const RecordRow& row : rows)
        if (row.k < k && IsPresent(row.presence, alpha6))
            bytes += Width(row.kind);
    return bytes;
}

// The size word and the 36-byte head that every object shares come before the profile rows.
constexpr uint64_t sizeWordBytes = 4;
constexpr uint64_t objectHeadBytes = 36;

// Distance of the count at position k from the profile's size word.
constexpr uint64_t CountDistance(bool alpha6, int32_t k)
{
    return sizeWordBytes + objectHeadBytes + BytesBefore(profileRows, alpha6, k);
}

struct CountDistances {
    uint64_t attack, evade, maneuver, moves; // maneuver 0: the variant has no such count
};
constexpr CountDistances retailCounts = {CountDistance(false, 28), CountDistance(false, 29),
                                         CountDistance(false, 30), CountDistance(false, 31)};
constexpr CountDistances alpha6Counts = {CountDistance(true, 28), CountDistance(true, 29), 0,
                                         CountDistance(true, 31)};
static_assert(retailCounts.attack == 228 && retailCounts.evade == 232 && retailCounts.maneuver == 236
              && retailCounts.moves == 240);
static_assert(alpha6Counts.attack == 224 && alpha6Counts.evade == 228 && alpha6Counts.moves == 232);

// Bytes after the size word that a profile of t techniques and m moves takes.
constexpr uint64_t ProfileBytes(bool alpha6, uint64_t techniques, uint64_t moves)
{
    return objectHeadBytes + BytesBefore(profileRows, alpha6, profileOrders)
           + techniques * BytesBefore(techniqueRows, alpha6, techniqueOrders)
           + moves * BytesBefore(moveRows, alpha6, moveOrders);
}
static_assert(ProfileBytes(false, 3, 5) == 584 && ProfileBytes(true, 1, 1) == 232 + 84 + 16);

// ---- Columns ----

template <typename F, typename... Extra>
class Column final : public TemplateBINA_OBJC_MELE::FieldColumn {
public:
    explicit Column(Extra... extra) : extra_(std::move(extra)...) {}

    void reserve(uint64_t count) override
    {
        // Growing a column that holds fields would move them.
        if (fields_.empty())
            fields_.reserve(static_cast<size_t>(count));
    }

    Field* add(FieldName name, const FieldOrders& orders) override
    {
        if (fields_.size() == fields_.capacity())
            return nullptr;
        return std::apply(
            [&](const Extra&... extra) -> Field* {
                return &fields_.emplace_back(std::move(name), orders, true, true, extra...);
            },
            extra_);
    }

private:
    std::vector<F> fields_;
    std::tuple<Extra...> extra_;
};

using ColumnPointer = std::unique_ptr<TemplateBINA_OBJC_MELE::FieldColumn>;

ColumnPointer MakeColumn(Kind kind, const TemplateBINA_OBJC_MELE& t)
{
    switch (kind) {
    case Kind::U16: return std::make_unique<Column<FieldU16, uint16_t, uint16_t>>(uint16_t{0}, uint16_t{0});
    case Kind::U32: return std::make_unique<Column<FieldU32, uint32_t, uint32_t>>(0u, 0u);
    case Kind::F32: return std::make_unique<Column<FieldF32, float, float>>(0.0f, 0.0f);
    case Kind::Text64:
        return std::make_unique<Column<FieldString, std::string, std::string, uint32_t>>("", "", textLength);
    case Kind::TechniqueFlags:
        return std::make_unique<Column<FieldFlagSet32, uint32_t, uint32_t, const IdValueMap*, const IdNameMap*>>(
            0u, 0u, &t.techniqueFlagValues, &t.techniqueFlagNames);
    case Kind::MoveType:
        return std::make_unique<Column<FieldTypeCode32, uint32_t, uint32_t, const IdValueMap*, const IdNameMap*>>(
            0u, 0u, &t.moveTypeValues, &t.moveTypeNames);
    }
    return nullptr;
}

std::vector<ColumnPointer> MakeColumns(std::span<const RecordRow> rows, const TemplateBINA_OBJC_MELE& t)
{
    std::vector<ColumnPointer> columns;
    columns.reserve(rows.size());
    for (const RecordRow& row : rows)
        columns.push_back(MakeColumn(row.kind, t));
    return columns;
}

// Adds one record's fields from the order first on, each named by nameOf from its row's name.
template <typename NameOf>
bool AddRecord(std::span<const RecordRow> rows, std::vector<ColumnPointer>& columns, int32_t first,
               const NameOf& nameOf, std::vector<Field*>& auxFields)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        Field* field = columns[r]->add(nameOf(rows[r].name), OrdersFor(rows[r].presence, first + rows[r].k));
        if (!field)
            return false;
        auxFields.push_back(field);
    }
    return true;
}

} // namespace

TemplateBINA_OBJC_MELE::TemplateBINA_OBJC_MELE(std::string instanceName_, int formatVersion_)
    : TemplateBINA_OBJC("BINA/OBJC/MELE", std::move(instanceName_), formatVersion_),
      techniqueFlagValues(TechniqueFlagValues()),
      techniqueFlagNames(TechniqueFlagNames()),
      moveTypeValues(MoveTypeValues()),
      moveTypeNames(MoveTypeNames()),
      profileColumns_(MakeColumns(profileRows, *this)),
      techniqueColumns_(MakeColumns(techniqueRows, *this)),
      moveColumns_(MakeColumns(moveRows, *this))
{
    variableArrayOffset = 12;
}

TemplateBINA_OBJC_MELE::~TemplateBINA_OBJC_MELE() = default;

bool TemplateBINA_OBJC_MELE::readProfileCounts(ByteView pool, uint64_t sizeWordPosition, uint32_t size,
                                               uint64_t& techniques, uint64_t& moves) const
{
    const bool alpha6 = formatVersion == 0;
    const CountDistances& at = alpha6 ? alpha6Counts : retailCounts;
    auto count = [&](uint64_t distance) -> uint64_t {
        uint32_t value = 0;
        if (distance == 0 || !ReadNum(value, pool, sizeWordPosition + distance))
            return 0;
        return value;
    };
    techniques = count(at.attack) + count(at.evade) + count(at.maneuver);
    moves = count(at.moves);
    // Records that need more bytes than the profile holds would be read from the objects
    // after it, or from beyond the list.
    return ProfileBytes(alpha6, techniques, moves) <= size;
}

void TemplateBINA_OBJC_MELE::buildVariableWidthArray(uint32_t count, uint32_t, ByteView pool)
{
    // Without data each profile has one technique and one move; with data, only the profiles
    // whose sizes the object walk found can be located.
    const bool sample = pool.empty();
    size_t profiles = std::min<size_t>(count, objectCountLimit);
    if (!sample)
        profiles = std::min(profiles, variableArraySizes.size());

    std::vector<uint64_t> techniques(profiles, 1);
    std::vector<uint64_t> moves(profiles, 1);
    uint64_t totalTechniques = 0;
    uint64_t totalMoves = 0;
    bool fitted = true;
    uint64_t sizeWord = getAuxDataOffset() + variableArrayOffset;
    for (size_t i = 0; i < profiles; ++i) {
        if (!sample) {
            const uint32_t size = variableArraySizes[i];
            fitted = readProfileCounts(pool, sizeWord, size, techniques[i], moves[i]) && fitted;
            sizeWord += sizeWordBytes + size;
        }
        totalTechniques += techniques[i];
        totalMoves += moves[i];
    }
    if (!fitted || totalTechniques > techniqueLimit || totalMoves > moveLimit) {
        ReportWarning(txt::format("MELE instance {} reports implausible technique or move counts ({} and {}); the "
                                  "data format may be unsupported. Populating this template's fields will be "
                                  "skipped.",
                                  Quote(instanceName), totalTechniques, totalMoves));
        return;
    }

    // From here on every count is within the limits, so the orders fit in 32 bits.
    const uint64_t fields = profiles * (objectHeadOrders + std::size(profileRows))
                            + totalTechniques * std::size(techniqueRows) + totalMoves * std::size(moveRows) + 1;
    const uint64_t texts = profiles * TextCount(profileRows) + totalTechniques * TextCount(techniqueRows)
                           + totalMoves * TextCount(moveRows);
    if (!roomFor(fields, texts * LoadBudget::AllocationBytes(textLength + 1)))
        return;
    if (!reserveObjectHeads(static_cast<uint32_t>(profiles)))
        return;
    for (ColumnPointer& column : profileColumns_)
        column->reserve(profiles);
    for (ColumnPointer& column : techniqueColumns_)
        column->reserve(totalTechniques);
    for (ColumnPointer& column : moveColumns_)
        column->reserve(totalMoves);

    int32_t start = objectListBase();
    for (size_t i = 0; i < profiles; ++i) {
        if (!addProfile(static_cast<uint32_t>(i), start, techniques[i], moves[i]))
            return;
        start += profileOrders + techniqueOrders * static_cast<int32_t>(techniques[i])
                 + moveOrders * static_cast<int32_t>(moves[i]);
    }
    addObjectListEnd(start);
}

bool TemplateBINA_OBJC_MELE::addProfile(uint32_t i, int32_t start, uint64_t techniques, uint64_t moves)
{
    const auto profileName = [i](std::string_view name) { return ObjectFieldName(name, i); };
    if (!addObjectHead(start) || !AddRecord(profileRows, profileColumns_, start, profileName, auxFields))
        return false;
    // Techniques and moves add their own number after the profile's: "move [i][j]".
    const auto itemName = [i](uint64_t j) {
        return [i, j](std::string_view name) { return ObjectFieldName(name, i) + txt::format("[{}]", j); };
    };
    const int32_t firstTechnique = start + profileOrders;
    for (uint64_t j = 0; j < techniques; ++j)
        if (!AddRecord(techniqueRows, techniqueColumns_, firstTechnique + techniqueOrders * static_cast<int32_t>(j),
                       itemName(j), auxFields))
            return false;
    const int32_t firstMove = firstTechnique + techniqueOrders * static_cast<int32_t>(techniques);
    for (uint64_t m = 0; m < moves; ++m)
        if (!AddRecord(moveRows, moveColumns_, firstMove + moveOrders * static_cast<int32_t>(m), itemName(m),
                       auxFields))
            return false;
    return true;
}

std::unique_ptr<Template> createTemplateBINA_OBJC_MELE(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateBINA_OBJC_MELE>(instanceName, formatVersion);
}
