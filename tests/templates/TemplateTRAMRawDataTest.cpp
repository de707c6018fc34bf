// Animation raw data: thirteen sections read into element fields, one raw part each, with
// every count and offset checked against the raw data before its section makes a field.
#include "model/GameData.h"
#include "templates/TemplateTRAM.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "support/CaptureStreams.h"
#include "templates/AnimationFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <vector>

namespace {

using S = TemplateTRAM::Section;

// (offset field, first field) of each raw part, by name.
std::vector<std::pair<std::string, std::string>> RawPartNames(const Template& t)
{
    std::vector<std::pair<std::string, std::string>> parts;
    for (const auto& [offsetField, first] : t.rawParts)
        parts.emplace_back(offsetField->name(), first->name());
    return parts;
}

} // namespace

TEST(TemplateTRAMRawData, ASmallAnimationLoadsFromTheRawFileInARetailAndAnAlpha6Level)
{
    for (Variant variant : {kPC10, kWinA6}) {
        const bool alpha6 = variant == kWinA6;
        const SmallAnimation small = MakeSmallAnimation(alpha6);
        GameDataFixture fixture;
        fixture.variant = variant;
        fixture.instances = {{"TRAM", "TRAMKONCOMpunch", 0, AnimationPacket(variant, small.header)}};
        fixture.templates = {{alpha6 ? kTRAMChecksumAlpha6 : kTRAMChecksumRetail, "TRAM", 1}};
        TempFolder temp;
        temp.write("level1.raw", small.raw.data);
        const OpenedGameData opened = OpenGameData(temp.write("level1.dat", fixture.build()), 9);
        ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
        EXPECT_EQ(opened.err, "");
        const auto* t = dynamic_cast<const TemplateTRAM*>(opened.data->instances().at(0).get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->frameCount.value(), 3u);

        // One raw part per section that has elements, in section order.
        std::vector<std::pair<std::string, std::string>> parts = {
            {"height track raw offset", "height track [0]"},
            {"horizontal velocities raw offset", "horiz vel X [0]"},
            {"attack data raw offset", "attack damaging bones [0]"},
            {"take-damage data raw offset", "take damage amount [0]"},
            {"motion blur data raw offset", "motion blur bones [0]"},
            {"shortcut data raw offset", "shortcut state [0]"},
            {"throw data raw offset", "throw target X [0]"},
            {"footstep data raw offset", "footstep frame [0]"},
            {"particle data raw offset", "particle start frame [0]"},
            {"position data raw offset", "position X [0]"},
            {"rotation data raw offset", alpha6 ? "rotation [0] pelvis x" : "rotation track header"},
            {"sound data raw offset", "sound OSBD name [0]"},
            {"extent data raw offset", "extent frame [0]"},
        };
        if (alpha6)
            parts.erase(parts.begin() + S::Sound);
        EXPECT_EQ(RawPartNames(*t), parts);

        // The aux record is the sections one after the other, as in the raw data.
        const std::map<std::string, AuxField> aux = AuxByName(*t);
        for (const auto& [offsetField, first] : t->rawParts) {
            const uint32_t rawOffset = *std::get<uint32_t*>(offsetField->valueVariant());
            EXPECT_EQ(first->currentOffset(), static_cast<int32_t>(rawOffset) - 16) << first->name();
        }
        EXPECT_EQ(t->getRawDataSize(), small.raw.size() - 16);

        const std::map<std::string, std::string> expected = {
            {"height track [2]", "3.00000"},
            {"horiz vel Z [0]", "-0.50000"},
            {"horiz vel Z [2]", "4.00000"},
            {"attack damaging bones [0]", "pelvis, left thigh"},
            {"attack knockback [0]", "0.25000"},
            {"attack flags [0]", "unblockable, lowAttack"},
            {"attack damage [0]", "10"},
            {"attack opponent anim type [0]", "HitOverlay"},
            {"attack block stagger [0]", "6"},
            {"attack precedence [0]", "7"},
            {"attack extent idx [0]", "8"},
            {"attack pad [0]", "0xAABB"},
            {"take damage amount [0]", "20"},
            {"motion blur bones [0]", "chest"},
            {"motion blur frame interval [0]", "5"},
            {"motion blur pad [0]", "0xCC"},
            {"shortcut state [0]", "Stand"},
            {"shortcut overrides atomic [0]", "1"},
            {"throw distance [0]", "5.00000"},
            {"throw target anim type [0]", "Throw"},
            {"footstep type [0]", "both"},
            {"particle body part [0]", "head"},
            {"particle class name [0]", "spark"},
            {"position X [2]", "-3"},
            {"position height span [1]", "300"},
            {"position ground offset [0]", "-4"},
            {"extent distance [0]", "3"},
            {"extent min Y [0]", "-5"},
            {"extent max Y [0]", "6"},
        };
        for (const auto& [name, text] : expected) {
            auto it = aux.find(name);
            ASSERT_NE(it, aux.end()) << name;
            EXPECT_EQ(it->second.text, text) << name;
        }
        // Precedence, extent index and the paddings are shown, not exported.
        for (const char* name : {"attack precedence [0]", "attack extent idx [0]", "attack pad [0]",
                                 "motion blur pad [0]", "particle pad [0]", "extent pad [0]"})
            EXPECT_TRUE(aux.at(name).visible && !aux.at(name).exported) << name;
        EXPECT_TRUE(aux.at("attack damage [0]").exported);

        if (alpha6) {
            EXPECT_EQ(aux.count("sound OSBD name [0]"), 0u);
            EXPECT_EQ(CountStartingWith(*t, "rotation ["), 18u);
            EXPECT_EQ(aux.at("rotation [2] left thigh x").text, "21");
            EXPECT_EQ(aux.at("rotation [2] left thigh z").text, "-21");
            EXPECT_EQ(aux.at("rotation [0] pelvis y").text, "100");
        } else {
            EXPECT_EQ(aux.at("sound OSBD name [0]").text, "sound_osbd");
            EXPECT_EQ(aux.at("sound start frame [0]").text, "2");
            // The header is kept as bytes and not listed; the keyframes and intervals follow it.
            EXPECT_FALSE(aux.at("rotation track header").visible);
            EXPECT_EQ(t->rotationTrackHeader->value(), (FixtureBytes{4, 0, 24, 0}));
            const int32_t header = aux.at("rotation track header").order;
            EXPECT_EQ(t->dumpFields(false, "rotation -[-", ""),
                      "  rotation pelvis [0] x: 1\n"
                      "  rotation pelvis [0] y: 2\n"
                      "  rotation pelvis [0] z: 3\n"
                      "  rotation pelvis [0] interval: 1\n"
                      "  rotation pelvis [1] x: 4\n"
                      "  rotation pelvis [1] y: 5\n"
                      "  rotation pelvis [1] z: 6\n"
                      "  rotation pelvis [1] interval: 1\n"
                      "  rotation pelvis [2] x: 7\n"
                      "  rotation pelvis [2] y: 8\n"
                      "  rotation pelvis [2] z: 9\n"
                      "  rotation left thigh [0] x: 10\n"
                      "  rotation left thigh [0] y: 11\n"
                      "  rotation left thigh [0] z: 12\n"
                      "  rotation left thigh [0] interval: 5\n"
                      "  rotation left thigh [1] x: 13\n"
                      "  rotation left thigh [1] y: 14\n"
                      "  rotation left thigh [1] z: 15\n");
            EXPECT_EQ(aux.at("rotation pelvis [0] x").order, header + 1);
            EXPECT_EQ(aux.at("rotation left thigh [1] z").order, header + 18);
        }
    }
}

namespace {

// Keyframed rotation data of 6-byte values: a header of one track start per bone, then each
// bone's track, keyframe k of bone b holding 10b + k in its three components, with the given
// intervals between the keyframes.
FixtureBytes KeyframedRotations(const std::vector<std::vector<uint8_t>>& intervals)
{
    Bytes r;
    const size_t bones = intervals.size();
    size_t start = 2 * bones;
    for (const auto& track : intervals) {
        r.u16(static_cast<uint16_t>(start));
        start += 6 * (track.size() + 1) + track.size();
    }
    for (size_t b = 0; b < bones; ++b) {
        const auto& track = intervals[b];
        for (size_t k = 0; k <= track.size(); ++k) {
            const auto v = static_cast<uint16_t>(10 * b + k);
            r.u16(v).u16(v).u16(v);
            if (k < track.size())
                r.u8(track[k]);
        }
    }
    return r.data;
}

AnimationHeader RotationsOnly(uint16_t frames, uint16_t bones, uint16_t compression)
{
    AnimationHeader h;
    h.frames = frames;
    h.bodyParts = bones;
    h.compression = compression;
    // The tracks that every animation has lie at the start; rotations after them.
    h.offsets[S::Rotation] = 12u * frames;
    return h;
}

FixtureBytes WithTracks(uint16_t frames, const FixtureBytes& rotations)
{
    Bytes raw;
    raw.zeros(12u * frames).append(rotations);
    return raw.data;
}

} // namespace

TEST(TemplateTRAMRawData, OrdersFollowTheBudgetsOfEverySection)
{
    // Four frames, two attacks, three take-damage parts that do not count (no throwTarget),
    // one motion blur, no throw and no position data, one bone.
    AnimationHeader h;
    h.frames = 4;
    h.bodyParts = 1;
    h.compression = 6;
    h.attacks = 2;
    h.takeDamages = 3;
    h.motionBlurs = 1;
    Bytes raw;
    h.offsets[S::HeightTrack] = 0; // an offset of 0 is read like any other
    raw.zeros(16);
    h.offsets[S::HorizontalVelocity] = 16;
    raw.zeros(32);
    h.offsets[S::Attack] = 48;
    raw.zeros(32).zeros(12).u16(77).zeros(18); // attack damage [1] lies at 48 + 32 + 12
    h.offsets[S::TakeDamage] = 1; // never looked at
    h.offsets[S::MotionBlur] = 112;
    raw.zeros(12);
    h.offsets[S::Rotation] = 124;
    raw.append(KeyframedRotations({{3}})); // key, interval 3 (reaches frame 3), key

    const ReadAnimation read = Read(1, h, raw.data);
    EXPECT_EQ(read.err, "");
    const TemplateTRAM& t = *read.t;
    const auto aux = AuxByName(t);
    EXPECT_EQ(CountStartingWith(t, "attack "), 26u);
    EXPECT_EQ(aux.at("attack damage [1]").text, "77");
    EXPECT_EQ(aux.at("height track [0]").order, 1);
    EXPECT_EQ(aux.at("attack damaging bones [0]").order, 3 * 4 + 1);
    EXPECT_EQ(aux.at("attack precedence [1]").order, 3 * 4 + 24);
    EXPECT_EQ(CountStartingWith(t, "take damage"), 0u);
    EXPECT_EQ(aux.at("motion blur bones [0]").order, 3 * 4 + 13 * 2 + 1);
    EXPECT_EQ(CountStartingWith(t, "throw"), 0u);
    EXPECT_EQ(CountStartingWith(t, "position"), 0u);
    // The position budget of 4F comes before the rotations all the same.
    const int32_t rotationFirst = 3 * 4 + 13 * 2 + 7 * 1 + 4 * 4 + 1;
    EXPECT_EQ(aux.at("rotation track header").order, rotationFirst);
    EXPECT_EQ(aux.at("rotation pelvis [1] z").order, rotationFirst + 7);
    EXPECT_EQ(t.sectionFirstOrders()[S::Rotation], rotationFirst);
    EXPECT_EQ(t.sectionFirstOrders()[S::Sound], rotationFirst + 1 * (5 * 4 - 1) + 1);
    // No sound and no extent: the parse ends after the rotations.
    ASSERT_EQ(t.rawParts.size(), 5u);
    EXPECT_EQ(t.rawParts.back().first, &t.rotationDataOffset);

    // A second read starts again from nothing.
    const size_t fields = t.auxFields.size();
    CaptureStreams capture;
    read.t->readRawData(raw.data);
    EXPECT_EQ(read.t->auxFields.size(), fields);
    EXPECT_EQ(read.t->rawParts.size(), 5u);
}

TEST(TemplateTRAMRawData, NoFramesMeansNoRawData)
{
    AnimationHeader h = MakeSmallAnimation(false).header;
    h.frames = 0;
    const ReadAnimation read = Read(3, h, MakeSmallAnimation(false).raw.data);
    EXPECT_EQ(read.err, "");
    EXPECT_TRUE(read.t->auxFields.empty());
    EXPECT_TRUE(read.t->rawParts.empty());
}

TEST(TemplateTRAMRawData, KeyframedTracks)
{
    struct Case {
        const char* what;
        uint16_t frames;
        std::vector<std::vector<uint8_t>> intervals; // per bone
        size_t values;                               // rotation value fields
        size_t intervalFields;
    };
    const Case cases[] = {
        {"intervals of 1 reach the last of three frames at the third keyframe", 3, {{1, 1}}, 9, 2},
        {"an interval of 2 reaches it at the second", 3, {{2}}, 6, 1},
        {"an interval past the last frame ends the track too", 3, {{5}}, 6, 1},
        {"one frame: a single keyframe per track without an interval", 1, {{}, {}, {}}, 9, 0},
    };
    for (const Case& c : cases) {
        const auto bones = static_cast<uint16_t>(c.intervals.size());
        const ReadAnimation read =
            Read(3, RotationsOnly(c.frames, bones, 6), WithTracks(c.frames, KeyframedRotations(c.intervals)));
        EXPECT_EQ(read.err, "") << c.what;
        EXPECT_EQ(read.t->rotationComponents[0].size() * 3, c.values) << c.what;
        EXPECT_EQ(read.t->rotationIntervals.size(), c.intervalFields) << c.what;
        EXPECT_EQ(CountStartingWith(*read.t, "rotation "), 1 + c.values + c.intervalFields) << c.what;
    }

    // Nineteen bones of one frame: 57 values and a header of 38 bytes.
    const ReadAnimation all = Read(1, RotationsOnly(1, 19, 6),
                                   WithTracks(1, KeyframedRotations(std::vector<std::vector<uint8_t>>(19))));
    EXPECT_EQ(all.err, "");
    EXPECT_EQ(all.t->rotationComponents[2].size() * 3, 57u);
    EXPECT_EQ(all.t->rotationTrackHeader->value().size(), 38u);
    const auto aux = AuxByName(*all.t);
    EXPECT_EQ(aux.at("rotation right hand [0] z").text, "180");
    EXPECT_EQ(all.t->rawParts.back().second, &*all.t->rotationTrackHeader);

    // Bones past the nineteen body parts are named by their numbers.
    const ReadAnimation more = Read(1, RotationsOnly(1, 25, 6),
                                    WithTracks(1, KeyframedRotations(std::vector<std::vector<uint8_t>>(25))));
    EXPECT_EQ(more.err, "");
    const auto moreAux = AuxByName(*more.t);
    EXPECT_EQ(moreAux.at("rotation 19 [0] x").text, "190");
    EXPECT_EQ(moreAux.at("rotation 24 [0] z").text, "240");
    EXPECT_EQ(moreAux.count("rotation right hand [0] x"), 1u);
}

TEST(TemplateTRAMRawData, Alpha6RotationsAreFrameByFrame)
{
    // Two frames of nineteen quaternions; the value of frame f, bone b lies at O + 16 (19f + b).
    AnimationHeader h = RotationsOnly(2, 19, 16);
    Bytes rotations;
    for (uint32_t f = 0; f < 2; ++f)
        for (uint32_t b = 0; b < 19; ++b)
            rotations.u32(FloatBits(static_cast<float>(100 * f + b))).u32(0).u32(0).u32(FloatBits(1.0f));
    const ReadAnimation read = Read(0, h, WithTracks(2, rotations.data));
    EXPECT_EQ(read.err, "");
    const TemplateTRAM& t = *read.t;
    EXPECT_EQ(CountStartingWith(t, "rotation "), 152u);
    EXPECT_FALSE(t.rotationTrackHeader.has_value());
    ASSERT_FALSE(t.auxFields.empty());
    // Height track and velocities first (2 + 4 fields), then the rotations in frame order.
    EXPECT_EQ(t.auxFields[6]->name(), "rotation [0] pelvis quat x");
    EXPECT_EQ(t.auxFields.back()->name(), "rotation [1] right hand quat w");
    const auto aux = AuxByName(t);
    EXPECT_EQ(aux.at("rotation [1] neck quat x").text, "109.00000");
    EXPECT_EQ(aux.at("rotation [0] right hand quat w").text, "1.00000");
    EXPECT_EQ(aux.at("rotation [1] neck quat x").offset, 12 * 2 + 16 * (19 + 9));
    EXPECT_EQ(t.rawParts.back(), (std::pair<Field*, Field*>{const_cast<FieldOffset*>(&t.rotationDataOffset),
                                                            const_cast<FieldF32*>(&t.rotationQuaternion[0][0])}));
    EXPECT_EQ(aux.at("rotation [0] pelvis quat x").order, t.sectionFirstOrders()[S::Rotation]);

    // A Windows alpha 6 record has no sound section.
    EXPECT_EQ(CountStartingWith(t, "sound"), 0u);
}

TEST(TemplateTRAMRawData, AFailureStopsTheParseAndKeepsWhatCameBefore)
{
    const SmallAnimation small = MakeSmallAnimation(false);
    const auto& at = small.header.offsets;
    struct Case {
        size_t failing;      // the first section without its fields
        size_t rawSize;      // the raw data is cut to this size
        uint16_t compression;
        const char* message; // after the quoted name
    };
    const char* outOfBounds = " is out of bounds.\n";
    const Case cases[] = {
        {S::HeightTrack, at[S::HeightTrack] + 11, 6, "Error: Height track data for instance "},
        {S::HorizontalVelocity, at[S::HorizontalVelocity] + 1, 6, "Error: Horizontal velocity data for instance "},
        {S::Attack, at[S::Attack] + 31, 6, "Error: Attack part data for instance "},
        {S::TakeDamage, at[S::TakeDamage] + 1, 6, "Error: Take-damage part data for instance "},
        {S::MotionBlur, at[S::MotionBlur] + 1, 6, "Error: Motion blur part data for instance "},
        {S::Shortcut, at[S::Shortcut] + 1, 6, "Error: Shortcut data for instance "},
        {S::Throw, at[S::Throw] + 21, 6, "Error: Throw data for instance "},
        {S::Footstep, at[S::Footstep] + 1, 6, "Error: Footstep data for instance "},
        {S::Particle, at[S::Particle] + 23, 6, "Error: Particle data for instance "},
        {S::Position, at[S::Position] + 1, 6, "Error: Position data for instance "},
        {S::Rotation, at[S::Rotation] + 3, 6, "Error: Rotation header for instance "},
        {S::Rotation, at[S::Rotation] + 4 + 20 + 12, 6, "Error: Rotation track for instance "},
        {S::Sound, at[S::Sound] + 33, 6, "Error: Sound data for instance "},
        {S::Extent, at[S::Extent] + 11, 6, "Error: Extent data for instance "},
        {S::Rotation, small.raw.size(), 12, "Error: Rotation data for instance "},
    };
    for (const Case& c : cases) {
        AnimationHeader h = small.header;
        h.compression = c.compression;
        const FixtureBytes raw(small.raw.data.begin(), small.raw.data.begin() + static_cast<ptrdiff_t>(c.rawSize));
        const ReadAnimation read = Read(3, h, raw);
        const std::string end = c.compression == 6 ? outOfBounds : " has an unsupported compression size.\n";
        EXPECT_EQ(read.err, c.message + std::string("\"TRAMtest\"") + end) << c.message;
        // Every section before the failing one has its raw part, where its data lay; nothing
        // after it exists.
        ASSERT_EQ(read.t->rawParts.size(), c.failing) << c.message;
        for (size_t s = 0; s < c.failing; ++s) {
            EXPECT_EQ(*std::get<uint32_t*>(read.t->rawParts[s].first->valueVariant()), at[s]) << c.message;
            EXPECT_EQ(read.t->rawParts[s].second->offsetFor(3), static_cast<int32_t>(at[s] - 16)) << c.message;
        }
        EXPECT_EQ(CountStartingWith(*read.t, "extent"), 0u) << c.message;
    }
}

TEST(TemplateTRAMRawData, MalformedAndEdgeTracks)
{
    // Two frames and an interval of zero.
    ReadAnimation zero = Read(3, RotationsOnly(2, 1, 6), WithTracks(2, KeyframedRotations({{0}})));
    EXPECT_EQ(zero.err, "Error: Rotation track for instance \"TRAMtest\" is malformed: interval of zero.\n");
    EXPECT_EQ(CountStartingWith(*zero.t, "rotation "), 0u);

    // A track whose last keyframe ends exactly at the end of the raw data is whole; one that
    // needs another keyframe there is not.
    const FixtureBytes whole = WithTracks(3, KeyframedRotations({{1, 1}}));
    EXPECT_EQ(Read(3, RotationsOnly(3, 1, 6), whole).err, "");
    EXPECT_EQ(Read(3, RotationsOnly(4, 1, 6), whole).err,
              "Error: Rotation track for instance \"TRAMtest\" is out of bounds.\n");
    // The interval byte after the last keyframe there lies outside too.
    FixtureBytes cut = whole;
    cut.resize(cut.size() - 7);
    EXPECT_EQ(Read(3, RotationsOnly(3, 1, 6), cut).err,
              "Error: Rotation track for instance \"TRAMtest\" is out of bounds.\n");
}

TEST(TemplateTRAMRawData, CountsThatAskForTooMuchAreRefused)
{
    // Sound and extent parts are counted in 32 bits: more than the limit is refused even when
    // the raw data holds them.
    struct CountCase {
        size_t section;
        uint32_t stride;
        const char* message;
    };
    for (const CountCase& c : {CountCase{S::Sound, 34, "Error: Sound data part count of 65536 in instance \"TRAMtest\" "
                                                       "exceeds the safety limit of 65535.\n"},
                               CountCase{S::Extent, 12, "Error: Extent data part count of 65536 in instance "
                                                        "\"TRAMtest\" exceeds the safety limit of 65535.\n"}}) {
        AnimationHeader h;
        h.frames = 1;
        h.offsets[S::HeightTrack] = 0;
        h.offsets[S::HorizontalVelocity] = 4;
        h.offsets[c.section] = 12;
        (c.section == S::Sound ? h.sounds : h.extents) = 65536;
        const ReadAnimation read = Read(1, h, FixtureBytes(12 + 65536 * size_t{c.stride}, 0));
        EXPECT_EQ(read.err, c.message);
        EXPECT_EQ(read.t->rawParts.size(), 2u);
        EXPECT_EQ(read.t->auxFields.size(), 3u);
    }

    // Thirty thousand bones whose tracks all start on one track of 11 keyframes: 330000
    // keyframes from 60 kilobytes of header and 76 bytes of track. The scan stops at the limit.
    {
        const uint16_t bones = 30000;
        const uint16_t frames = 2551; // intervals of 255 reach the last frame at the eleventh keyframe
        Bytes rotations;
        for (uint16_t b = 0; b < bones; ++b)
            rotations.u16(2 * bones);
        for (int k = 0; k < 10; ++k)
            rotations.u16(1).u16(2).u16(3).u8(255);
        rotations.u16(1).u16(2).u16(3);
        const ReadAnimation read = Read(1, RotationsOnly(frames, bones, 6), WithTracks(frames, rotations.data));
        EXPECT_EQ(read.err, "Error: Rotation data for instance \"TRAMtest\" exceeds the safety limit of 300000 values.\n");
        EXPECT_TRUE(read.t->rotationComponents[0].empty());
        EXPECT_EQ(read.t->rawParts.size(), 2u);
    }

    // Windows alpha 6: frames times bones above the limit.
    {
        const ReadAnimation read =
            Read(0, RotationsOnly(1000, 301, 6), WithTracks(1000, FixtureBytes(6u * 1000 * 301, 0)));
        EXPECT_EQ(read.err, "Error: Rotation data for instance \"TRAMtest\" exceeds the safety limit of 300000 values.\n");
        EXPECT_TRUE(read.t->rotationComponents[0].empty());
        EXPECT_EQ(read.t->rawParts.size(), 2u);
    }

    // The rotation budget of 65535 bones of 7000 frames leaves no 32-bit order for the sound data
    // after it, even without rotation data.
    {
        AnimationHeader h = RotationsOnly(7000, 65535, 6);
        h.offsets[S::Rotation] = 0;
        h.offsets[S::Sound] = 12u * 7000;
        h.sounds = 1;
        const ReadAnimation read = Read(1, h, FixtureBytes(12u * 7000 + 34, 0));
        EXPECT_EQ(read.err, "Error: Sound data for instance \"TRAMtest\" has more fields than can be numbered.\n");
        EXPECT_EQ(read.t->rawParts.size(), 2u);
    }
}
