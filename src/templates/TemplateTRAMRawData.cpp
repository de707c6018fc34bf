// The raw-data sections of an animation: each section's elements are read into element fields
// of the aux record, one raw part per section. Every count and offset comes from the header
// and is checked against the raw data before a field of its section is made.
#include "templates/TemplateTRAM.h"

#include "templates/AnimationValueTables.h"
#include "templates/BodyParts.h"

#include "support/Format.h"
#include "support/Messages.h"

#include <limits>
#include <type_traits>
#include <utility>

namespace {

// In the order of the alternatives of ElementColumn.
enum class ElementClass : size_t { U8, S16, U16, U32, F32, FlagSet32, TypeCode16, Padding, String };

using TableMember = AnimationValueTables::Table AnimationValueTables::*;

// One field of a section's element: its offset in the element, its name prefix (" [" ends it)
// or, in a section with fixed names, its whole name.
struct ElementRow {
    uint32_t offset;
    const char* name;
    ElementClass type;
    TableMember table = nullptr;
    bool exported = true;
    uint32_t size = 0; // the fixed size of a padding, the fixed length of a text
};

struct SectionSpec {
    const char* what; // the beginning of its messages
    FieldOffset TemplateTRAM::*offset;
    uint32_t stride;
    std::span<const ElementRow> rows;
    bool fixedNames = false;
};

using E = ElementClass;
using Tables = AnimationValueTables;

constexpr ElementRow kHeightTrackRows[] = {{0, "height track [", E::F32}};
constexpr ElementRow kHorizontalVelocityRows[] = {{0, "horiz vel X [", E::F32}, {4, "horiz vel Z [", E::F32}};
constexpr ElementRow kAttackRows[] = {
    {0, "attack damaging bones [", E::FlagSet32, &Tables::bodyParts},
    {4, "attack knockback [", E::F32},
    {8, "attack flags [", E::FlagSet32, &Tables::attackFlags},
    {12, "attack damage [", E::U16},
    {14, "attack start frame [", E::U16},
    {16, "attack end frame [", E::U16},
    {18, "attack opponent anim type [", E::TypeCode16, &Tables::animationTypes},
    {20, "attack hit stun [", E::U16},
    {22, "attack block stun [", E::U16},
    {24, "attack block stagger [", E::U16},
    {26, "attack precedence [", E::U16, nullptr, false},
    {28, "attack extent idx [", E::U16, nullptr, false},
    {30, "attack pad [", E::Padding, nullptr, false, 2},
};
constexpr ElementRow kTakeDamageRows[] = {{0, "take damage amount [", E::U16}, {2, "take damage frame [", E::U16}};
constexpr ElementRow kMotionBlurRows[] = {
    {0, "motion blur bones [", E::FlagSet32, &Tables::bodyParts},
    {4, "motion blur start frame [", E::U16},
    {6, "motion blur stop frame [", E::U16},
    {8, "motion blur quantity [", E::U8},
    {9, "motion blur transparency [", E::U8},
    {10, "motion blur frame interval [", E::U8},
    {11, "motion blur pad [", E::Padding, nullptr, false, 1},
};
constexpr ElementRow kShortcutRows[] = {
    {0, "shortcut state [", E::TypeCode16, &Tables::animationTypes},
    {2, "shortcut length [", E::U16},
    {4, "shortcut overrides atomic [", E::U32},
};
constexpr ElementRow kThrowRows[] = {
    {0, "throw target X [0]", E::F32},
    {4, "throw target Y [0]", E::F32},
    {8, "throw target Z [0]", E::F32},
    {12, "throw angle [0]", E::F32},
    {16, "throw distance [0]", E::F32},
    {20, "throw target anim type [0]", E::TypeCode16, &Tables::animationTypes},
};
constexpr ElementRow kFootstepRows[] = {
    {0, "footstep frame [", E::U16},
    {2, "footstep type [", E::TypeCode16, &Tables::footsteps},
};
constexpr ElementRow kParticleRows[] = {
    {0, "particle start frame [", E::U16},
    {2, "particle end frame [", E::U16},
    {4, "particle body part [", E::TypeCode16, &Tables::bodyPartIndexes},
    {6, "particle pad [", E::Padding, nullptr, false, 2},
    {8, "particle class name [", E::String, nullptr, true, 16},
};
constexpr ElementRow kPositionRows[] = {
    {0, "position X [", E::S16},
    {2, "position Z [", E::S16},
    {4, "position height span [", E::U16},
    {6, "position ground offset [", E::S16},
};
constexpr ElementRow kSoundRows[] = {
    {0, "sound OSBD name [", E::String, nullptr, true, 32},
    {32, "sound start frame [", E::U16},
};
constexpr ElementRow kExtentRows[] = {
    {0, "extent frame [", E::U16},
    {2, "extent angle [", E::U16},
    {4, "extent distance [", E::U16},
    {6, "extent pad [", E::Padding, nullptr, false, 2},
    {8, "extent min Y [", E::S16},
    {10, "extent max Y [", E::S16},
};

using Anim = TemplateTRAM;

// Every section in section order; the rotation section has its own reader and no rows.
constexpr SectionSpec kSections[TemplateTRAM::sectionCount] = {
    {"Height track data", &Anim::heightTrackOffset, 4, kHeightTrackRows},
    {"Horizontal velocity data", &Anim::horizontalVelocitiesOffset, 8, kHorizontalVelocityRows},
    {"Attack part data", &Anim::attackDataOffset, 32, kAttackRows},
    {"Take-damage part data", &Anim::takeDamageDataOffset, 4, kTakeDamageRows},
    {"Motion blur part data", &Anim::motionBlurDataOffset, 12, kMotionBlurRows},
    {"Shortcut data", &Anim::shortcutDataOffset, 8, kShortcutRows},
    {"Throw data", &Anim::throwDataOffset, 22, kThrowRows, true},
    {"Footstep data", &Anim::footstepDataOffset, 4, kFootstepRows},
    {"Particle data", &Anim::particleDataOffset, 24, kParticleRows},
    {"Position data", &Anim::positionDataOffset, 8, kPositionRows},
    {"Rotation data", &Anim::rotationDataOffset, 0, {}},
    {"Sound data", &Anim::soundDataOffset, 34, kSoundRows},
    {"Extent data", &Anim::extentDataOffset, 12, kExtentRows},
};

constexpr size_t ColumnCount()
{
    size_t count = 0;
    for (const SectionSpec& section : kSections)
        count += section.rows.size();
    return count;
}

// The first column of each section.
constexpr std::array<size_t, TemplateTRAM::sectionCount> FirstColumns()
{
    std::array<size_t, TemplateTRAM::sectionCount> first{};
    size_t column = 0;
    for (size_t s = 0; s < TemplateTRAM::sectionCount; ++s) {
        first[s] = column;
        column += kSections[s].rows.size();
    }
    return first;
}

constexpr size_t kColumnCount = ColumnCount();
constexpr std::array<size_t, TemplateTRAM::sectionCount> kFirstColumns = FirstColumns();

template <size_t I>
TemplateTRAM::ElementColumn EmptyColumn()
{
    return TemplateTRAM::ElementColumn(std::in_place_index<I>);
}

template <size_t... I>
constexpr auto EmptyColumnMakers(std::index_sequence<I...>)
{
    return std::array<TemplateTRAM::ElementColumn (*)(), sizeof...(I)>{&EmptyColumn<I>...};
}

constexpr auto kEmptyColumn =
    EmptyColumnMakers(std::make_index_sequence<std::variant_size_v<TemplateTRAM::ElementColumn>>{});

Field& AddElement(TemplateTRAM::ElementColumn& column, const ElementRow& row, FieldName name, int32_t order)
{
    return std::visit(
        [&](auto& fields) -> Field& {
            using F = typename std::remove_reference_t<decltype(fields)>::value_type;
            using V = std::remove_reference_t<decltype(std::declval<F&>().value())>;
            if constexpr (std::is_same_v<F, FieldPadding>) {
                return fields.emplace_back(std::move(name), order, true, row.exported, ByteArray{},
                                           ByteArray(row.size, 0), row.size);
            } else if constexpr (std::is_same_v<F, FieldString>) {
                return fields.emplace_back(std::move(name), order, true, row.exported, V{}, V{}, row.size);
            } else if constexpr (std::is_same_v<F, FieldFlagSet32> || std::is_same_v<F, FieldTypeCode16>) {
                const AnimationValueTables::Table& table = GetAnimationValueTables().*row.table;
                return fields.emplace_back(std::move(name), order, true, row.exported, V{}, V{}, &table.values,
                                           &table.names);
            } else {
                return fields.emplace_back(std::move(name), order, true, row.exported, V{}, V{});
            }
        },
        column);
}

Field& ElementAt(TemplateTRAM::ElementColumn& column, size_t i)
{
    return std::visit([i](auto& fields) -> Field& { return fields[i]; }, column);
}

// Reads one value at its position, which its section has checked; a text of a fixed length
// ends there even without a zero byte.
void ReadElement(Field& field, ByteView pool, uint64_t position, uint32_t textLength = 0)
{
    ByteView source = pool;
    if (textLength != 0 && position + textLength < source.size())
        source = source.first(static_cast<size_t>(position + textLength));
    ReadNum(field.valueVariant(), source, position, field.readSize());
}

// offset + count * stride <= size, in 64 bits (count is at most 32 bits, stride small).
bool FitsIn(uint64_t offset, uint64_t count, uint64_t stride, size_t size)
{
    const uint64_t length = count * stride;
    return offset <= size && length <= size - offset;
}

constexpr int64_t kLastOrder = std::numeric_limits<int32_t>::max();

// The heap bytes that the texts and paddings of one element may take.
uint64_t ElementHeapBytes(std::span<const ElementRow> rows)
{
    uint64_t bytes = 0;
    for (const ElementRow& row : rows) {
        if (row.type == E::String)
            bytes += LoadBudget::AllocationBytes(uint64_t{row.size} + 1);
        else if (row.type == E::Padding)
            bytes += 2 * LoadBudget::AllocationBytes(row.size); // the value and the default
    }
    return bytes;
}

struct Component {
    uint32_t offset;
    const char* name;
};
constexpr Component kShortComponents[] = {{0, " x"}, {2, " y"}, {4, " z"}};
constexpr Component kQuaternionComponents[] = {{0, " quat x"}, {4, " quat y"}, {8, " quat z"}, {12, " quat w"}};

constexpr uint32_t kShortValueSize = TemplateTRAM::shortRotationSize;
constexpr uint32_t kQuaternionValueSize = TemplateTRAM::quaternionRotationSize;
constexpr int kWindowsAlpha6 = 0;

} // namespace

std::array<int64_t, TemplateTRAM::sectionCount> TemplateTRAM::sectionFirstOrders() const
{
    const int64_t frames = frameCount.value();
    const int64_t bones = bodyPartCount.value();
    const bool takesDamage = animationFlags.testFlag(throwTargetFlagId);
    std::array<int64_t, sectionCount> budget = {
        frames,
        2 * frames,
        13 * int64_t{attackPartCount.value()},
        takesDamage ? 2 * int64_t{takeDamagePartCount.value()} : 0,
        7 * int64_t{motionBlurPartCount.value()},
        3 * int64_t{shortcutPartCount.value()},
        throwDataOffset.value() != 0 ? 6 : 0,
        2 * int64_t{footstepPartCount.value()},
        5 * int64_t{particlePartCount.value()},
        4 * frames,
        // One header field, and per bone at most one keyframe of four values per frame with an
        // interval between each two.
        frames > 0 ? bones * (5 * frames - 1) + 1 : 1,
        2 * int64_t{soundDataPartCount.value()},
        6 * int64_t{extentDataPartCount.value()},
    };
    std::array<int64_t, sectionCount> first{};
    int64_t order = 1;
    for (size_t s = 0; s < sectionCount; ++s) {
        first[s] = order;
        order += budget[s];
    }
    return first;
}

std::vector<std::string> TemplateTRAM::boneNames() const
{
    std::vector<std::string> names;
    names.reserve(bodyPartCount.value());
    for (uint32_t bone = 0; bone < bodyPartCount.value(); ++bone)
        names.push_back(bone < bodyPartNames.size() ? std::string(bodyPartNames[bone]) : std::to_string(bone));
    return names;
}

size_t TemplateTRAM::rotationValueCount() const
{
    return compressionSize.value() == kQuaternionValueSize ? rotationQuaternion[0].size()
                                                             : rotationComponents[0].size();
}

void TemplateTRAM::clearRawData()
{
    auxFields.clear();
    rawParts.clear();
    elementColumns.clear();
    for (auto& component : rotationComponents)
        component.clear();
    for (auto& component : rotationQuaternion)
        component.clear();
    rotationIntervals.clear();
    rotationTrackHeader.reset();
}

void TemplateTRAM::readRawData(ByteView pool)
{
    clearRawData();
    const uint32_t frames = frameCount.value();
    if (frames == 0)
        return;

    // Once made, the columns never move: their fields are what auxFields points to.
    elementColumns.resize(kColumnCount);
    const std::array<int64_t, sectionCount> firstOrders = sectionFirstOrders();
    const bool takesDamage = animationFlags.testFlag(throwTargetFlagId);
    const std::array<uint64_t, sectionCount> counts = {
        frames,
        frames,
        attackPartCount.value(),
        takesDamage ? takeDamagePartCount.value() : 0u,
        motionBlurPartCount.value(),
        shortcutPartCount.value(),
        throwDataOffset.value() != 0 ? 1u : 0u,
        footstepPartCount.value(),
        particlePartCount.value(),
        positionDataOffset.value() != 0 ? frames : 0u,
        0,
        soundDataPartCount.value(),
        extentDataPartCount.value(),
    };

    for (size_t s = 0; s < sectionCount; ++s) {
        const SectionSpec& section = kSections[s];
        if (s == Rotation) {
            if (rotationDataOffset.value() != 0 && !readRotations(pool, firstOrders[s]))
                return;
            continue;
        }
        const uint64_t count = counts[s];
        if (count == 0)
            continue;
        const std::string where = txt::format("{} for instance {}", section.what, Quote(instanceName));
        FieldOffset& offsetField = this->*section.offset;
        const uint64_t offset = offsetField.value();
        if (!FitsIn(offset, count, section.stride, pool.size())) {
            ReportError(where + " is out of bounds.");
            return;
        }
        // Counts of 32 bits would ask for more fields than any animation holds.
        if (count > partCountLimit) {
            ReportError(txt::format("{} part count of {} in instance {} exceeds the safety limit of {}.",
                                    section.what, count, Quote(instanceName), partCountLimit));
            return;
        }
        const int64_t firstOrder = firstOrders[s];
        if (firstOrder + static_cast<int64_t>(count * section.rows.size()) - 1 > kLastOrder) {
            ReportError(where + " has more fields than can be numbered.");
            return;
        }

        if (!roomFor(count * section.rows.size(), count * ElementHeapBytes(section.rows)))
            return;

        const size_t firstColumn = kFirstColumns[s];
        for (size_t r = 0; r < section.rows.size(); ++r) {
            ElementColumn& column = elementColumns[firstColumn + r];
            column = kEmptyColumn[static_cast<size_t>(section.rows[r].type)]();
            std::visit([count](auto& fields) { fields.reserve(static_cast<size_t>(count)); }, column);
        }
        auto order = static_cast<int32_t>(firstOrder);
        for (uint64_t i = 0; i < count; ++i)
            for (size_t r = 0; r < section.rows.size(); ++r) {
                const ElementRow& row = section.rows[r];
                FieldName name = section.fixedNames ? FieldName(std::string_view(row.name))
                                                    : FieldName(row.name + std::to_string(i) + "]");
                auxFields.push_back(&AddElement(elementColumns[firstColumn + r], row, std::move(name), order++));
            }
        rawParts.emplace_back(&offsetField, &ElementAt(elementColumns[firstColumn], 0));
        layoutAuxFields(formatVersion);

        for (uint64_t i = 0; i < count; ++i)
            for (size_t r = 0; r < section.rows.size(); ++r) {
                const ElementRow& row = section.rows[r];
                ReadElement(ElementAt(elementColumns[firstColumn + r], static_cast<size_t>(i)), pool,
                            offset + i * section.stride + row.offset, row.type == E::String ? row.size : 0);
            }
    }
}

bool TemplateTRAM::readRotations(ByteView pool, int64_t firstOrder)
{
    const std::string name = Quote(instanceName);
    const uint32_t valueSize = compressionSize.value();
    if (valueSize != kShortValueSize && valueSize != kQuaternionValueSize) {
        ReportError(txt::format("Rotation data for instance {} has an unsupported compression size.", name));
        return false;
    }
    const std::span<const Component> components = valueSize == kShortValueSize
                                                      ? std::span<const Component>(kShortComponents)
                                                      : std::span<const Component>(kQuaternionComponents);
    const std::vector<std::string> bones = boneNames();
    const uint64_t offset = rotationDataOffset.value();
    const uint64_t frames = frameCount.value();
    const uint64_t boneCount = bones.size();
    const uint64_t size = pool.size();

    const auto readValue = [&](size_t index, uint64_t position) {
        for (size_t c = 0; c < components.size(); ++c) {
            Field& field = valueSize == kShortValueSize ? static_cast<Field&>(rotationComponents[c][index])
                                                        : static_cast<Field&>(rotationQuaternion[c][index]);
            ReadElement(field, pool, position + components[c].offset);
        }
    };
    const auto fieldsFit = [&](uint64_t values, uint64_t extra) {
        if (firstOrder + static_cast<int64_t>(values * components.size() + extra) - 1 <= kLastOrder)
            return true;
        ReportError(txt::format("Rotation data for instance {} has more fields than can be numbered.", name));
        return false;
    };
    const auto limitReached = [&] {
        ReportError(txt::format("Rotation data for instance {} exceeds the safety limit of {} values.", name,
                                rotationValueLimit));
        return false;
    };

    if (formatVersion != kWindowsAlpha6) {
        // Keyframed: a header of one 16-bit track start per bone, then per bone keyframes with
        // an interval byte between each two, until the intervals reach the last frame.
        if (!FitsIn(offset, boneCount, 2, pool.size())) {
            ReportError(txt::format("Rotation header for instance {} is out of bounds.", name));
            return false;
        }
        const std::string trackOutOfBounds = txt::format("Rotation track for instance {} is out of bounds.", name);
        std::vector<uint64_t> trackStarts(boneCount);
        std::vector<uint32_t> keyCounts(boneCount);
        uint64_t totalKeys = 0;
        for (uint64_t bone = 0; bone < boneCount; ++bone) {
            uint16_t entry = 0;
            ReadNum(entry, pool, offset + 2 * bone);
            const uint64_t start = offset + entry;
            uint64_t position = start;
            uint64_t frame = 0;
            uint32_t keys = 0;
            while (true) {
                if (position > size || size - position < valueSize) {
                    ReportError(trackOutOfBounds);
                    return false;
                }
                ++keys;
                if (++totalKeys > rotationValueLimit)
                    return limitReached();
                if (frame >= frames - 1)
                    break;
                if (size - position < valueSize + 1u) {
                    ReportError(trackOutOfBounds);
                    return false;
                }
                const uint8_t interval = pool[static_cast<size_t>(position + valueSize)];
                if (interval == 0) {
                    ReportError(txt::format("Rotation track for instance {} is malformed: interval of zero.", name));
                    return false;
                }
                frame += interval;
                position += valueSize + 1u;
            }
            trackStarts[bone] = start;
            keyCounts[bone] = keys;
        }
        if (boneCount == 0) {
            layoutAuxFields(formatVersion);
            return true;
        }
        // The header, the values and an interval after each keyframe but a track's last.
        if (!fieldsFit(totalKeys, 1 + totalKeys - boneCount))
            return false;
        if (!roomFor(totalKeys * components.size() + 1 + totalKeys - boneCount,
                     LoadBudget::AllocationBytes(2 * boneCount)))
            return false;

        makeKeyframedRotations(static_cast<int32_t>(firstOrder), bones, keyCounts, valueSize);
        ByteArray& header = rotationTrackHeader->value();
        const auto headerStart = pool.begin() + static_cast<std::ptrdiff_t>(offset);
        header.assign(headerStart, headerStart + static_cast<std::ptrdiff_t>(2 * boneCount));
        layoutAuxFields(formatVersion);

        size_t value = 0;
        size_t interval = 0;
        for (uint64_t bone = 0; bone < boneCount; ++bone)
            for (uint32_t key = 0; key < keyCounts[bone]; ++key) {
                const uint64_t position = trackStarts[bone] + key * (valueSize + 1u);
                readValue(value++, position);
                if (key + 1 < keyCounts[bone])
                    ReadElement(rotationIntervals[interval++], pool, position + valueSize);
            }
        return true;
    }

    // Windows alpha 6: one value per bone in every frame, frame by frame, without a header.
    const uint64_t values = frames * boneCount;
    if (values > 0 && !FitsIn(offset, values, valueSize, pool.size())) {
        ReportError(txt::format("Rotation data for instance {} is out of bounds.", name));
        return false;
    }
    if (values > rotationValueLimit)
        return limitReached();
    if (!fieldsFit(values, 0) || !roomFor(values * components.size()))
        return false;
    for (size_t c = 0; c < components.size(); ++c) {
        if (valueSize == kShortValueSize)
            rotationComponents[c].reserve(static_cast<size_t>(values));
        else
            rotationQuaternion[c].reserve(static_cast<size_t>(values));
    }
    auto order = static_cast<int32_t>(firstOrder);
    for (uint64_t frame = 0; frame < frames; ++frame)
        for (uint64_t bone = 0; bone < boneCount; ++bone)
            for (size_t c = 0; c < components.size(); ++c) {
                std::string fieldName = "rotation [" + std::to_string(frame) + "] " + bones[bone] + components[c].name;
                Field& field =
                    valueSize == kShortValueSize
                        ? static_cast<Field&>(rotationComponents[c].emplace_back(std::move(fieldName), order++, true,
                                                                                 true, int16_t{0}, int16_t{0}))
                        : static_cast<Field&>(rotationQuaternion[c].emplace_back(std::move(fieldName), order++, true,
                                                                                 true, 0.0f, 0.0f));
                auxFields.push_back(&field);
            }
    layoutAuxFields(formatVersion);
    for (uint64_t i = 0; i < values; ++i)
        readValue(static_cast<size_t>(i), offset + valueSize * i);
    if (values > 0) {
        Field* first = valueSize == kShortValueSize ? static_cast<Field*>(&rotationComponents[0][0])
                                                    : static_cast<Field*>(&rotationQuaternion[0][0]);
        rawParts.emplace_back(&rotationDataOffset, first);
    }
    return true;
}

void TemplateTRAM::makeKeyframedRotations(int32_t firstOrder, const std::vector<std::string>& bones,
                                          std::span<const uint32_t> keyCounts, uint32_t valueSize)
{
    const std::span<const Component> components = valueSize == kShortValueSize
                                                      ? std::span<const Component>(kShortComponents)
                                                      : std::span<const Component>(kQuaternionComponents);
    uint64_t totalKeys = 0;
    uint64_t totalIntervals = 0;
    for (uint32_t keys : keyCounts) {
        totalKeys += keys;
        totalIntervals += keys > 0 ? keys - 1 : 0;
    }

    rotationTrackHeader.emplace("rotation track header", firstOrder, false, true, ByteArray{}, ByteArray{},
                                static_cast<uint32_t>(2 * bones.size()));
    auxFields.push_back(&*rotationTrackHeader);
    rawParts.emplace_back(&rotationDataOffset, &*rotationTrackHeader);

    for (size_t c = 0; c < components.size(); ++c) {
        if (valueSize == kShortValueSize)
            rotationComponents[c].reserve(static_cast<size_t>(totalKeys));
        else
            rotationQuaternion[c].reserve(static_cast<size_t>(totalKeys));
    }
    rotationIntervals.reserve(static_cast<size_t>(totalIntervals));

    int32_t order = firstOrder + 1;
    for (size_t bone = 0; bone < bones.size() && bone < keyCounts.size(); ++bone)
        for (uint32_t key = 0; key < keyCounts[bone]; ++key) {
            const std::string prefix = "rotation " + bones[bone] + " [" + std::to_string(key) + "]";
            for (size_t c = 0; c < components.size(); ++c) {
                Field& field = valueSize == kShortValueSize
                                   ? static_cast<Field&>(rotationComponents[c].emplace_back(
                                         prefix + components[c].name, order++, true, true, int16_t{0}, int16_t{0}))
                                   : static_cast<Field&>(rotationQuaternion[c].emplace_back(
                                         prefix + components[c].name, order++, true, true, 0.0f, 0.0f));
                auxFields.push_back(&field);
            }
            if (key + 1 < keyCounts[bone])
                auxFields.push_back(
                    &rotationIntervals.emplace_back(prefix + " interval", order++, true, true, uint8_t{0}, uint8_t{0}));
        }
}
