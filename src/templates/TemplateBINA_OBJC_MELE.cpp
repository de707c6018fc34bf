/*
 * Lays out a list of melee profiles whose lengths differ, because each one carries its own number
 * of techniques and moves behind a fixed part. The row tables are the single source for both the
 * fields and the byte distances, which are worked out at compile time. At run time
 * buildVariableWidthArray first walks the raw data from size word to size word to collect the
 * counts, then checks the totals, and only then turns the profiles into parts for one
 * buildObjectList call. The walk relies on the object sizes in variableArraySizes, so these have
 * to be filled before it runs.
 */
#include "templates/TemplateBINA_OBJC_MELE.h"

#include "model/CreateFunctions.h"
#include "support/Format.h"
#include "support/Messages.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace {

using enum FieldClass;

// ---- Value tables ----

constexpr IdRow kTechniqueFlagRows[] = {
    {0, 0x1, "interruptible"},
    {1, 0x2, "generous direction"},
    {2, 0x4, "fearless"},
};

// The move types come in five categories, each a run of ids; the code of a move is its
// category in the top four bits and its place within the category below them.
constexpr const char* kAttackMoveNames[] = {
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

// The place of a name in its list is the low part of its code, here and in the other four lists. A
// name inserted in the middle changes the codes after it in that list and the ids of all later
// moves.
constexpr const char* kPositionMoveNames[] = {
    "Position: Run Forward", "Position: Run Left", "Position: Run Right", "Position: Run Back",
    "Position: Jump Up", "Position: Jump Forward", "Position: Jump Left", "Position: Jump Right",
    "Position: Jump Back", "Position: Start to Crouch", "Position: Crouch", "Position: Stand",
    "Position: Close Forward", "Position: Close Left", "Position: Close Right", "Position: Close Back",
    "Position: RunJump Forward", "Position: RunJump Left", "Position: RunJump Right", "Position: RunJump Back",
};

constexpr const char* kManeuverMoveNames[] = {
    "Maneuver: Advance", "Maneuver: Retreat", "Maneuver: Circle Left", "Maneuver: Circle Right", "Maneuver: Pause",
    "Maneuver: Crouch", "Maneuver: Jump", "Maneuver: Taunt", "Maneuver: Random Stop", "Maneuver: Get-up Forward",
    "Maneuver: Get-up Back", "Maneuver: Get-up Roll Left", "Maneuver: Get-up Roll Right",
    "Maneuver: Barabbas Wave",
};

constexpr const char* kEvadeMoveNames[] = {
    "Evade: Jump Forwards", "Evade: Jump Forwards (2)", "Evade: Jump Backwards", "Evade: Jump Backwards (2)",
    "Evade: Jump Left", "Evade: Jump Left (2)", "Evade: Jump Right", "Evade: Jump Right (2)",
    "Evade: RunJump Forwards", "Evade: RunJump Forwards (2)", "Evade: RunJump Backwards",
    "Evade: RunJump Backwards (2)", "Evade: RunJump Left", "Evade: RunJump Left (2)", "Evade: RunJump Right",
    "Evade: RunJump Right (2)", "Evade: Roll Forwards", "Evade: Roll Backwards", "Evade: Roll Left",
    "Evade: Roll Right", "Evade: Slide Forwards", "Evade: Slide Backwards", "Evade: Slide Left",
    "Evade: Slide Right",
};

constexpr const char* kThrowMoveNames[] = {
    "Throw: P Front", "Throw: K Front", "Throw: P Behind", "Throw: K Behind", "Throw: RP Front", "Throw: RK Front",
    "Throw: RP Behind", "Throw: RK Behind", "Throw: P Front Disarm", "Throw: K Front Disarm",
    "Throw: P Behind Disarm", "Throw: K Behind Disarm", "Throw: RP Front Disarm", "Throw: RK Front Disarm",
    "Throw: RP Behind Disarm", "Throw: RK Behind Disarm", "Throw: P Front RifDisarm", "Throw: K Front RifDisarm",
    "Throw: P Behind RifDisarm", "Throw: K Behind RifDisarm", "Throw: RP Front RifDisarm",
    "Throw: RK Front RifDisarm", "Throw: RP Behind RifDisarm", "Throw: RK Behind RifDisarm", "Throw: Tackle",
};

// The position in this list becomes the top four bits of the code, from 0 for attacks to 4 for
// throws, so the lists can't be reordered.
constexpr std::span<const char* const> kMoveCategories[] = {
    kAttackMoveNames, kPositionMoveNames, kManeuverMoveNames, kEvadeMoveNames, kThrowMoveNames,
};

constexpr size_t kMoveTypeCount = 167;

constexpr std::array<IdRow, kMoveTypeCount> MoveTypeRows()
{
    std::array<IdRow, kMoveTypeCount> rows{};
    size_t id = 0;
    // The id runs on across the categories while n starts again at 0 in each. The 84 attacks take
    // ids 0 to 83, so "Position: Run Forward" gets id 84 and code 0x10000000, and the last row,
    // "Throw: Tackle", gets id 166 and code 0x40000018.
    for (uint32_t category = 0; category < std::size(kMoveCategories); ++category)
        for (uint32_t n = 0; n < kMoveCategories[category].size(); ++n, ++id)
            rows[id] = {static_cast<int32_t>(id), (category << 28) + n, kMoveCategories[category][n]};
    return rows;
}

constexpr std::array<IdRow, kMoveTypeCount> kMoveTypeRows = MoveTypeRows();
// Too few names would otherwise go unnoticed and leave empty rows at the end of the table, each
// with id 0, code 0 and no name.
static_assert(std::size(kAttackMoveNames) + std::size(kPositionMoveNames) + std::size(kManeuverMoveNames)
                  + std::size(kEvadeMoveNames) + std::size(kThrowMoveNames)
              == kMoveTypeCount);

constexpr auto TechniqueFlags = SharedValueMaps<kTechniqueFlagRows>;
constexpr auto MoveTypes = SharedValueMaps<kMoveTypeRows>;

// ---- Records ----

// The fixed part of a profile after its 36-byte head: 240 bytes with the head in PC 1.0 and
// later, 232 in Windows alpha 6.
constexpr FieldRow kFixedRows[] = {
    {U32, "melee ID [", InAll(10)},
    {String, "profile name [", InAll(11), 64},
    {String, "character class name [", InAll(12), 64},
    {U32, "notice chance [", InAll(13)},
    {U32, "dodge base chance [", InAll(14)},
    {U32, "dodge additional chance [", InAll(15)},
    {U32, "dodge additional threshold [", InAll(16)},
    {U32, "1v1 block chance [", InRetail(17)},
    {U32, "group block chance [", InRetail(18)},
    {U32, "group chance (alpha) [", InAlpha6(18)},
    {F32, "weight: can't be blocked [", InAll(19)},
    {F32, "weight: must change stance [", InAll(20)},
    {F32, "weight: unblockable [", InAll(21)},
    {F32, "weight: causes stagger [", InAll(22)},
    {F32, "weight: causes block-stun [", InAll(23)},
    {F32, "weight: can be totally blocked [", InAll(24)},
    {F32, "throw-into-danger weight [", InAll(25)},
    {U16, "min dazed frames [", InAll(26)},
    {U16, "max dazed frames [", InAll(27)},
    {U32, "num. attack techniques [", InAll(28)},
    {U32, "num. evade techniques [", InAll(29)},
    {U32, "num. maneuver techniques [", InRetail(30)},
    {U32, "num. moves [", InAll(31)},
};
// The head brings the size word at order 0 and orders 1 to 9. Order 18 belongs to two rows, the
// group block chance in retail and the alpha group chance in Windows alpha 6, which never exist in
// the same variant.
constexpr auto kProfileRecord = ObjectRecord(kFixedRows);

// Technique j of profile i, "technique name [i][j]": 88 bytes, 84 in Windows alpha 6.
constexpr FieldRow kTechniqueRows[] = {
    {String, "technique name [", InAll(0), 64},
    {FlagSet32, "technique flags [", InAll(1), 0, Export::Value, TechniqueFlags},
    {U32, "technique weight [", InAll(2)},
    {U32, "technique importance [", InAll(3)},
    {U32, "repeat delay [", InRetail(4)},
    {U32, "num. moves in technique [", InAll(5)},
    {U32, "first move index [", InAll(6)},
};

// Move j of profile i, "move [i][j]": 16 bytes.
constexpr FieldRow kMoveRows[] = {
    {TypeCode32, "move [", InAll(0), 0, Export::Value, MoveTypes},
    {F32, "move param 1 [", InAll(1)},
    {F32, "move param 2 [", InAll(2)},
    {F32, "move param 3 [", InAll(3)},
};

// These are strides in orders, not in bytes, and they are the same in every variant. A row that a
// variant lacks, such as the repeat delay in Windows alpha 6, just leaves its order unused.
constexpr int32_t kProfileOrders = OrderCount(kProfileRecord);
constexpr int32_t kTechniqueOrders = OrderCount(kTechniqueRows);
constexpr int32_t kMoveOrders = OrderCount(kMoveRows);
static_assert(kProfileOrders == 32 && kTechniqueOrders == 7 && kMoveOrders == 4);
static_assert(OrdersRise(kProfileRecord) && OrdersRise(kTechniqueRows) && OrdersRise(kMoveRows));

// ---- Pre-scan ----

// The byte sizes below only serve the pre-scan, which has to find the counts before any field
// exists; the fields themselves are placed by the layout pass.
consteval uint64_t RowBytes(const FieldRow& row)
{
    switch (row.fieldClass) {
    case U16: return 2;
    case String: return row.width;
    case U32:
    case F32:
    case Tag:
    case FlagSet32:
    case TypeCode32: return 4;
    // As the function runs only at compile time, reaching this throw stops the build. A row of a
    // new field class in these tables therefore needs its size added above.
    default: throw "a field class that the pre-scan does not size";
    }
}

// Bytes of the rows before order k that the variant has.
consteval uint64_t BytesBefore(std::span<const FieldRow> rows, Variant variant, int32_t k)
{
    uint64_t bytes = 0;
    for (const FieldRow& row : rows) {
        const int32_t order = row.orders[static_cast<size_t>(variant)];
        // A negative order marks a row that the variant lacks. Rows are compared by order and
        // added without gaps: before order 28, PC 1.0 has 228 bytes including the size word, and
        // Windows alpha 6 has 224, as it has one chance word less.
        if (order >= 0 && order < k)
            bytes += RowBytes(row);
    }
    return bytes;
}

// Distance of a count from the profile's size word; 0 when the variant has no such count.
consteval uint64_t CountDistance(Variant variant, std::string_view name)
{
    const int32_t k = kProfileRecord[FieldNamed<FieldU32>(kProfileRecord, name).index].orders[variant];
    // Distance 0 is free to mean "none", because the size word itself lies there and no count can.
    return k < 0 ? 0 : BytesBefore(kProfileRecord, variant, k);
}

constexpr uint64_t kSizeWordBytes = 4;

// Where a profile's counts lie, and the bytes after its size word that its records take.
struct ScanLayout {
    // The first four are distances from the start of the size word, while the byte sizes below
    // leave the size word out. Mixing the two shifts a position by 4 bytes.
    uint64_t attack, evade, maneuver, moves;
    uint64_t fixedBytes, techniqueBytes, moveBytes;

    // Bytes after the size word of a profile of t techniques and m moves.
    constexpr uint64_t profileBytes(uint64_t techniques, uint64_t moves) const
    {
        return fixedBytes + techniques * techniqueBytes + moves * moveBytes;
    }
};

consteval ScanLayout ScanLayoutOf(Variant variant)
{
    // The values are matched to the members by position, so their order has to follow the struct.
    // BytesBefore counts the size word as part of the fixed rows, which is why its 4 bytes are
    // taken off: 244 - 4 = 240 in PC 1.0.
    return {CountDistance(variant, "num. attack techniques ["),
            CountDistance(variant, "num. evade techniques ["),
            CountDistance(variant, "num. maneuver techniques ["),
            CountDistance(variant, "num. moves ["),
            BytesBefore(kProfileRecord, variant, kProfileOrders) - kSizeWordBytes,
            BytesBefore(kTechniqueRows, variant, kTechniqueOrders),
            BytesBefore(kMoveRows, variant, kMoveOrders)};
}

// The PC 1.0 column stands for every version except Windows alpha 6, so a row that differed among
// the later variants would need a scan layout of its own.
constexpr ScanLayout kRetailScan = ScanLayoutOf(kPC10);
constexpr ScanLayout kAlpha6Scan = ScanLayoutOf(kWinA6);
static_assert(kRetailScan.attack == 228 && kRetailScan.evade == 232 && kRetailScan.maneuver == 236
              && kRetailScan.moves == 240);
static_assert(kAlpha6Scan.attack == 224 && kAlpha6Scan.evade == 228 && kAlpha6Scan.maneuver == 0
              && kAlpha6Scan.moves == 232);
// For PC 1.0, 3 techniques and 5 moves take 240 + 3 * 88 + 5 * 16 = 584 bytes. This checks the
// technique and move tables, which the distances above don't cover.
static_assert(kRetailScan.profileBytes(3, 5) == 584 && kAlpha6Scan.profileBytes(1, 1) == 232 + 84 + 16);

// The technique and move counts of the profile whose size word lies at that position of the
// pool; a count that cannot be read counts as 0. The profile's size is not compared with what
// its records take: the size word only tells where the next profile begins.
void ReadProfileCounts(const ScanLayout& at, ByteView pool, uint64_t sizeWordPosition, uint64_t& techniques,
                       uint64_t& moves)
{
    auto count = [&](uint64_t distance) -> uint64_t {
        uint32_t value = 0;
        // The test for 0 comes first, since reading at distance 0 would return the profile's size
        // as if it were a count. Windows alpha 6 takes this way for the maneuver count.
        if (distance == 0 || !ReadNum(value, pool, sizeWordPosition + distance))
            return 0;
        return value;
    };
    // The three kinds of technique lie in one array, so only their sum matters. It is made in 64
    // bits, as three 32-bit counts can exceed 32 bits.
    techniques = count(at.attack) + count(at.evade) + count(at.maneuver);
    moves = count(at.moves);
}

} // namespace

TemplateBINA_OBJC_MELE::TemplateBINA_OBJC_MELE(std::string instanceName_, int formatVersion_)
    : TemplateBINA_OBJC("BINA/OBJC/MELE", std::move(instanceName_), formatVersion_)
{
    variableArrayOffset = 12;
}

TemplateBINA_OBJC_MELE::~TemplateBINA_OBJC_MELE() = default;

void TemplateBINA_OBJC_MELE::buildVariableWidthArray(uint32_t count, uint32_t, ByteView pool)
{
    // Without data each profile has one technique and one move; with data, only the profiles
    // whose sizes the object walk found can be located.
    const bool sample = pool.empty();
    // Capped before the vectors below are made, so that a huge count in the data can't size them.
    size_t profiles = std::min<size_t>(count, objectCountLimit);
    if (!sample)
        profiles = std::min(profiles, variableArraySizes.size());

    const ScanLayout& layout = formatVersion == kWinA6 ? kAlpha6Scan : kRetailScan;
    // The initial 1 is what a sample keeps; with data, both values are overwritten for every
    // profile in the loop.
    std::vector<uint64_t> techniques(profiles, 1);
    std::vector<uint64_t> moves(profiles, 1);
    uint64_t totalTechniques = 0;
    uint64_t totalMoves = 0;
    // Position of the first size word in the pool: the start of the aux data plus the 12 bytes of
    // the list header.
    uint64_t sizeWord = getAuxDataOffset() + variableArrayOffset;
    for (size_t i = 0; i < profiles; ++i) {
        if (!sample) {
            ReadProfileCounts(layout, pool, sizeWord, techniques[i], moves[i]);
            // The stored sizes don't include the size word, so it is added here. A first profile
            // of 584 bytes with its size word at 12 puts the next size word at 12 + 4 + 584 = 600.
            sizeWord += kSizeWordBytes + variableArraySizes[i];
        }
        totalTechniques += techniques[i];
        totalMoves += moves[i];
    }
    // The test has to come before any part is made, because the counts come straight from the data
    // and the casts below rely on it. It applies to the whole list: one bad profile leaves the
    // instance with its header fields and no objects, not even the end word.
    if (totalTechniques > techniqueLimit || totalMoves > moveLimit) {
        ReportWarning(txt::format("MELE instance {} reports implausible technique or move counts ({} and {}); the "
                                  "data format may be unsupported. Populating this template's fields will be "
                                  "skipped.",
                                  Quote(instanceName), totalTechniques, totalMoves));
        return;
    }

    // Each profile's fixed part, then its techniques, then its moves. Every count is within the
    // limits, so the orders fit in 32 bits.
    std::vector<RecordPart> parts;
    // Three parts for each profile and one for the end word.
    parts.reserve(3 * profiles + 1);
    // Read once, before the build. From here on the loop carries the order forward itself, since
    // no field is added until all parts are ready.
    int32_t start = objectListBase();
    for (size_t i = 0; i < profiles; ++i) {
        const auto number = static_cast<uint32_t>(i);
        const auto techniqueCount = static_cast<uint32_t>(techniques[i]);
        const auto moveCount = static_cast<uint32_t>(moves[i]);
        // The next profile can start only where this one's moves end, so there is no fixed stride.
        // With start 4, 3 techniques and 5 moves, the techniques begin at 4 + 32 = 36, the moves
        // at 36 + 3 * 7 = 57 and the next profile at 57 + 5 * 4 = 77. A count of 0 takes no
        // orders.
        const int32_t firstTechnique = start + kProfileOrders;
        const int32_t firstMove = firstTechnique + kTechniqueOrders * static_cast<int32_t>(techniqueCount);
        // A single repetition, so the stride is 0, and the number of the profile is passed along
        // to keep its index in the field names. The techniques and moves take the same number as
        // the first of their two indexes.
        parts.push_back(RepeatedRows{kProfileRecord, 1, start, 0, Numbering::Bracketed, "", number});
        parts.push_back(RepeatedRows{kTechniqueRows, techniqueCount, firstTechnique, kTechniqueOrders,
                                     Numbering::Nested, "", 0, 1, number});
        parts.push_back(
            RepeatedRows{kMoveRows, moveCount, firstMove, kMoveOrders, Numbering::Nested, "", 0, 1, number});
        start = firstMove + kMoveOrders * static_cast<int32_t>(moveCount);
    }
    // After the loop, start is the first free order behind the last profile; without profiles it
    // is still the base of the list.
    parts.push_back(ObjectListEnd(start));
    buildObjectList(parts);
}

std::unique_ptr<Template> createTemplateBINA_OBJC_MELE(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateBINA_OBJC_MELE>(instanceName, formatVersion);
}
