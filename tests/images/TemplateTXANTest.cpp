// Texture animations: the record, the frame delay, the walk over the texture links, the
// animation of a texture and the RGBA frames of a frame list.
#include "images/TemplateTXAN.h"
#include "images/TemplateTXMP.h"
#include "images/TextureAnimation.h"
#include "images/TextureFormat.h"
#include "model/GameData.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "fixtures/TemplateFields.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The loader test lists these checksums in the fixture's template table, where each one is paired
// with a tag and the number of instances that carry it.
constexpr uint64_t kMacPC11TextureChecksum = 0x8911EEB5F;
constexpr uint64_t kAnimationChecksum = 0xA8B134387;
constexpr uint32_t kRGB555 = static_cast<uint32_t>(TextureFormat::RGB555);

using Instances = std::vector<std::unique_ptr<Template>>;

// The animation record after its 8-byte header: padding, the three tick numbers, padding, the
// frame count, then one link word per frame (0 for an unused link).
FixtureBytes AnimationData(uint16_t ticks, uint16_t low, uint16_t range, const std::vector<uint32_t>& links)
{
    // The fixed part is 24 bytes and each link adds 4, so three links give 36 bytes; with the
    // 8-byte header that is the main size of 44 checked below.
    Bytes b;
    b.zeros(12).u16(ticks).u16(low).u16(range).zeros(2).u32(static_cast<uint32_t>(links.size()));
    // A nonzero index goes in as a link word, 4 as 0x401, and 0 as a plain zero word. No animation
    // built here can therefore link to instance 0.
    for (uint32_t link : links)
        link == 0 ? b.u32(0) : b.link(link);
    return b.data;
}

// A PC 1.1 texture record of 2 x 2 "RGB555" pixels at a raw offset, with its animation link.
FixtureBytes TextureData(uint32_t animationLink, uint32_t rawOffset)
{
    Bytes b;
    // The 128 zero bytes stand for the name, which puts the flags at offset 136 once the 8-byte
    // header is counted and the animation link at 148.
    b.zeros(128).u32(0).u16(2).u16(2).u32(kRGB555);
    animationLink == 0 ? b.u32(0) : b.link(animationLink);
    // The envmap link comes first and is unused; the separate-file offset after the raw offset is
    // 0, so the pixels are looked up in the raw file.
    b.u32(0).u32(rawOffset).u32(0).u32(0).u32(0).u32(0);
    // The record is padded to 184 bytes, 192 with its header. The fields above take 168, so the
    // unsigned subtraction leaves 16 and can't wrap.
    return b.zeros(184 - b.size()).data;
}

// Four "RGB555" pixels each: red, green, blue, white; white, black, black, white; all blue.
const FixtureBytes kFirstPixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F};
// Pixels are stored low byte first: FF 7F is 0x7FFF, with all three 5-bit components full, and 1F
// 00 is 0x001F, with only the blue bits set.
const FixtureBytes kSecondPixels = {0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x7F};
const FixtureBytes kThirdPixels = {0x1F, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x1F, 0x00};
// A full 5-bit component widens to 255. The top bit of these pixels is clear, yet the alpha
// expected is 255 throughout.
const ByteArray kFirstRGBA = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
const ByteArray kSecondRGBA = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};

// An in-memory texture with its pixels; no pixels leave it without any.
std::unique_ptr<TemplateTXMP> Texture(const std::string& name, uint16_t width, uint16_t height,
                                      const ByteArray& pixels)
{
    // Format version 3 is PC 1.1, the variant that the loader test uses as well.
    auto texture = std::make_unique<TemplateTXMP>(name, 3);
    texture->width.value() = width;
    texture->height.value() = height;
    texture->compressionFormat.value() = kRGB555;
    // The pixels are assigned directly, with no size worked out from the fields, so the caller
    // must pass bytes that fit the dimensions: 2 x 2 at two bytes a pixel needs 8.
    texture->pixelData.assign(pixels);
    return texture;
}

// An animation read from a record whose links name these instance indexes (0 for an unused
// link), its links resolved as the loader leaves them.
std::unique_ptr<TemplateTXAN> Animation(const std::string& name, const std::vector<uint32_t>& targets)
{
    auto animation = std::make_unique<TemplateTXAN>(name, 3);
    // This capture keeps output from the read away from the test's own checks. Tests build their
    // instances before opening a capture of their own.
    CaptureStreams capture;
    // The two leading words are the index and level header, which AnimationData leaves out but
    // readInstanceData expects.
    animation->readInstanceData(Bytes().u32(0).u32(0).append(AnimationData(1, 0, 0, targets)).data);
    // Resolving turns a link word such as 0x201 into the plain index 2, which the walk then uses.
    // The names are of no interest here, so the callback returns an empty one.
    animation->resolveLinks([](uint32_t) { return std::string(); });
    return animation;
}

// An index past the end throws from at(), while an empty slot or an instance of another type gives
// a null pointer.
const TemplateTXMP* TextureAt(const Instances& instances, size_t i)
{
    return dynamic_cast<const TemplateTXMP*>(instances.at(i).get());
}

} // namespace

TEST(TemplateTXAN, RecordIsTheSameInEveryVariant)
{
    // Offsets count from the start of the packet, header included, so the first field after the
    // header stands at 8.
    struct Place {
        const char* name;
        int32_t offset;
        int32_t order;
        bool exported;
    };
    const Place places[] = {
        {"index", 0, 0, true},
        {"level", 4, 1, true},
        {"padding 1", 8, 2, false},
        {"ticks per frame", 20, 3, true},
        {"TPF low (unused)", 22, 4, true},
        {"TPF range (unused)", 24, 5, true},
        {"padding 2", 26, 6, false},
        {"frame count", 28, 7, true},
        {"texture name [0]", 32, 8, true},
        {"texture name [1]", 36, 9, true},
        {"texture name [2]", 40, 10, true},
    };
    // The header word 0x501 is a link word for index 5, which the index field decodes while
    // reading. The three links cover a used, an unused and another used one.
    const FixtureBytes packet = Bytes().u32(0x501).u32(0).append(AnimationData(5, 2, 3, {4, 0, 9})).data;
    for (int format = 0; format < 5; ++format) {
        TemplateTXAN t("TXANt", format);
        EXPECT_TRUE(t.hasLinks && t.certified) << format;
        EXPECT_FALSE(t.hasRawData || t.hasPaletteData || t.hasSoundData) << format;
        // These two describe the frame count field, a 32-bit number at offset 28, which says how
        // many links follow.
        EXPECT_EQ(t.fixedArrayCountOffset, 28u);
        EXPECT_EQ(t.fixedArrayCountBits, 32u);
        CaptureStreams capture;
        t.readInstanceData(packet);
        EXPECT_EQ(capture.err(), "") << format;
        EXPECT_EQ(t.getMainSize(), 44u) << format;
        // Eight fixed fields and three links make eleven. The count must match before the loop,
        // because the loop uses the same position in both lists.
        ASSERT_EQ(t.mainFields.size(), std::size(places)) << format;
        for (size_t i = 0; i < t.mainFields.size(); ++i) {
            const Field& field = *t.mainFields[i];
            EXPECT_EQ(field.name(), places[i].name) << format;
            EXPECT_EQ(field.offsetFor(format), places[i].offset) << places[i].name << " in " << format;
            EXPECT_EQ(field.orderFor(format), places[i].order) << places[i].name << " in " << format;
            // The padding is visible although it is not exported, so the two flags are checked
            // apart.
            EXPECT_TRUE(field.visibleFlag()) << places[i].name;
            EXPECT_EQ(field.exportedFlag(), places[i].exported) << places[i].name;
        }
        EXPECT_EQ(t.index.value(), 5u);
        EXPECT_EQ(t.ticksPerFrame.value(), 5);
        EXPECT_EQ(FieldAs<FieldU16>(t, "TPF low (unused)").value(), 2);
        EXPECT_EQ(FieldAs<FieldU16>(t, "TPF range (unused)").value(), 3);
        EXPECT_EQ(FieldAs<FieldU32>(t, "frame count").value(), 3u);
        ASSERT_EQ(t.textureLinkCount(), 3u);
        EXPECT_EQ(t.textureLink(0).value(), 0x401u); // the link word, until the links are resolved
        EXPECT_EQ(t.textureLink(1).value(), 0u);
        // The accessor returns the field that sits in mainFields, not a copy, so a change made
        // through one shows in the other.
        EXPECT_EQ(&t.textureLink(2), t.mainFields.back());
    }
}

TEST(TemplateTXAN, FrameDelayIsTheTickTimeRoundedToTheNearestMillisecond)
{
    struct Case {
        uint16_t ticks;
        int ms;
    };
    // A tick is 1/60 second: 2 ticks are 33.3 ms and give 33, 4 ticks are 66.7 ms and give 67. A
    // count of 0 is treated like 1, and 65535 shows that the product does not overflow 16 bits.
    for (const Case& c : {Case{0, 17}, Case{1, 17}, Case{2, 33}, Case{3, 50}, Case{4, 67}, Case{60, 1000},
                          Case{65535, 1092250}}) {
        TemplateTXAN t("TXANt", 1);
        t.ticksPerFrame.value() = c.ticks;
        EXPECT_EQ(t.getFrameDelayMs(), c.ms) << c.ticks;
    }
}

TEST(TemplateTXAN, AnimatedTextureThroughTheLoader)
{
    // A flame whose animation links two further textures, and a second animation whose links
    // are unused, a texture and an animation.
    GameDataFixture fixture;
    fixture.variant = kPC11;
    // Links name positions in this list. The flame at 0 links the animation at 3, which links 1
    // and 2 but not the flame itself; the mixed one links 1 and 3.
    fixture.instances = {
        {"TXMP", "TXMPflame", 0, TextureData(3, 0x20)},
        {"TXMP", "TXMPflame2", 0, TextureData(0, 0x28)},
        {"TXMP", "TXMPflame3", 0, TextureData(0, 0x30)},
        {"TXAN", "TXANflame", 0, AnimationData(4, 1, 2, {1, 2})},
        {"TXAN", "TXANmixed", 0, AnimationData(0, 0, 0, {0, 1, 3})},
    };
    // The last number is how many instances use the template: three textures and two animations,
    // as listed above.
    fixture.templates = {{kMacPC11TextureChecksum, "TXMP", 3}, {kAnimationChecksum, "TXAN", 2}};
    Bytes raw;
    // Each pixel block is 8 bytes, so after 0x20 bytes of filler the three blocks begin at 0x20,
    // 0x28 and 0x30, the raw offsets given above.
    raw.zeros(0x20).append(kFirstPixels).append(kSecondPixels).append(kThirdPixels);
    TempFolder temp;
    temp.write("level1.raw", raw.data);
    temp.write("level1.sep", FixtureBytes{0});
    const OpenedGameData opened = OpenGameData(temp.write("level1.dat", fixture.build()), 9);
    // The checks below index into the loaded instances, so a load that stops at another stage ends
    // the test here and prints what was reported.
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    EXPECT_EQ(opened.err, "");
    const Instances& instances = opened.data->instances();

    const auto* flame = dynamic_cast<const TemplateTXMP*>(instances[0].get());
    const auto* animation = dynamic_cast<const TemplateTXAN*>(instances[3].get());
    const auto* mixed = dynamic_cast<const TemplateTXAN*>(instances[4].get());
    ASSERT_TRUE(flame && animation && mixed);
    // The link fields print the resolved index and the name of the instance, which shows that the
    // loader has already turned their words into indexes.
    EXPECT_EQ(animation->dumpFields(true, "", ""),
              "  index (0x0): 3\n"
              "  level (0x4): 0\n"
              "  padding 1 (0x8): 0x00000000000000000000...\n"
              "  ticks per frame (0x14): 4\n"
              "  TPF low (unused) (0x16): 1\n"
              "  TPF range (unused) (0x18): 2\n"
              "  padding 2 (0x1A): 0x0000\n"
              "  frame count (0x1C): 2\n"
              "  texture name [0] (0x20): index #1 (TXMPflame2)\n"
              "  texture name [1] (0x24): index #2 (TXMPflame3)\n");

    const FrameList linked = {TextureAt(instances, 1), TextureAt(instances, 2)};
    {
        // Each step opens its own capture in its own scope, so the text checked belongs to that
        // step alone.
        CaptureStreams capture;
        EXPECT_EQ(animation->getAdditionalFrames(instances), linked);
        EXPECT_EQ(capture.err(), "");
    }

    // The flame animates three frames: itself, then the two linked textures.
    std::optional<TextureAnimation> flames;
    {
        CaptureStreams capture;
        // The search goes from the texture's animation link to instance 3 and adds that
        // animation's linked textures after the texture itself.
        flames = FindTextureAnimation(*flame, instances);
        EXPECT_EQ(capture.err(), "");
    }
    ASSERT_TRUE(flames.has_value());
    EXPECT_EQ(flames->frames, (FrameList{flame, linked[0], linked[1]}));
    EXPECT_EQ(flames->width, 2u);
    EXPECT_EQ(flames->height, 2u);
    // Four ticks are 66.7 ms, rounded up; the delay comes from the linked animation record.
    EXPECT_EQ(flames->delayMs, 67);
    {
        CaptureStreams capture;
        std::vector<ByteArray> frames;
        ASSERT_TRUE(getFramePixels(flames->frames, 1, "TXMPflame", frames));
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0], kFirstRGBA);
        EXPECT_EQ(frames[1], kSecondRGBA);
        EXPECT_EQ(frames[2], linked[1]->getScaledRGBA(1));
        // Enlarged twice, each frame is 4 x 4.
        ASSERT_TRUE(getFramePixels(flames->frames, 2, "TXMPflame", frames));
        // The list still held three frames from the call before, so a count of three rather than
        // six shows that old frames are replaced.
        ASSERT_EQ(frames.size(), 3u);
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(frames[i], flames->frames[i]->getScaledRGBA(2)) << i;
        // 4 x 4 pixels at 4 bytes each.
        EXPECT_EQ(frames[0].size(), 64u);
        EXPECT_EQ(capture.err(), "");
    }

    // The unused link passes silently, the texture is kept and the animation is reported.
    {
        CaptureStreams capture;
        EXPECT_EQ(mixed->getAdditionalFrames(instances), FrameList{linked[0]});
        EXPECT_EQ(capture.err(), "Error: getAdditionalFrames(): Instance at index 3 linked from TXAN instance "
                                 "\"TXANmixed\" is not a TXMP instance.\n");
        EXPECT_EQ(mixed->getFrameDelayMs(), 17);
    }
    // A linked texture whose own animation link is unused has no animation.
    EXPECT_FALSE(FindTextureAnimation(*linked[0], instances).has_value());
}

TEST(TemplateTXAN, LinkWalkPassesOverLinksThatNameNoTexture)
{
    Instances instances;
    instances.push_back(Texture("TXMPzero", 2, 2, kFirstPixels));
    instances.push_back(nullptr);
    instances.push_back(Texture("TXMPspark", 2, 2, kSecondPixels));
    // With four instances, 5 and 7 lie past the end. Index 1 is in range but its slot is empty,
    // and it gets the same message. Index 3 is the animation itself, and 2 appears twice to show
    // that repeats are kept.
    instances.push_back(Animation("TXANwalk", {0, 2, 1, 5, 7, 3, 2}));
    const auto& walk = dynamic_cast<const TemplateTXAN&>(*instances[3]);

    CaptureStreams capture;
    // The second argument opens each message, so an error names the operation that asked for the
    // walk; getAdditionalFrames() puts its own name there.
    const FrameList frames = walk.walkTextureLinks(instances, "displayViaTerminal()");
    EXPECT_EQ(frames, (FrameList{TextureAt(instances, 2), TextureAt(instances, 2)}));
    EXPECT_EQ(capture.err(),
              "Error: displayViaTerminal(): Texture link index 1 in TXAN instance \"TXANwalk\" is out of bounds.\n"
              "Error: displayViaTerminal(): Texture link index 5 in TXAN instance \"TXANwalk\" is out of bounds.\n"
              "Error: displayViaTerminal(): Texture link index 7 in TXAN instance \"TXANwalk\" is out of bounds.\n"
              "Error: displayViaTerminal(): Instance at index 3 linked from TXAN instance \"TXANwalk\" is not a "
              "TXMP instance.\n");
}

TEST(TemplateTXAN, TexturesWithoutAnAnimation)
{
    struct Case {
        const char* what;
        uint32_t link;
        bool emptyList;
        std::string err;
    };
    // A bad link in the texture itself is passed over without a message. Only a bad link inside
    // the animation is reported, as the last case shows.
    const Case cases[] = {
        {"no instances", 3, true, ""},
        {"unused link", 0, false, ""},
        {"link past the end", 9, false, ""},
        {"no instance stored there", 1, false, ""},
        {"a texture, not an animation", 2, false, ""},
        {"an animation whose only link is bad", 3, false,
         "Error: getAdditionalFrames(): Texture link index 40 in TXAN instance \"TXANbad\" is out of bounds.\n"},
    };
    const Instances none;
    for (const Case& c : cases) {
        // The list is built anew for each case, since the case's link is written into its first
        // texture.
        Instances instances;
        instances.push_back(Texture("TXMPself", 2, 2, kFirstPixels));
        instances.push_back(nullptr);
        instances.push_back(Texture("TXMPother", 2, 2, kSecondPixels));
        instances.push_back(Animation("TXANbad", {40}));
        auto& texture = dynamic_cast<TemplateTXMP&>(*instances[0]);
        // The value is a plain index, as after resolving, not a link word. Zero means unused here,
        // even though an instance 0 exists.
        texture.animation.value() = c.link;
        CaptureStreams capture;
        // In the last case the animation is found but yields no linked frame, and the texture
        // alone does not count as an animation.
        EXPECT_FALSE(FindTextureAnimation(texture, c.emptyList ? none : instances).has_value()) << c.what;
        EXPECT_EQ(capture.err(), c.err) << c.what;
    }
}

TEST(TemplateTXAN, FramePixelsStopAtTheFirstFrameThatCannotBeHad)
{
    // The cases below hold bare pointers to these textures, so the owners must stay alive until
    // the loop has ended.
    const auto first = Texture("TXMPfirst", 2, 2, kFirstPixels);
    const auto second = Texture("TXMPsecond", 2, 2, kSecondPixels);
    // It has the same dimensions as the others, so it passes the size comparison and fails only
    // when its pixels are asked for.
    const auto broken = Texture("TXMPbroken", 2, 2, {});
    const auto small = Texture("TXMPsmall", 1, 2, {0x00, 0x7C, 0xE0, 0x03});
    struct Case {
        const char* what;
        FrameList frames;
        int32_t factor;
        bool ok;
        size_t frameCount;
        std::string err;
    };
    // Messages count frames from 1, so the broken texture at position 1 is called frame 2. A
    // failure also drops the frames already decoded, which is why the count expected is 0 and not
    // 1 or 2.
    const Case cases[] = {
        {"two good frames, factors 0 and 1 alike", {first.get(), second.get()}, 0, true, 2, ""},
        {"a frame without pixels", {first.get(), broken.get(), second.get()}, 1, false, 0,
         "Error: No pixel data found for instance \"TXMPbroken\".\n"
         "Error: Failed to get pixel data for frame 2 of animated texture \"TXMPanim\".\n"},
        {"a frame of another size", {first.get(), second.get(), small.get()}, 1, false, 0,
         "Error: Frame 3 of animated texture \"TXMPanim\" is 1x2, unlike the first frame (2x2).\n"
         "Error: Failed to get pixel data for frame 3 of animated texture \"TXMPanim\".\n"},
        // 2 x 2 enlarged 20000 times is 6.4 billion bytes: refused before anything is decoded.
        {"frames too large to hold", {first.get(), second.get()}, 20000, false, 0,
         "Error: The frames of animated texture \"TXMPanim\" would take more than 1073741824 bytes.\n"
         "Error: Failed to get pixel data for frame 1 of animated texture \"TXMPanim\".\n"},
    };
    for (const Case& c : cases) {
        CaptureStreams capture;
        // The leftover entry must vanish either way: a success leaves exactly the new frames, a
        // failure leaves an empty list.
        std::vector<ByteArray> frames = {ByteArray{1, 2, 3}}; // what an earlier call left
        EXPECT_EQ(getFramePixels(c.frames, c.factor, "TXMPanim", frames), c.ok) << c.what;
        EXPECT_EQ(frames.size(), c.frameCount) << c.what;
        EXPECT_EQ(capture.err(), c.err) << c.what;
        // A failed call leaves no frames, so indexing the list is allowed only in the good case.
        if (c.ok) {
            EXPECT_EQ(frames[0], kFirstRGBA) << c.what;
            EXPECT_EQ(frames[1], kSecondRGBA) << c.what;
        }
    }
}
