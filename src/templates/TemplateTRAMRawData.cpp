// The raw-data sections of an animation: each section's elements are read into element fields
// of the aux record, one raw part per section. Every count and offset comes from the header
// and is checked against the raw data before a field of its section is made.
#include "templates/TemplateTRAM.h"

#include "templates/AnimationValueTables.h"
#include "templates/BodyParts.h"

#include "support/Format.h"
#include "support/Messages.h"

#include <algorithm>
#include <limits>

namespace {

using enum FieldClass;
using enum Export;

// The element of each section, its fields in the order of their bytes; each row's name is the
// prefix of its fields' names, which end in the element's number and "]".
constexpr FieldRow kHeightTrackRows[] = {{F32, "height track [", InAll(0)}};
// The number of rows in each of these tables appears again as a factor in sectionFirstOrders (2
// here, 13 for attacks). A row added or removed here needs the same change there, or the section's
// orders would run into those of the next one.
constexpr FieldRow kHorizontalVelocityRows[] = {
    {F32, "horiz vel X [", InAll(0)},
    {F32, "horiz vel Z [", InAll(1)},
};
// One attack takes 32 bytes: three 4-byte fields, nine 2-byte fields and 2 bytes of padding.
constexpr FieldRow kAttackRows[] = {
    {FlagSet32, "attack damaging bones [", InAll(0), 0, Value, &BodyPartMaps},
    {F32, "attack knockback [", InAll(1)},
    {FlagSet32, "attack flags [", InAll(2), 0, Value, &AttackFlagMaps},
    {U16, "attack damage [", InAll(3)},
    {U16, "attack start frame [", InAll(4)},
    {U16, "attack end frame [", InAll(5)},
    {TypeCode16, "attack opponent anim type [", InAll(6), 0, Value, &AnimationTypeMaps},
    {U16, "attack hit stun [", InAll(7)},
    {U16, "attack block stun [", InAll(8)},
    {U16, "attack block stagger [", InAll(9)},
    {U16, "attack precedence [", InAll(10), 0, Zeros},
    {U16, "attack extent idx [", InAll(11), 0, Zeros},
    {Padding, "attack pad [", InAll(12), 2, Zeros},
};
// Read only if the throw target flag is set in the animation flags, whatever the part count says.
constexpr FieldRow kTakeDamageRows[] = {
    {U16, "take damage amount [", InAll(0)},
    {U16, "take damage frame [", InAll(1)},
};
constexpr FieldRow kMotionBlurRows[] = {
    {FlagSet32, "motion blur bones [", InAll(0), 0, Value, &BodyPartMaps},
    {U16, "motion blur start frame [", InAll(1)},
    {U16, "motion blur stop frame [", InAll(2)},
    {U8, "motion blur quantity [", InAll(3)},
    {U8, "motion blur transparency [", InAll(4)},
    {U8, "motion blur frame interval [", InAll(5)},
    {Padding, "motion blur pad [", InAll(6), 1, Zeros},
};
constexpr FieldRow kShortcutRows[] = {
    {TypeCode16, "shortcut state [", InAll(0), 0, Value, &AnimationTypeMaps},
    {U16, "shortcut length [", InAll(1)},
    {U32, "shortcut overrides atomic [", InAll(2)},
};
// One element: its names end in " [0]".
constexpr FieldRow kThrowRows[] = {
    {F32, "throw target X [", InAll(0)},
    {F32, "throw target Y [", InAll(1)},
    {F32, "throw target Z [", InAll(2)},
    {F32, "throw angle [", InAll(3)},
    {F32, "throw distance [", InAll(4)},
    {TypeCode16, "throw target anim type [", InAll(5), 0, Value, &AnimationTypeMaps},
};
constexpr FieldRow kFootstepRows[] = {
    {U16, "footstep frame [", InAll(0)},
    {TypeCode16, "footstep type [", InAll(1), 0, Value, &FootstepMaps},
};
// One particle takes 24 bytes, with the class name in the last 16.
constexpr FieldRow kParticleRows[] = {
    {U16, "particle start frame [", InAll(0)},
    {U16, "particle end frame [", InAll(1)},
    {TypeCode16, "particle body part [", InAll(2), 0, Value, &BodyPartIndexMaps},
    {Padding, "particle pad [", InAll(3), 2, Zeros},
    {String, "particle class name [", InAll(4), 16},
};
// The vertical values follow X and Z. Unlike the height track, this section is skipped when its
// offset is zero.
constexpr FieldRow kPositionRows[] = {
    {S16, "position X [", InAll(0)},
    {S16, "position Z [", InAll(1)},
    {U16, "position height span [", InAll(2)},
    {S16, "position ground offset [", InAll(3)},
};
// The name takes 32 bytes whether or not a zero byte ends it, so the start frame lies at byte 32
// of the 34-byte element.
constexpr FieldRow kSoundRows[] = {
    {String, "sound OSBD name [", InAll(0), 32},
    {U16, "sound start frame [", InAll(1)},
};
// The padding sits in the middle of the element: min Y starts at byte 8 of 12.
constexpr FieldRow kExtentRows[] = {
    {U16, "extent frame [", InAll(0)},
    {U16, "extent angle [", InAll(1)},
    {U16, "extent distance [", InAll(2)},
    {Padding, "extent pad [", InAll(3), 2, Zeros},
    {S16, "extent min Y [", InAll(4)},
    {S16, "extent max Y [", InAll(5)},
};

struct SectionRows {
    const char* what; // the beginning of its messages
    std::span<const FieldRow> rows;
};

// Every section in section order; the rotation section has its own reader and no rows.
constexpr SectionRows kSections[TemplateTRAM::sectionCount] = {
    {"Height track data", kHeightTrackRows},
    {"Horizontal velocity data", kHorizontalVelocityRows},
    {"Attack part data", kAttackRows},
    {"Take-damage part data", kTakeDamageRows},
    {"Motion blur part data", kMotionBlurRows},
    {"Shortcut data", kShortcutRows},
    {"Throw data", kThrowRows},
    {"Footstep data", kFootstepRows},
    {"Particle data", kParticleRows},
    {"Position data", kPositionRows},
    {"Rotation data", {}},
    {"Sound data", kSoundRows},
    {"Extent data", kExtentRows},
};

// A keyframe of each value size: its fields are named "rotation " + bone + " [" + k + the
// row's name. Every keyframe of a track but the last is followed by its interval.
constexpr FieldRow kShortKeyRows[] = {
    {S16, "] x", InAll(0)},
    {S16, "] y", InAll(1)},
    {S16, "] z", InAll(2)},
    {U8, "] interval", InAll(3)},
};
// The interval must stay the last row here and in the short table, because ValueRows gets the
// components by dropping the last row.
constexpr FieldRow kQuaternionKeyRows[] = {
    {F32, "] quat x", InAll(0)},
    {F32, "] quat y", InAll(1)},
    {F32, "] quat z", InAll(2)},
    {F32, "] quat w", InAll(3)},
    {U8, "] interval", InAll(4)},
};

// Any size but 6 and 16 gives an empty span. componentCount turns that into 0, on which
// readRotations stops with an error.
std::span<const FieldRow> KeyRows(uint32_t valueSize)
{
    if (valueSize == TemplateTRAM::shortRotationSize)
        return kShortKeyRows;
    if (valueSize == TemplateTRAM::quaternionRotationSize)
        return kQuaternionKeyRows;
    return {};
}

// The rows of the components of a value (the key rows without the interval).
std::span<const FieldRow> ValueRows(uint32_t valueSize)
{
    const std::span<const FieldRow> key = KeyRows(valueSize);
    // An empty span is returned as it is, since its size minus one would wrap to a huge count.
    return key.empty() ? key : key.first(key.size() - 1);
}

// Reads fields that lie one after the other from position on, in a range that was checked.
// A value never reads past its own bytes, so a text of a fixed length ends there even without
// a zero byte.
void ReadRun(const FieldBlock::Range& fields, ByteView pool, uint64_t position)
{
    for (Field* field : fields) {
        const uint32_t size = field->byteSize();
        ByteView source = pool;
        // The source is cut at the end of the field while the position still counts from the start
        // of the pool. For a 16-byte text at position 100, the source ends at byte 116.
        if (position + size < source.size())
            source = source.first(static_cast<size_t>(position + size));
        ReadNum(field->valueVariant(), source, position, field->readSize());
        position += size;
    }
}

// offset + count * stride <= size, in 64 bits (count is at most 32 bits, stride small).
bool FitsIn(uint64_t offset, uint64_t count, uint64_t stride, size_t size)
{
    // Subtracting from the size avoids a sum that could wrap, and testing the offset first keeps
    // that subtraction from going below zero. Offset 100 with 3 elements of 32 bytes fits a pool
    // of 196 bytes exactly, but not one of 195.
    const uint64_t length = count * stride;
    return offset <= size && length <= size - offset;
}

// Orders are computed in 64 bits but handed on as int32_t, so the last order of a section is
// compared with this before the cast.
constexpr int64_t kLastOrder = std::numeric_limits<int32_t>::max();

} // namespace

std::array<int64_t, TemplateTRAM::sectionCount> TemplateTRAM::sectionFirstOrders() const
{
    const int64_t frames = frameCount.value();
    const int64_t bones = bodyPartCount.value();
    const bool takesDamage = animationFlags.testFlag(throwTargetFlagId);
    // Each entry is the element count times the number of rows of the section. With 10 frames and
    // 2 attack parts, the first four sections start at 1, 11, 31 and 57. The frame and position
    // budgets are granted even if the section is not read. The rotation entry treats zero frames
    // apart, because 5 * frames - 1 would be negative.
    std::array<int64_t, sectionCount> budget = {
        frames,
        2 * frames,
        13 * int64_t{attackPartCount.value()},
        takesDamage ? 2 * int64_t{takeDamagePartCount.value()} : 0,
        7 * int64_t{motionBlurPartCount.value()},
        3 * int64_t{shortcutPartCount.value()},
        rawOffset(Throw).value() != 0 ? 6 : 0,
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
    // A bone past the end of the name list is named by its number, so there is a name for each
    // bone counted in the header. readRotations takes its number of bones from the size of this
    // list.
    for (uint32_t bone = 0; bone < bodyPartCount.value(); ++bone)
        names.push_back(bone < bodyPartNames.size() ? std::string(bodyPartNames[bone]) : std::to_string(bone));
    return names;
}

size_t TemplateTRAM::componentCount(uint32_t valueSize)
{
    return ValueRows(valueSize).size();
}

// Removes the rotation section alone, so that convertToFormat can rebuild it while the other
// sections keep their fields.
void TemplateTRAM::clearRotations()
{
    if (!rotations_)
        return;
    // Both lists hold pointers to fields in rotationStore_, so they are filtered while the block
    // can still say which fields are its own. Clearing the store first would leave dangling
    // pointers in them.
    std::erase_if(auxFields, [this](const Field* field) { return rotations_->holds(field); });
    std::erase_if(rawParts, [this](const auto& part) { return rotations_->holds(part.second); });
    rotationStore_.clear();
    rotations_ = nullptr;
}

void TemplateTRAM::clearRawData()
{
    // The lists go first because they point into the stores cleared after them. The header has its
    // own store and is left alone.
    auxFields.clear();
    rawParts.clear();
    sectionStore_.clear();
    rotationStore_.clear();
    rotations_ = nullptr;
}

// Starts from nothing, so it can be called again on the same instance. It then walks the sections
// in enum order: one without elements is skipped, and the first error ends the walk. Sections read
// up to that point stay, and later ones have no fields.
void TemplateTRAM::readRawData(ByteView pool)
{
    clearRawData();
    const uint32_t frames = frameCount.value();
    // Without frames no section is read, even if some part counts are not zero. readRotations
    // relies on this, as it computes frames - 1 in unsigned numbers.
    if (frames == 0)
        return;

    const std::array<int64_t, sectionCount> firstOrders = sectionFirstOrders();
    const bool takesDamage = animationFlags.testFlag(throwTargetFlagId);
    // These counts must agree with the budgets in sectionFirstOrders: times its rows, a section's
    // count may not exceed its budget there. Throw and position data are present only if their
    // offsets are not zero, while the two tracks before the attacks are read even at offset 0. The
    // rotation entry is unused.
    const std::array<uint64_t, sectionCount> counts = {
        frames,
        frames,
        attackPartCount.value(),
        takesDamage ? takeDamagePartCount.value() : 0u,
        motionBlurPartCount.value(),
        shortcutPartCount.value(),
        rawOffset(Throw).value() != 0 ? 1u : 0u,
        footstepPartCount.value(),
        particlePartCount.value(),
        rawOffset(Position).value() != 0 ? frames : 0u,
        0,
        soundDataPartCount.value(),
        extentDataPartCount.value(),
    };

    for (size_t s = 0; s < sectionCount; ++s) {
        FieldOffset& offsetField = rawOffset(static_cast<Section>(s));
        const uint64_t offset = offsetField.value();
        if (s == Rotation) {
            // A zero offset means that there is no rotation data, which is not an error. A failed
            // read ends the whole walk, so the sound and extent sections are not read either.
            if (offset != 0 && !readRotations(pool, offset, formatVersion, firstOrders[s]))
                return;
            continue;
        }
        const uint64_t count = counts[s];
        // The offset of an empty section is not looked at, so a meaningless one does no harm.
        if (count == 0)
            continue;
        const SectionRows& section = kSections[s];
        const std::string where = txt::format("{} for instance {}", section.what, Quote(instanceName));
        // Bounds, count limit, numbering and room are all tested before the build, so a refused
        // section adds neither fields nor a raw part.
        if (!FitsIn(offset, count, RecordByteSize(section.rows), pool.size())) {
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
        // Two attack parts that start at order 31 end at 31 + 26 - 1 = 56. The limit can be passed
        // even by a small section, because the budgets of earlier sections count whether or not
        // their fields exist.
        if (firstOrder + static_cast<int64_t>(count * section.rows.size()) - 1 > kLastOrder) {
            ReportError(where + " has more fields than can be numbered.");
            return;
        }

        // Element k starts at firstOrder plus k times the number of rows, so the orders of the
        // elements follow one another without gaps.
        const RecordPart elementParts[] = {RepeatedRows{section.rows, static_cast<uint32_t>(count),
                                                        static_cast<int32_t>(firstOrder),
                                                        static_cast<int32_t>(section.rows.size())}};
        if (!RoomFor(*this, elementParts))
            return;
        const FieldBlock& elements = sectionStore_.build(elementParts, &auxFields);
        // The first field stands for the whole section: its place is what the offset field refers
        // to. It exists because the count is at least 1 here.
        rawParts.emplace_back(&offsetField, &elements[0]);
        layoutAuxFields(formatVersion);
        ReadRun(elements.fields(), pool, offset);
    }
}

// The pool need not be the level's raw data: convertToFormat passes the tracks it has just built,
// with offset 0 and the target variant. The variant parameter therefore decides the layout, not
// formatVersion, which is still Windows alpha 6 at that moment.
bool TemplateTRAM::readRotations(ByteView pool, uint64_t offset, int variant, int64_t firstOrder)
{
    const std::string name = Quote(instanceName);
    const uint32_t valueSize = compressionSize.value();
    const size_t components = componentCount(valueSize);
    if (components == 0) {
        ReportError(txt::format("Rotation data for instance {} has an unsupported compression size.", name));
        return false;
    }
    const std::vector<std::string> bones = boneNames();
    const uint64_t frames = frameCount.value();
    const uint64_t boneCount = bones.size();
    const uint64_t size = pool.size();

    const auto fieldsFit = [&](uint64_t fields) {
        if (firstOrder + static_cast<int64_t>(fields) - 1 <= kLastOrder)
            return true;
        ReportError(txt::format("Rotation data for instance {} has more fields than can be numbered.", name));
        return false;
    };
    // Returns false like fieldsFit on failure, so that a caller can report and leave in one
    // statement.
    const auto limitReached = [&] {
        ReportError(txt::format("Rotation data for instance {} exceeds the safety limit of {} values.", name,
                                rotationValueLimit));
        return false;
    };

    if (variant != kWinA6) {
        // Keyframed: a header of one 16-bit track start per bone, then per bone keyframes with
        // an interval byte between each two, until the intervals reach the last frame.
        if (!FitsIn(offset, boneCount, 2, pool.size())) {
            ReportError(txt::format("Rotation header for instance {} is out of bounds.", name));
            return false;
        }
        const std::string trackOutOfBounds = txt::format("Rotation track for instance {} is out of bounds.", name);
        std::vector<uint64_t> trackStarts(boneCount);
        std::vector<uint32_t> keyCounts(boneCount);
        // Counted over all bones. Tracks may overlap or even start at the same byte, so the size
        // of the pool alone does not bound the number of keyframes.
        uint64_t totalKeys = 0;
        for (uint64_t bone = 0; bone < boneCount; ++bone) {
            uint16_t entry = 0;
            ReadNum(entry, pool, offset + 2 * bone);
            // The header entry counts from the start of the rotation data, not from the start of
            // the pool.
            const uint64_t start = offset + entry;
            uint64_t position = start;
            uint64_t frame = 0;
            uint32_t keys = 0;
            // This pass measures the track and makes no fields. With 10 frames and 6-byte values,
            // intervals of 4 and 5 put keyframes at frames 0, 4 and 9: three keys in 7 + 7 + 6 =
            // 20 bytes.
            while (true) {
                // The position is compared first, because size - position would wrap if the track
                // started past the end of the pool.
                if (position > size || size - position < valueSize) {
                    ReportError(trackOutOfBounds);
                    return false;
                }
                ++keys;
                if (++totalKeys > rotationValueLimit)
                    return limitReached();
                // The last keyframe has no interval byte, so the loop must end before looking for
                // one. An interval may also carry the track past the last frame, which ends it
                // just the same.
                if (frame >= frames - 1)
                    break;
                if (size - position < valueSize + 1u) {
                    ReportError(trackOutOfBounds);
                    return false;
                }
                const uint8_t interval = pool[static_cast<size_t>(position + valueSize)];
                // Since each interval is at least 1, a track has at most one keyframe per frame,
                // and the budget in sectionFirstOrders depends on that.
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
        // No bones means no header and no tracks, so the section gets neither fields nor a raw
        // part.
        if (boneCount == 0) {
            layoutAuxFields(variant);
            return true;
        }
        // The header, the values and an interval after each keyframe but a track's last.
        if (!fieldsFit(1 + totalKeys * components + totalKeys - boneCount))
            return false;
        // The same number of fields as tested above. Two bones with 3 and 1 keyframes of three
        // components give 1 header, 12 components and 2 intervals, 15 in all. The bytes held by
        // the header blob are asked for separately.
        if (!roomFor(1 + totalKeys * components + totalKeys - boneCount,
                     LoadBudget::AllocationBytes(2 * boneCount)))
            return false;

        const FieldBlock& fields =
            makeKeyframedRotations(static_cast<int32_t>(firstOrder), bones, keyCounts, valueSize);
        ByteArray& header = static_cast<FieldDataBlob&>(fields[0]).value();
        const auto headerStart = pool.begin() + static_cast<std::ptrdiff_t>(offset);
        // The track starts are copied as they were read. They stay right wherever the section is
        // put later, since they count from its own start.
        header.assign(headerStart, headerStart + static_cast<std::ptrdiff_t>(2 * boneCount));
        layoutAuxFields(variant);

        // Each track's values and intervals lie one after the other from its start.
        size_t next = 1;
        for (uint64_t bone = 0; bone < boneCount; ++bone) {
            // Three keyframes of three components have 3 * 4 - 1 = 11 fields. The subtraction
            // cannot wrap, as each track was counted with at least one keyframe.
            const size_t trackFields = keyCounts[bone] * (components + 1) - 1;
            ReadRun(fields.fields().subspan(next, trackFields), pool, trackStarts[bone]);
            next += trackFields;
        }
        return true;
    }

    // Windows alpha 6: one value per bone in every frame, frame by frame, without a header.
    const uint64_t values = frames * boneCount;
    // With no values the offset is not checked, since nothing will be read from it.
    if (values > 0 && !FitsIn(offset, values, valueSize, pool.size())) {
        ReportError(txt::format("Rotation data for instance {} is out of bounds.", name));
        return false;
    }
    // With 19 bones, 15789 frames still pass and 15790 do not.
    if (values > rotationValueLimit)
        return limitReached();
    if (!fieldsFit(values * components) || !roomFor(values * components))
        return false;
    if (values == 0) {
        layoutAuxFields(variant);
        return true;
    }
    const FieldBlock& fields =
        makeFrameRotations(static_cast<int32_t>(firstOrder), bones, static_cast<uint32_t>(frames), valueSize);
    layoutAuxFields(variant);
    // The fields were made frame by frame and bone by bone, just as the bytes lie, so one run
    // reads them all.
    ReadRun(fields.fields(), pool, offset);
    // Entered here because makeFrameRotations leaves it to its caller, while
    // makeKeyframedRotations enters the raw part itself.
    rawParts.emplace_back(&rawOffset(Rotation), &fields[0]);
    return true;
}

FieldBlock& TemplateTRAM::makeKeyframedRotations(int32_t firstOrder, const std::vector<std::string>& bones,
                                                 std::span<const uint32_t> keyCounts, uint32_t valueSize)
{
    const std::span<const FieldRow> keyRows = KeyRows(valueSize);
    const std::span<const FieldRow> valueRows = ValueRows(valueSize);
    const size_t boneCount = std::min(bones.size(), keyCounts.size());

    // Not listed: the header's bytes are the track starts that the keyframes show.
    static constexpr FieldRow kHeaderRows[] = {{DataBlob, "rotation track header", InAll(0)}};
    std::vector<std::string> prefixes;
    // This reserve is required: the parts keep pointers to the text of these strings, and a vector
    // that grew would move short strings and leave those pointers dangling.
    prefixes.reserve(boneCount);
    std::vector<RecordPart> parts;
    parts.reserve(1 + 2 * boneCount);
    parts.emplace_back(PlacedRows{kHeaderRows, firstOrder});
    const auto keyStride = static_cast<int32_t>(keyRows.size());
    const auto valueStride = static_cast<int32_t>(valueRows.size());
    int32_t order = firstOrder + 1;
    for (size_t bone = 0; bone < boneCount; ++bone) {
        const uint32_t keys = keyCounts[bone];
        // Also keeps keys - 1 below from wrapping.
        if (keys == 0)
            continue;
        const char* prefix = prefixes.emplace_back("rotation " + bones[bone] + " [").c_str();
        // Every keyframe but the track's last is followed by its interval.
        parts.emplace_back(RepeatedRows{keyRows, keys - 1, order, keyStride, Numbering::Joined, prefix, 0});
        // A track of three short keyframes takes 4 orders for each of the first two and 3 for the
        // last, 11 together.
        order += static_cast<int32_t>(keys - 1) * keyStride;
        // The last value is numbered from keys - 1, so its name carries on from the keyframes
        // before it.
        parts.emplace_back(RepeatedRows{valueRows, 1, order, valueStride, Numbering::Joined, prefix, keys - 1});
        order += valueStride;
    }

    FieldBlock& fields = rotationStore_.build(std::span<const RecordPart>(parts), &auxFields);
    rotations_ = &fields;
    auto& header = static_cast<FieldDataBlob&>(fields[0]);
    header.visibleFlag() = false;
    header.setReservedSize(static_cast<uint32_t>(2 * boneCount));
    // The header field is the first of the section, so the offset in the record refers to the
    // track starts and not to the first keyframe.
    rawParts.emplace_back(&rawOffset(Rotation), &header);
    return fields;
}

FieldBlock& TemplateTRAM::makeFrameRotations(int32_t firstOrder, const std::vector<std::string>& bones,
                                             uint32_t frames, uint32_t valueSize)
{
    // One record per frame: per bone its components, "rotation [" + f + "] " + bone + component.
    const std::span<const FieldRow> valueRows = ValueRows(valueSize);
    std::vector<std::string> names;
    // As with the prefixes of keyframed tracks, the rows point into these strings, so the vector
    // must not grow beyond what is reserved here.
    names.reserve(bones.size() * valueRows.size());
    std::vector<FieldRow> rows;
    rows.reserve(bones.size() * valueRows.size());
    for (const std::string& bone : bones)
        for (const FieldRow& component : valueRows) {
            // The key row's name without its "]": the component.
            const std::string& rowName = names.emplace_back("] " + bone + (component.name + 1));
            // The order is the row's position within one frame. Component c of bone b in frame f
            // thus becomes field (f * bones + b) * components + c, the formula by which
            // rotationsAsKeyframes finds it again.
            rows.push_back({component.fieldClass, rowName.c_str(), InAll(static_cast<int32_t>(rows.size()))});
        }
    FieldBlock& fields = rotationStore_.build(
        {RepeatedRows{rows, frames, firstOrder, static_cast<int32_t>(rows.size()), Numbering::Joined, "rotation [", 0}},
        &auxFields);
    // convertToFormat compares the size of this block with the expected number of values before it
    // rebuilds the tracks.
    rotations_ = &fields;
    return fields;
}
