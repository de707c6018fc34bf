// Animation conversion from Windows alpha 6 to the retail layout, and the sample instance.
#include "model/CreateFunctions.h"
#include "model/GameData.h"
#include "templates/TemplateTRAM.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "support/CaptureStreams.h"
#include "templates/AnimationFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

using S = TemplateTRAM::Section;

// Linear search by exact name, first match wins. It gives nullptr when no main field has the name,
// and callers in ReadBack dereference the result directly, so they may only ask for names that
// both templates have.
Field* MainField(Template& t, std::string_view name)
{
    for (Field* field : t.mainFields)
        if (field->name() == name)
            return field;
    return nullptr;
}

// The aux record as the export writes it: every present field at its size, in layout order.
FixtureBytes AuxBytes(const Template& t)
{
    // The record is built from the fields alone, without looking at the raw data they were read
    // from, so it shows what the layout would really write.
    ByteArray out;
    for (Field* field : t.auxFields) {
        // A negative offset marks a field that has no place in the record. The loop stops here
        // instead of skipping, so a field placed after an absent one would be left out of the
        // bytes.
        if (field->currentOffset() < 0)
            break;
        // The bytes written so far must end exactly where the next field begins. A gap, an overlap
        // or a field out of order is reported here by name, before it can shift everything behind
        // it.
        EXPECT_EQ(static_cast<size_t>(field->currentOffset()), out.size()) << field->name();
        WriteNum(out, field->valueVariant(), field->byteSize());
    }
    return out;
}

// Every aux field, listed or not, with its aux offset.
std::string AuxDump(const Template& t)
{
    // Offsets are part of the text, so comparing two dumps catches a moved field as well as a
    // changed value. Main fields are not in it; tests that care about those check them separately.
    std::string text;
    for (Field* field : t.auxFields)
        text += std::string(field->name()) + " (" + std::to_string(field->currentOffset()) + "): " + field->toString()
                + "\n";
    return text;
}

// A PC 1.0 animation with the header of the converted one, each raw offset pointing at its
// part in the converted aux record, reading that record back as raw data.
std::unique_ptr<TemplateTRAM> ReadBack(TemplateTRAM& converted)
{
    auto copy = std::make_unique<TemplateTRAM>("TRAMtest", 1);
    // The copy starts with its own main values, so each one is overwritten from the converted
    // animation. The counts and the compression have to match before readRawData, because the
    // section sizes depend on them.
    for (Field* field : copy->mainFields) {
        Field* source = MainField(converted, field->name());
        // The visitor gets a pointer to the concrete value type, and std::get asks the source for
        // that same type. If the two fields held different types it would throw
        // std::bad_variant_access instead of converting silently.
        std::visit(
            [&](auto* destination) {
                using T = std::remove_pointer_t<decltype(destination)>;
                *destination = *std::get<T*>(source->valueVariant());
            },
            field->valueVariant());
    }
    // This must come after the copying loop, which brought over the offsets into the original raw
    // file. AuxBytes starts at 0, so the aux offset of a part's first field is also its raw offset
    // there. Sections without a raw part keep the copied value.
    for (const auto& [offsetField, first] : converted.rawParts)
        *std::get<uint32_t*>(MainField(*copy, offsetField->name())->valueVariant()) =
            static_cast<uint32_t>(first->currentOffset());
    CaptureStreams capture;
    // Any error message during this read fails the test, so a damaged track or a wrong offset
    // shows up even before the fields are compared.
    copy->readRawData(AuxBytes(converted));
    EXPECT_EQ(capture.err(), "");
    return copy;
}

// The names come in the order of rawParts, so comparing them checks the sequence of the parts as
// well as which ones exist.
std::vector<std::string> RawPartOffsetNames(const Template& t)
{
    std::vector<std::string> names;
    for (const auto& part : t.rawParts)
        names.emplace_back(part.first->name());
    return names;
}

// Windows alpha 6 rotations of the frames and bones, frame f, bone b holding 100f + b.
AnimationHeader Alpha6Rotations(uint16_t frames, uint16_t bones, uint16_t compression, FixtureBytes& raw)
{
    // Heights take 4 bytes per frame and velocities 8, so the rotations begin at 12 bytes per
    // frame. With 2 frames the velocities lie at 8 and the rotations at 24. Those first two tracks
    // are all zeros.
    AnimationHeader h;
    h.frames = frames;
    h.bodyParts = bones;
    h.compression = compression;
    h.offsets[S::HorizontalVelocity] = 4u * frames;
    h.offsets[S::Rotation] = 12u * frames;
    Bytes r;
    r.zeros(12u * frames);
    for (uint32_t f = 0; f < frames; ++f)
        for (uint32_t b = 0; b < bones; ++b) {
            // Compression 6 stores three 16-bit values, 6 bytes per rotation; the other branch
            // stores four floats, 16 bytes. Only x carries 100f + b, so a test that checks x can
            // tell which frame and bone a value came from.
            if (compression == 6)
                r.u16(static_cast<uint16_t>(100 * f + b)).u16(static_cast<uint16_t>(f)).u16(static_cast<uint16_t>(b));
            else
                r.u32(FloatBits(static_cast<float>(100 * f + b))).u32(0).u32(0).u32(FloatBits(1.0f));
        }
    raw = r.data;
    return h;
}

} // namespace

TEST(TemplateTRAMConversion, AnAlpha6AnimationFromALevelBecomesKeyframed)
{
    const SmallAnimation small = MakeSmallAnimation(true);
    GameDataFixture fixture;
    fixture.variant = kWinA6;
    fixture.instances = {{"TRAM", "TRAMKONCOMpunch", 0, AnimationPacket(kWinA6, small.header)}};
    fixture.templates = {{kTRAMChecksumAlpha6, "TRAM", 1}};
    TempFolder temp;
    temp.write("level1.raw", small.raw.data);
    const OpenedGameData opened = OpenGameData(temp.write("level1.dat", fixture.build()), 9);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    auto* t = dynamic_cast<TemplateTRAM*>(opened.data->instances().at(0).get());
    ASSERT_NE(t, nullptr);
    // Taken before the conversion, since the rotation fields are replaced in place and the later
    // comparison needs the old text of the sections in front of them.
    const std::string before = AuxDump(*t);

    CaptureStreams capture;
    // The main size is checked below for the retail layout, so the main fields are laid out for
    // version 1 here. The other tests convert without this call.
    t->layoutMainFields(1);
    ASSERT_TRUE(t->convertToFormat(1));
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(t->targetFormatVersion, 1);
    // Only the target moves. The format version still tells how the instance was read.
    EXPECT_EQ(t->formatVersion, 0);
    EXPECT_EQ(t->getMainSize(), 392u);

    // Per bone, one keyframe per frame with an interval of 1 between each two: tracks of
    // 3 * 7 - 1 = 20 bytes after a header of 4.
    ASSERT_NE(TrackHeader(*t), nullptr);
    // Two 16-bit track starts, low byte first: pelvis at 4, directly after the header, and left
    // thigh at 4 + 20 = 24.
    EXPECT_EQ(TrackHeader(*t)->value(), (FixtureBytes{4, 0, 24, 0}));
    // Values were stored frame by frame and are now grouped by bone: x is 10f + b, so left thigh
    // in frame 2 still has 21. The last keyframe of each track has no interval because no keyframe
    // follows it.
    EXPECT_EQ(t->dumpFields(false, "rotation -[-", ""),
              "  rotation pelvis [0] x: 0\n"
              "  rotation pelvis [0] y: 100\n"
              "  rotation pelvis [0] z: 0\n"
              "  rotation pelvis [0] interval: 1\n"
              "  rotation pelvis [1] x: 10\n"
              "  rotation pelvis [1] y: 100\n"
              "  rotation pelvis [1] z: -10\n"
              "  rotation pelvis [1] interval: 1\n"
              "  rotation pelvis [2] x: 20\n"
              "  rotation pelvis [2] y: 100\n"
              "  rotation pelvis [2] z: -20\n"
              "  rotation left thigh [0] x: 1\n"
              "  rotation left thigh [0] y: 100\n"
              "  rotation left thigh [0] z: -1\n"
              "  rotation left thigh [0] interval: 1\n"
              "  rotation left thigh [1] x: 11\n"
              "  rotation left thigh [1] y: 100\n"
              "  rotation left thigh [1] z: -11\n"
              "  rotation left thigh [1] interval: 1\n"
              "  rotation left thigh [2] x: 21\n"
              "  rotation left thigh [2] y: 100\n"
              "  rotation left thigh [2] z: -21\n");
    const auto aux = AuxByName(*t);
    // The header takes the first order reserved for the rotation section and the keyframe fields
    // count on from it, which keeps the rebuilt fields sorted between the position and extent
    // data.
    const int32_t first = static_cast<int32_t>(t->sectionFirstOrders()[S::Rotation]);
    EXPECT_EQ(aux.at("rotation track header").order, first);
    EXPECT_EQ(aux.at("rotation pelvis [0] x").order, first + 1);
    // The rotation part is back in its place, the sections after it follow.
    EXPECT_EQ(RawPartOffsetNames(*t),
              (std::vector<std::string>{"height track raw offset", "horizontal velocities raw offset",
                                        "attack data raw offset", "take-damage data raw offset",
                                        "motion blur data raw offset", "shortcut data raw offset",
                                        "throw data raw offset", "footstep data raw offset",
                                        "particle data raw offset", "position data raw offset",
                                        "rotation data raw offset", "extent data raw offset"}));
    // The last z takes 2 bytes and the extents start right behind it. The rotations grew from 3 *
    // 2 * 6 = 36 bytes to 4 + 2 * 20 = 44, so the later offsets must have been laid out again.
    EXPECT_EQ(aux.at("extent frame [0]").offset, aux.at("rotation left thigh [2] z").offset + 2);
    // Everything but the rotations is as it was read.
    EXPECT_EQ(before.substr(0, before.find("rotation [")), AuxDump(*t).substr(0, AuxDump(*t).find("rotation track")));

    // Read back as retail raw data, the written record gives the same fields.
    EXPECT_EQ(AuxDump(*ReadBack(*t)), AuxDump(*t));

    // The same target again changes nothing; another retail target keeps the retail fields.
    const std::string converted = AuxDump(*t);
    EXPECT_TRUE(t->convertToFormat(1));
    // Retail to retail only updates the target. Rebuilding here would treat keyframes as
    // frame-by-frame rotations, so the dump must stay identical.
    EXPECT_TRUE(t->convertToFormat(3));
    EXPECT_EQ(t->targetFormatVersion, 3);
    EXPECT_EQ(AuxDump(*t), converted);
    EXPECT_EQ(capture.err(), "");
}

TEST(TemplateTRAMConversion, TargetsThatChangeNothingOrAreRefused)
{
    struct Case {
        int read;
        int target;
        bool result;
        int targetAfter;
        const char* err;
    };
    // Each row gives the version read, the target asked for, the result, the target afterwards and
    // the message. A refused conversion leaves the target at the version that was read.
    const Case cases[] = {
        {3, 1, true, 3, ""}, // the retail variants share one layout
        {1, 1, true, 1, ""},
        {1, 0, false, 1, "Advisory: Conversion of TRAM to Win alpha 6 format is not supported at this time.\n"},
        {0, 0, true, 0, ""},
    };
    for (const Case& c : cases) {
        const SmallAnimation small = MakeSmallAnimation(c.read == 0);
        ReadAnimation read = Read(c.read, small.header, small.raw.data);
        ASSERT_EQ(read.err, "");
        // A nonzero marker in a main field, which AuxDump would not show. It must survive all four
        // cases, since this field is cleared only when alpha 6 data goes to a retail target.
        read.t->firstInvulnerableFrame.value() = 5;
        const std::string before = AuxDump(*read.t);
        CaptureStreams capture;
        EXPECT_EQ(read.t->convertToFormat(c.target), c.result) << c.read << " to " << c.target;
        EXPECT_EQ(capture.err(), c.err) << c.read << " to " << c.target;
        EXPECT_EQ(read.t->targetFormatVersion, c.targetAfter) << c.read << " to " << c.target;
        EXPECT_EQ(AuxDump(*read.t), before) << c.read << " to " << c.target;
        EXPECT_EQ(read.t->firstInvulnerableFrame.value(), 5u);
    }
}

TEST(TemplateTRAMConversion, Alpha6FieldsThatRetailHasAreCleared)
{
    // No rotation data: only the four retail fields change.
    FixtureBytes raw;
    AnimationHeader h = Alpha6Rotations(2, 19, 6, raw);
    // An offset of 0 means that there is no rotation section, even though the bytes are still in
    // the raw data. No rotation fields are made, so the aux record has nothing to rebuild.
    h.offsets[S::Rotation] = 0;
    ReadAnimation read = Read(0, h, raw);
    TemplateTRAM& t = *read.t;
    // Set after the read, so that they cannot influence the parse. All four are nonzero, so each
    // zero expected below proves that the conversion cleared that field.
    t.rawOffset(S::Sound).value() = 1;
    t.soundDataPartCount.value() = 2;
    t.firstInvulnerableFrame.value() = 3;
    t.lastInvulnerableFrame.value() = 4;
    const std::string before = AuxDump(t);
    EXPECT_TRUE(t.convertToFormat(1));
    EXPECT_EQ(t.targetFormatVersion, 1);
    EXPECT_EQ(t.rawOffset(S::Sound).value(), 0u);
    EXPECT_EQ(t.soundDataPartCount.value(), 0u);
    EXPECT_EQ(t.firstInvulnerableFrame.value(), 0u);
    EXPECT_EQ(t.lastInvulnerableFrame.value(), 0u);
    EXPECT_EQ(AuxDump(t), before);
}

TEST(TemplateTRAMConversion, TrackHeadersOfTheRebuiltRotations)
{
    struct Case {
        uint16_t frames;
        uint16_t compression;
        uint16_t firstEntry;
        uint16_t step; // between the entries of two bones
        size_t intervals;
    };
    // The header of 19 entries takes 38 bytes, so the first track starts there. A step is frames *
    // value size + (frames - 1) interval bytes: 2 * 6 + 1 = 13, or 3 * 16 + 2 = 50. The interval
    // total is 19 * (frames - 1), so a single frame has none.
    for (const Case& c : {Case{2, 6, 38, 13, 19}, Case{1, 6, 38, 6, 0}, Case{1, 16, 38, 16, 0}, Case{3, 16, 38, 50, 38}}) {
        FixtureBytes raw;
        const AnimationHeader h = Alpha6Rotations(c.frames, 19, c.compression, raw);
        ReadAnimation read = Read(0, h, raw);
        ASSERT_EQ(read.err, "");
        TemplateTRAM& t = *read.t;
        ASSERT_TRUE(t.convertToFormat(1));
        ASSERT_NE(TrackHeader(t), nullptr);
        const FixtureBytes& header = TrackHeader(t)->value();
        // An assertion that ends the test, because the loop below indexes up to byte 37.
        ASSERT_EQ(header.size(), 38u);
        for (uint16_t b = 0; b < 19; ++b)
            EXPECT_EQ(header[2 * b] | header[2 * b + 1] << 8, c.firstEntry + b * c.step) << c.frames << " " << b;
        const size_t components = c.compression == 6 ? 3 : 4;
        // The leading 1 is the track header, whose name also starts with "rotation ". Two frames
        // at compression 6 give 1 + 19 * 2 * 3 + 19 = 134 fields.
        EXPECT_EQ(CountStartingWith(t, "rotation "), 1 + 19 * c.frames * components + c.intervals);
        EXPECT_EQ(CountRotationFields(t).intervals, c.intervals);
        // Frame f of bone b keeps the value it had: 100f + b.
        const auto aux = AuxByName(t);
        // The right hand is bone 18, the last one, so its last keyframe is the final value of the
        // whole section. With three frames it holds 200 + 18 = 218; an error in regrouping the
        // bones would most likely show here.
        const std::string last = "rotation right hand [" + std::to_string(c.frames - 1) + "]";
        EXPECT_EQ(aux.at(last + (components == 3 ? " x" : " quat x")).text,
                  components == 3 ? std::to_string(100 * (c.frames - 1) + 18)
                                  : std::to_string(100 * (c.frames - 1) + 18) + ".00000");
        // Read back as retail data, each track gives one keyframe per frame.
        const std::unique_ptr<TemplateTRAM> back = ReadBack(t);
        EXPECT_EQ(AuxDump(*back), AuxDump(t));
        EXPECT_EQ(CountRotationFields(*back).intervals, c.intervals);
    }
}

TEST(TemplateTRAMConversion, RotationsTooLargeForTheTrackHeaderAreRefused)
{
    // Nineteen bones of 6-byte values: the last track starts at 38 + 18 (7F - 1), which fits
    // 16 bits up to 519 frames.
    for (uint16_t frames : {uint16_t{519}, uint16_t{520}}) {
        FixtureBytes raw;
        ReadAnimation read = Read(0, Alpha6Rotations(frames, 19, 6, raw), raw);
        ASSERT_EQ(read.err, "");
        TemplateTRAM& t = *read.t;
        // A marker for the refused case: the size has to be checked before any retail field is
        // cleared, or the 3 would be lost although the conversion failed.
        t.firstInvulnerableFrame.value() = 3;
        const std::string before = AuxDump(t);
        CaptureStreams capture;
        const bool converted = t.convertToFormat(1);
        if (frames == 519) {
            EXPECT_TRUE(converted);
            EXPECT_EQ(capture.err(), "");
            ASSERT_NE(TrackHeader(t), nullptr);
            // Bytes 36 and 37 are the entry of bone 18. At 519 frames it is 38 + 18 * 3632 =
            // 65414; one more frame adds 18 * 7 = 126 and gives 65540, above the 65535 that 16
            // bits can hold.
            EXPECT_EQ(TrackHeader(t)->value()[36] | TrackHeader(t)->value()[37] << 8, 38 + 18 * 3632);
            continue;
        }
        EXPECT_FALSE(converted);
        EXPECT_EQ(capture.err(), "Error: Rotation data for instance \"TRAMtest\" is too large for the track offsets "
                                 "of the retail format; it cannot be converted.\n");
        // A refusal must leave the instance exactly as it was read: same target, same main fields,
        // same aux record.
        EXPECT_EQ(t.targetFormatVersion, 0);
        EXPECT_EQ(t.firstInvulnerableFrame.value(), 3u);
        EXPECT_EQ(AuxDump(t), before);
    }
}

TEST(TemplateTRAMConversion, RotationsThatWereNotReadStayAbsent)
{
    // The rotation data runs past the raw data, so the parse stopped there.
    FixtureBytes raw;
    const AnimationHeader h = Alpha6Rotations(2, 19, 6, raw);
    // One byte short is enough to lose the whole section: the two sections before it stay, and no
    // rotation field is made.
    raw.resize(raw.size() - 1);
    ReadAnimation read = Read(0, h, raw);
    ASSERT_EQ(read.err, "Error: Rotation data for instance \"TRAMtest\" is out of bounds.\n");
    TemplateTRAM& t = *read.t;
    const std::string before = AuxDump(t);
    // The header still names a rotation offset and a bone count, so the conversion has to go by
    // the fields that exist. It succeeds without rotations and must not invent a track header for
    // them.
    EXPECT_TRUE(t.convertToFormat(1));
    EXPECT_EQ(t.targetFormatVersion, 1);
    EXPECT_EQ(TrackHeader(t), nullptr);
    EXPECT_EQ(AuxDump(t), before);
    EXPECT_EQ(RawPartOffsetNames(t), (std::vector<std::string>{"height track raw offset",
                                                                "horizontal velocities raw offset"}));
}

TEST(TemplateTRAMConversion, TheSampleHoldsEverySectionOnce)
{
    std::unique_ptr<Template> made = createTemplateTRAM("<temp>", 3);
    // The cast to a reference throws std::bad_cast if the factory made another type, so no null
    // check is needed.
    auto& t = dynamic_cast<TemplateTRAM&>(*made);
    CaptureStreams capture;
    made->populateSample();
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(t.formatVersion, 3);
    EXPECT_EQ(t.auxFields.size(), 111u);
    // The last part, the extent, starts at 312 and takes 12 bytes, which gives 324.
    EXPECT_EQ(t.getRawDataSize(), 324u);
    ASSERT_EQ(t.rawParts.size(), 13u);
    // Each part lies in the aux record where its raw offset put it in the sample block.
    const uint32_t offsets[] = {0, 4, 12, 44, 48, 60, 68, 90, 94, 118, 126, 278, 312};
    // Indexing by section works only because all thirteen are present here; an absent section
    // would shift the parts behind it. The raw offset and the aux offset agree because the sample
    // block starts at 0.
    for (size_t s = 0; s < 13; ++s) {
        EXPECT_EQ(*std::get<uint32_t*>(t.rawParts[s].first->valueVariant()), offsets[s]) << s;
        EXPECT_EQ(t.rawParts[s].second->currentOffset(), static_cast<int32_t>(offsets[s])) << s;
    }
    ASSERT_NE(TrackHeader(t), nullptr);
    EXPECT_EQ(t.rawParts[S::Rotation].second, TrackHeader(t));
    // One frame of 6-byte values makes each track 6 bytes long without an interval, so the starts
    // run 38, 44 and so on up to 38 + 6 * 18 = 146. They all fit one byte, hence the constant 0 as
    // the high byte.
    FixtureBytes header;
    for (uint16_t i = 0; i < 19; ++i)
        header.insert(header.end(), {static_cast<uint8_t>(38 + 6 * i), 0});
    EXPECT_EQ(TrackHeader(t)->value(), header);
    EXPECT_EQ(CountRotationFields(t).components, 3 * 19u);
    EXPECT_EQ(CountRotationFields(t).intervals, 0u);
    EXPECT_EQ(CountStartingWith(t, "take damage"), 2u);
    EXPECT_EQ(CountStartingWith(t, "sound"), 2u);
    // Every value is zero.
    for (const Field* field : t.auxFields) {
        // Numbers print as "0" or "0.00000", so their text may contain nothing but zeros and
        // points. Fields of other kinds are not checked here.
        if (field->kind() == FieldKind::Number) {
            EXPECT_EQ(field->toString().find_first_not_of("0."), std::string::npos) << field->name();
        }
    }
}
