#include "templates/TemplateONCC.h"

#include "support/Format.h"
#include "support/Messages.h"

#include <array>
#include <span>
#include <type_traits>
#include <variant>

namespace {

// The field classes of the record.
enum class Kind { F32, U32, U16, U8, Bool, Padding, String, Link, Offset, Flags, Count };

// The variants a field exists in: all five, all but Windows alpha 6, or Windows alpha 6 only.
enum class In { All, Retail, Alpha6 };

constexpr bool kZeros = true; // exported as zero bytes in place of what was read

// One field of the record. Width is the fixed length of a text or the size of a padding.
struct Row {
    In in;
    int32_t order;
    const char* name;
    Kind kind;
    uint32_t width = 0;
    bool zeros = false;
};

// One field of a repeated block: its order in the first block, the name after the block's
// number, class and width.
struct BlockRow {
    int32_t order;
    const char* suffix;
    Kind kind;
    uint32_t width = 0;
};

// A block repeated count times: names "<prefix><number> <suffix>" with numbers from first on,
// orders growing by stride from block to block.
struct Block {
    const char* prefix;
    int32_t first;
    int32_t count;
    int32_t stride;
    std::span<const BlockRow> rows;
};

// Declaration order is record order in every variant. The alpha-6-only fields reuse the orders
// of retail fields, which never meet them in one variant.
constexpr Row recordStart[] = {
    {In::All, 2, "jump gravity AI2", Kind::F32},
    {In::All, 3, "jump gravity", Kind::F32},
    {In::All, 4, "starting jump velocity", Kind::F32},
    {In::All, 5, "maximum fall speed", Kind::F32},
    {In::All, 6, "jump hold acceleration", Kind::F32},
    {In::All, 7, "jump gravity to jump gravity AI2 timer", Kind::U16},
    {In::All, 8, "jump hold timer", Kind::U16},
    {In::All, 9, "fall damage height min", Kind::F32},
    {In::All, 10, "fall damage height max", Kind::F32},
    {In::Retail, 11, "shadow texture", Kind::Link},
    {In::Retail, 12, "height for min shadow size", Kind::F32},
    {In::Retail, 13, "range for shadow max to mid size", Kind::F32},
    {In::Retail, 14, "max shadow size", Kind::F32},
    {In::Retail, 15, "mid shadow size", Kind::F32},
    {In::Retail, 16, "min shadow size", Kind::F32},
    {In::Retail, 17, "normal shadow transparency", Kind::U16},
    {In::Retail, 18, "fading shadow transparency", Kind::U16},
    {In::Alpha6, 11, "shadow mystery 1", Kind::F32},
    {In::Alpha6, 12, "shadow mystery 2", Kind::F32},
    {In::Alpha6, 13, "shadow mystery 3", Kind::F32},
    {In::Alpha6, 14, "shadow mystery 4", Kind::F32},
    {In::All, 20, "unused jump 1", Kind::F32},
    {In::All, 21, "unused jump 2", Kind::U8},
    {In::All, 22, "unused jump 3", Kind::U8},
    {In::All, 23, "padding 1", Kind::Padding, 2, kZeros},
    {In::All, 24, "unused cover 1", Kind::F32},
    {In::All, 25, "unused cover 2", Kind::F32},
    {In::All, 26, "unused cover 3", Kind::F32},
    {In::All, 27, "unused cover 4", Kind::F32},
    {In::All, 28, "unused autofreeze 1", Kind::F32},
    {In::All, 29, "unused autofreeze 2", Kind::F32},
    {In::All, 30, "hypo regeneration rate", Kind::U16},
    {In::All, 31, "padding 2", Kind::Padding, 2, kZeros},
    {In::All, 32, "min. distance for super-low LOD", Kind::F32},
    {In::All, 33, "min. distance for low LOD", Kind::F32},
    {In::All, 34, "min. distance for medium LOD", Kind::F32},
    {In::All, 35, "min. distance for high LOD", Kind::F32},
    {In::All, 36, "min. distance for super-high LOD", Kind::F32},
    {In::Retail, 40, "min chance for pain sound", Kind::U16},
    {In::Retail, 41, "max chance for pain sound", Kind::U16},
    {In::Retail, 42, "pain sound rampup probability", Kind::U16},
    {In::Retail, 43, "pain sound reset timer", Kind::U16},
    {In::Retail, 44, "pain sound min time", Kind::U16},
    {In::Retail, 45, "pain sound light max count", Kind::U16},
    {In::Retail, 46, "pain sound med max count", Kind::U16},
    {In::Retail, 47, "death sound chance", Kind::U16},
    {In::Retail, 48, "pain sound max volume damage threshold", Kind::U16},
    {In::Retail, 49, "pain sound med upgrade threshold", Kind::U16},
    {In::Retail, 50, "pain sound heavy upgrade threshold", Kind::U16},
    {In::Retail, 51, "sounds found (runtime)", Kind::Bool},
    {In::Retail, 52, "padding 3", Kind::Padding, 1, kZeros},
    {In::Retail, 53, "pain sound min volume", Kind::F32},
    {In::Retail, 54, "light pain sound name", Kind::String, 32},
    {In::Retail, 55, "med pain sound name", Kind::String, 32},
    {In::Retail, 56, "heavy pain sound name", Kind::String, 32},
    {In::Retail, 57, "death pain sound name", Kind::String, 32},
    {In::Retail, 58, "light pain sound impulse (runtime)", Kind::Offset},
    {In::Retail, 59, "med pain sound impulse (runtime)", Kind::Offset},
    {In::Retail, 60, "heavy pain sound impulse (runtime)", Kind::Offset},
    {In::Retail, 61, "death pain sound impulse (runtime)", Kind::Offset},
    {In::All, 70, "AI behaviors", Kind::Flags},
    {In::All, 71, "AI turn speed", Kind::F32},
    {In::All, 72, "AI dazed min frames", Kind::U16},
    {In::All, 73, "AI dazed max frames", Kind::U16},
    {In::Retail, 80, "AI gunfire awareness delay", Kind::U32},
    {In::Retail, 81, "AI gunfire cover linger", Kind::F32},
    {In::Retail, 82, "AI gunfire priority", Kind::F32},
    {In::All, 90, "startle shot miss angle", Kind::F32},
    {In::All, 91, "startle shot miss distance", Kind::F32},
    {In::All, 92, "aiming prediction accuracy", Kind::F32},
    {In::All, 93, "aiming prediction lookback", Kind::U32},
    {In::All, 94, "aiming prediction position delay", Kind::U32},
    {In::All, 95, "aiming prediction velocity average", Kind::U32},
    {In::All, 96, "aiming prediction history size", Kind::U32},
};

// Thirteen weapon slots, 0 to 12, present in every variant.
constexpr BlockRow weaponRows[] = {
    {97, "recoil compensation", Kind::F32},
    {98, "min aiming error", Kind::F32},
    {99, "shot grouping error", Kind::F32},
    {100, "shot error decay", Kind::F32},
    {101, "error multiplier", Kind::F32},
    {102, "trigger pull min delay", Kind::U16},
    {103, "trigger pull max delay", Kind::U16},
};
constexpr Block weapons{"weapon ", 0, 13, 7, weaponRows};

constexpr Row recordMiddle[] = {
    {In::All, 188, "death ensurance frames", Kind::U32},
    {In::All, 189, "death investigation frames", Kind::U32},
    {In::All, 190, "pursuit mode delay", Kind::U32},
    {In::All, 191, "death taunt chance", Kind::U32},
    {In::Retail, 200, "gun pickup chance", Kind::U32},
    {In::Retail, 201, "gun running pickup chance", Kind::U32},
    {In::All, 210, "combat profile ID", Kind::U16},
    {In::All, 211, "melee profile ID", Kind::U16},
    {In::Retail, 220, "taunt sound chance", Kind::U8},
    {In::Retail, 221, "alert sound chance", Kind::U8},
    {In::Retail, 222, "startle sound chance", Kind::U8},
    {In::Retail, 223, "check body sound chance", Kind::U8},
    {In::Retail, 224, "pursue sound chance", Kind::U8},
    {In::Retail, 225, "cower sound chance", Kind::U8},
    {In::Retail, 226, "superpunch sound chance", Kind::U8},
    {In::Retail, 227, "superkick sound chance", Kind::U8},
    {In::Retail, 228, "super3 sound chance", Kind::U8},
    {In::Retail, 229, "super4 sound chance", Kind::U8},
    {In::Retail, 230, "padding 4", Kind::Padding, 2, kZeros},
    {In::Retail, 231, "taunt sound name", Kind::String, 32},
    {In::Retail, 232, "alert sound name", Kind::String, 32},
    {In::Retail, 233, "startle sound name", Kind::String, 32},
    {In::Retail, 234, "check body sound name", Kind::String, 32},
    {In::Retail, 235, "pursue sound name", Kind::String, 32},
    {In::Retail, 236, "cower sound name", Kind::String, 32},
    {In::Retail, 237, "superpunch sound name", Kind::String, 32},
    {In::Retail, 238, "superkick sound name", Kind::String, 32},
    {In::Retail, 239, "super3 sound name", Kind::String, 32},
    {In::Retail, 240, "super4 sound name", Kind::String, 32},
    {In::All, 250, "central vision distance", Kind::F32},
    {In::All, 251, "peripheral vision distance", Kind::F32},
    {In::All, 252, "vertical vision distances", Kind::F32},
    {In::All, 253, "central vision range", Kind::F32},
    {In::All, 254, "central vision max", Kind::F32},
    {In::All, 255, "peripheral vision range", Kind::F32},
    {In::All, 256, "peripheral vision max", Kind::F32},
    {In::All, 257, "definite contact delay frames", Kind::U32},
    {In::All, 258, "strong contact delay frames", Kind::U32},
    {In::All, 259, "weak contact delay frames", Kind::U32},
    {In::All, 260, "high alert decay frames", Kind::U32},
    {In::All, 261, "med alert decay frames", Kind::U32},
    {In::All, 262, "low alert decay frames", Kind::U32},
    {In::All, 263, "hearing acuity", Kind::F32},
    {In::All, 264, "character variant name", Kind::Link},
    {In::All, 265, "attack particle array name", Kind::Link},
    {In::All, 266, "attack impact array name", Kind::Link},
    {In::All, 267, "impacts found (runtime)", Kind::Bool},
    {In::All, 268, "padding 5", Kind::Padding, 1},
    {In::All, 269, "modifier type (runtime)", Kind::U16},
    {In::All, 270, "modifier name", Kind::String, 16},
};

// Impacts 1 to 14, present in every variant; the fifteenth exists in retail only.
constexpr BlockRow impactRows[] = {
    {271, "name", Kind::String, 128},
    {272, "type (runtime)", Kind::U16},
};
constexpr Block impacts{"impact ", 1, 14, 2, impactRows};

constexpr Row recordEnd[] = {
    {In::Retail, 310, "impact 15 name", Kind::String, 128},
    {In::Retail, 311, "impact 15 type (runtime)", Kind::U16},
    {In::Retail, 312, "padding 6", Kind::Padding, 2, kZeros},
    {In::Retail, 313, "death particle name", Kind::String, 64},
    {In::Retail, 314, "death particle class (runtime)", Kind::Offset},
    {In::Retail, 315, "body geometry cache (runtime)", Kind::Offset},
    {In::All, 320, "body geometry", Kind::Link},
    {In::All, 321, "body textures", Kind::Link},
    {In::All, 322, "body materials", Kind::Link},
    {In::All, 323, "body part impacts", Kind::Link},
    {In::All, 324, "fight mode duration", Kind::U32},
    {In::All, 325, "idle animation initial timer", Kind::U32},
    {In::All, 326, "idle animation repeat timer", Kind::U32},
    {In::All, 327, "base health", Kind::U32},
    {In::All, 328, "unused feet bits", Kind::U32},
    {In::All, 329, "body size factor min", Kind::F32},
    {In::All, 330, "body size factor max", Kind::F32},
    {In::Retail, 340, "damage resistance - normal", Kind::F32},
    {In::Retail, 341, "damage resistance - minor stun", Kind::F32},
    {In::Retail, 342, "damage resistance - major stun", Kind::F32},
    {In::Retail, 343, "damage resistance - minor knockdown", Kind::F32},
    {In::Retail, 344, "damage resistance - major knockdown", Kind::F32},
    {In::Retail, 345, "damage resistance - blownup", Kind::F32},
    {In::Retail, 346, "damage resistance - pickup", Kind::F32},
    {In::Retail, 347, "boss shield strength", Kind::F32},
    {In::All, 350, "animations", Kind::Link},
    {In::All, 351, "aiming screens", Kind::Link},
    {In::Alpha6, 360, "misc. mystery 1", Kind::U32},
    {In::All, 370, "rate of fire (unused)", Kind::U16},
    {In::Alpha6, 380, "misc. mystery 2", Kind::Bool},
    {In::Alpha6, 381, "padding (alpha 6)", Kind::Padding, 5},
    {In::Retail, 380, "death deletion delay", Kind::U16},
    {In::Retail, 381, "lefthanded", Kind::Bool},
    {In::Retail, 382, "has overpower mode", Kind::Bool},
    {In::Retail, 383, "has supershield", Kind::Bool},
    {In::Retail, 384, "is knockdown immune", Kind::Bool},
};

constexpr IdRow aiBehaviorRows[] = {
    {0, 1, "never startle"},
    {1, 2, "dodge gunfire"},
    {2, 4, "dodge while firing"},
    {3, 8, "stop firing while dodging"},
    {4, 16, "running weapon pickup (ignored)"},
};

// A retail-only field's default for a record converted from Windows alpha 6: a number, or a
// text when text is set.
struct RetailDefault {
    const char* name;
    double number;
    const char* text = nullptr;
};

constexpr RetailDefault retailDefaults[] = {
    {"height for min shadow size", 12.0},
    {"range for shadow max to mid size", 8.0},
    {"max shadow size", 6.0},
    {"mid shadow size", 4.5},
    {"min shadow size", 3.0},
    {"normal shadow transparency", 48},
    {"fading shadow transparency", 48},
    {"min chance for pain sound", 35},
    {"max chance for pain sound", 90},
    {"pain sound rampup probability", 15},
    {"pain sound reset timer", 120},
    {"pain sound min time", 35},
    {"pain sound light max count", 1},
    {"pain sound med max count", 2},
    {"death sound chance", 100},
    {"pain sound max volume damage threshold", 10},
    {"pain sound med upgrade threshold", 12},
    {"pain sound heavy upgrade threshold", 22},
    {"sounds found (runtime)", 0},
    {"pain sound min volume", 0.5},
    {"light pain sound name", 0, "dizoro_hurt_light"},
    {"med pain sound name", 0, "dizoro_hurt_medium"},
    {"heavy pain sound name", 0, "dizoro_hurt_heavy"},
    {"death pain sound name", 0, "dizoro_death"},
    {"light pain sound impulse (runtime)", 0},
    {"med pain sound impulse (runtime)", 0},
    {"heavy pain sound impulse (runtime)", 0},
    {"death pain sound impulse (runtime)", 0},
    {"AI gunfire awareness delay", 15},
    {"AI gunfire cover linger", 1.0},
    {"AI gunfire priority", 1.0},
    {"gun pickup chance", 55},
    {"gun running pickup chance", 60},
    {"taunt sound chance", 100},
    {"alert sound chance", 0},
    {"startle sound chance", 0},
    {"check body sound chance", 0},
    {"pursue sound chance", 0},
    {"cower sound chance", 0},
    {"superpunch sound chance", 100},
    {"superkick sound chance", 100},
    {"super3 sound chance", 0},
    {"super4 sound chance", 0},
    {"taunt sound name", 0, "c17_99_28dizoro"},
    {"alert sound name", 0, ""},
    {"startle sound name", 0, ""},
    {"check body sound name", 0, ""},
    {"pursue sound name", 0, ""},
    {"cower sound name", 0, ""},
    {"superpunch sound name", 0, "c18_79_14dizoro"},
    {"superkick sound name", 0, "c18_79_15dizoro"},
    {"super3 sound name", 0, ""},
    {"super4 sound name", 0, ""},
    {"impact 15 name", 0, "Footstep_RunSprint"},
    {"impact 15 type (runtime)", 65535},
    {"damage resistance - normal", 0.0},
    {"damage resistance - minor stun", 0.0},
    {"damage resistance - major stun", 0.5},
    {"damage resistance - minor knockdown", 0.25},
    {"damage resistance - major knockdown", 0.0},
    {"damage resistance - blownup", 0.0},
    {"damage resistance - pickup", 0.0},
    {"boss shield strength", 0.5},
    {"death deletion delay", 0},
    {"lefthanded", 0},
    {"has overpower mode", 1},
    {"has supershield", 0},
    {"is knockdown immune", 0},
};

// The name that converted records give their (unused) shadow texture link.
constexpr const char* convertedShadowTexture = "TXMPshadow1";

// One field as the constructor declares it.
struct FieldSpec {
    FieldOrders orders;
    std::string name;
    Kind kind;
    uint32_t width;
    bool exported;
};

FieldOrders OrdersOf(In in, int32_t order)
{
    switch (in) {
    case In::Retail: return ordersExceptAlpha6(order);
    case In::Alpha6: return ordersAlpha6Only(order);
    case In::All: break;
    }
    return {order, order, order, order, order};
}

void AddRows(std::vector<FieldSpec>& specs, std::span<const Row> rows)
{
    for (const Row& row : rows)
        specs.push_back({OrdersOf(row.in, row.order), row.name, row.kind, row.width, !row.zeros});
}

void AddBlocks(std::vector<FieldSpec>& specs, const Block& block)
{
    for (int32_t i = 0; i < block.count; ++i)
        for (const BlockRow& row : block.rows)
            specs.push_back({OrdersOf(In::All, row.order + block.stride * i),
                             txt::format("{}{} {}", block.prefix, block.first + i, row.suffix), row.kind, row.width,
                             true});
}

// Every field of the record in declaration order, with the count of each class; built once.
struct Record {
    std::vector<FieldSpec> fields;
    std::array<size_t, static_cast<size_t>(Kind::Count)> counts{};
};

const Record& TheRecord()
{
    static const Record record = [] {
        Record r;
        AddRows(r.fields, recordStart);
        AddBlocks(r.fields, weapons);
        AddRows(r.fields, recordMiddle);
        AddBlocks(r.fields, impacts);
        AddRows(r.fields, recordEnd);
        for (const FieldSpec& spec : r.fields)
            ++r.counts[static_cast<size_t>(spec.kind)];
        return r;
    }();
    return record;
}

struct FlagMaps {
    IdValueMap values = MakeIdValueMap(aiBehaviorRows);
    IdNameMap names = MakeIdNameMap(aiBehaviorRows);
};

// Shared by every instance and never destroyed, since fields point at it.
const FlagMaps& AIBehaviorMaps()
{
    static const FlagMaps* maps = new FlagMaps;
    return *maps;
}

size_t CountOf(const Record& record, Kind kind)
{
    return record.counts[static_cast<size_t>(kind)];
}

void SetDefault(Field& field, const RetailDefault& given)
{
    std::visit(
        [&given](auto* value) {
            using T = std::remove_pointer_t<decltype(value)>;
            if constexpr (std::is_arithmetic_v<T>)
                *value = static_cast<T>(given.number);
            else if constexpr (std::is_same_v<T, std::string>)
                *value = given.text ? given.text : "";
        },
        field.defaultVariant());
}

} // namespace

TemplateONCC::TemplateONCC(std::string instanceName_, int formatVersion_)
    : Template("ONCC", std::move(instanceName_), formatVersion_)
{
    const Record& record = TheRecord();
    floats_.reserve(CountOf(record, Kind::F32));
    u32s_.reserve(CountOf(record, Kind::U32));
    u16s_.reserve(CountOf(record, Kind::U16));
    u8s_.reserve(CountOf(record, Kind::U8));
    bools_.reserve(CountOf(record, Kind::Bool));
    paddings_.reserve(CountOf(record, Kind::Padding));
    strings_.reserve(CountOf(record, Kind::String));
    links_.reserve(CountOf(record, Kind::Link));
    offsets_.reserve(CountOf(record, Kind::Offset));
    flagSets_.reserve(CountOf(record, Kind::Flags));
    mainFields.reserve(mainFields.size() + record.fields.size());

    const FlagMaps& maps = AIBehaviorMaps();
    for (const FieldSpec& s : record.fields) {
        Field* field = nullptr;
        switch (s.kind) {
        case Kind::F32: field = &floats_.emplace_back(s.name, s.orders, true, s.exported, 0.0f, 0.0f); break;
        case Kind::U32: field = &u32s_.emplace_back(s.name, s.orders, true, s.exported, 0u, 0u); break;
        case Kind::U16:
            field = &u16s_.emplace_back(s.name, s.orders, true, s.exported, uint16_t{0}, uint16_t{0});
            break;
        case Kind::U8:
            field = &u8s_.emplace_back(s.name, s.orders, true, s.exported, uint8_t{0}, uint8_t{0});
            break;
        case Kind::Bool:
            field = &bools_.emplace_back(s.name, s.orders, true, s.exported, uint8_t{0}, uint8_t{0});
            break;
        case Kind::Padding:
            field = &paddings_.emplace_back(s.name, s.orders, true, s.exported, ByteArray{}, ByteArray(s.width, 0),
                                            s.width);
            break;
        case Kind::String:
            field = &strings_.emplace_back(s.name, s.orders, true, s.exported, std::string(), std::string(), s.width);
            break;
        case Kind::Link: field = &links_.emplace_back(s.name, s.orders, true, s.exported, 0u, 0u, 0u); break;
        case Kind::Offset: field = &offsets_.emplace_back(s.name, s.orders, true, s.exported, 0u, 0u); break;
        case Kind::Flags:
            field = &flagSets_.emplace_back(s.name, s.orders, true, s.exported, 0u, 0u, &maps.values, &maps.names);
            break;
        case Kind::Count: break;
        }
        if (field)
            mainFields.push_back(field);
    }

    hasLinks = true;
    certified = true;
}

TemplateONCC::~TemplateONCC() = default;

Field* TemplateONCC::findField(std::string_view name)
{
    for (Field* field : mainFields)
        if (field->name() == name)
            return field;
    return nullptr;
}

bool TemplateONCC::convertToFormat(int targetFormat)
{
    if (targetFormat == targetFormatVersion)
        return true;
    if (targetFormat == 0) {
        ReportAdvisory("Conversion of ONCC to Win alpha 6 format is not supported at this time.");
        return false;
    }
    if (formatVersion != 0)
        return true;

    // The export writes a field absent in the variant it was read in as its default, so the
    // defaults become the retail-only part of the written record.
    for (const RetailDefault& given : retailDefaults)
        if (Field* field = findField(given.name))
            SetDefault(*field, given);
    if (auto* shadow = dynamic_cast<FieldLink*>(findField("shadow texture")))
        shadow->setTargetName(convertedShadowTexture);
    targetFormatVersion = targetFormat;
    return true;
}

std::unique_ptr<Template> createTemplateONCC(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateONCC>(instanceName, formatVersion);
}
