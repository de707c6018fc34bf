// Impacts per body part: 57 links in three groups, one layout in every variant, resolved by
// the loader's link pass.
#include "model/CreateFunctions.h"
#include "model/FactoryTables.h"
#include "model/GameData.h"
#include "model/TemplateFactory.h"
#include "templates/BodyParts.h"
#include "templates/TemplateCBPI.h"

#include "fixtures/TemplateFields.h"
#include "templates/InstanceFileFixture.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Follows the links of a CBPI template from the bare field layout, through creation and direct
// reads of a packet, to a whole instance file opened by the loader. Link, LinkName and Impact
// share one numbering from 0 to 56, which also gives a link's place in the record and in the test
// data. After a direct read value() is the whole link word, while after loading it is the index of
// the target. The tests share no changing state, so their order is free.
constexpr uint64_t kCBPIChecksum = 0xC0BF9D6C2;

// The links come in three groups of one per body part, in this order.
enum ImpactGroup : size_t { Hit = 0, Blocked = 1, Killed = 2 };
// Indexed by i / 19, so the words must stay in the order of ImpactGroup.
constexpr const char* kGroupWords[] = {"hit", "blocked", "killed"};
constexpr size_t kLinkCount = 3 * bodyPartCount;

// Link(Blocked, 9) is 1 * 19 + 9 = 28. A body part of 19 or more would run into the next group:
// Link(Hit, 19) equals Link(Blocked, 0).
size_t Link(ImpactGroup group, size_t bodyPart) { return group * bodyPartCount + bodyPart; }

// The name of link i, that of group i / 19 and body part i % 19.
std::string LinkName(size_t i)
{
    // i has to stay below 57, since 57 / 19 = 3 lies past the end of kGroupWords. Link 28 gives
    // group 1 and part 9, "impact - blocked - neck".
    return std::string("impact - ") + kGroupWords[i / bodyPartCount] + " - " +
           std::string(bodyPartNames[i % bodyPartCount]);
}

// Goes by name and not by position, so a check of the value also ties the name to the word at its
// offset.
const FieldLink& Impact(const Template& t, size_t i) { return FieldAs<FieldLink>(t, LinkName(i)); }

size_t CountOf(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    // Each search starts behind the last match, so matches don't overlap. An empty piece would
    // match without moving on, and the loop would not end.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

} // namespace

TEST(TemplateCBPI, NamesOrdersAndOffsetsAreTheSameInEveryVariant)
{
    for (int variant = 0; variant < 5; ++variant) {
        TemplateCBPI t("CBPIkonoko", variant);
        t.layoutMainFields(variant);
        EXPECT_EQ(t.getMainSize(), 236u) << variant;
        ASSERT_EQ(t.mainFields.size(), 59u);
        EXPECT_EQ(t.mainFields[0], &t.index);
        EXPECT_EQ(t.mainFields[1], &t.level);
        for (size_t i = 0; i < kLinkCount; ++i) {
            const Field* field = t.mainFields[2 + i];
            ASSERT_NE(dynamic_cast<const FieldLink*>(field), nullptr);
            const std::string name = LinkName(i);
            EXPECT_EQ(field->name(), name);
            EXPECT_EQ(field->kind(), FieldKind::Link);
            // Index and level come first, so link 0 has order 2 and offset 8. Link 56 has order 58
            // and offset 232, and its 4 bytes end the record at 236.
            EXPECT_EQ(field->orderFor(variant), static_cast<int32_t>(2 + i)) << name;
            EXPECT_EQ(field->offsetFor(variant), static_cast<int32_t>(8 + 4 * i)) << name;
            EXPECT_TRUE(field->visibleFlag());
            EXPECT_TRUE(field->exportedFlag());
        }
    }

    TemplateCBPI t("CBPIkonoko", 3);
    t.layoutMainFields(3);
    const FieldLink& neck = Impact(t, Link(Blocked, 9));
    EXPECT_EQ(neck.name(), "impact - blocked - neck");
    EXPECT_EQ(neck.orderFor(3), 30);
    EXPECT_EQ(neck.offsetFor(3), 120);
    auto& last = dynamic_cast<FieldLink&>(*t.mainFields[2 + Link(Killed, 18)]);
    EXPECT_EQ(last.name(), "impact - killed - right hand");
    EXPECT_EQ(last.offsetFor(3), 232);
    EXPECT_EQ(last.value(), 0u);
    EXPECT_EQ(last.defaultValue(), 0u);
    EXPECT_EQ(last.exportValue(), 0u);
}

TEST(TemplateCBPI, IsACertifiedLinkRecordWithoutRawData)
{
    CaptureStreams capture;
    auto made = createTemplateCBPI("CBPIkonoko", 1);
    ASSERT_NE(dynamic_cast<TemplateCBPI*>(made.get()), nullptr);
    EXPECT_EQ(made->tagPath, "CBPI");
    EXPECT_EQ(made->instanceName, "CBPIkonoko");
    EXPECT_EQ(made->formatVersion, 1);
    EXPECT_TRUE(made->hasLinks);
    EXPECT_TRUE(made->certified);
    EXPECT_FALSE(made->hasRawData || made->hasPaletteData || made->hasSoundData);

    // The factory row hands out the class in every variant that carries the row's checksum.
    std::set<std::string> unsupported, checksum;
    for (int variant = 0; variant < 5; ++variant) {
        auto t = CreateTemplateForTagPath("CBPI", "c", variant, kCBPIChecksum, unsupported, checksum);
        EXPECT_NE(dynamic_cast<TemplateCBPI*>(t.get()), nullptr) << variant;
    }
    const auto rows = GetFactoryTable(FactoryMain);
    // The entry found is a pointer into rows, and its distance from the start is the row number
    // that getFactoryEntryInfo takes.
    const size_t row = static_cast<size_t>(FindFactoryEntry(rows, TagFromText("CBPI")) - rows.data());
    const auto info = getFactoryEntryInfo(FactoryMain, row);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->tagText, "CBPI");
    EXPECT_TRUE(info->hasTemplate);
    EXPECT_TRUE(info->certified);
    EXPECT_EQ(capture.err(), "");
}

TEST(TemplateCBPI, ReadsEveryLinkWordOfTheFullPacket)
{
    Bytes packet;
    packet.u32(0x1201).u32(0xA000000);
    for (uint32_t i = 0; i < kLinkCount; ++i)
        packet.u32(0x1000 + i);
    ASSERT_EQ(packet.size(), 236u);

    CaptureStreams capture;
    TemplateCBPI t("CBPIkonoko", 4);
    t.readInstanceData(packet.data);
    EXPECT_EQ(capture.err(), "");
    // Neither header word is kept whole: the values match 0x1201 >> 8 = 18 and 0xA000000 >> 25 =
    // 5.
    EXPECT_EQ(t.index.value(), 18u);
    EXPECT_EQ(t.level.value(), 5u);
    for (uint32_t i = 0; i < kLinkCount; ++i)
        EXPECT_EQ(Impact(t, i).value(), 0x1000 + i) << LinkName(i);
}

TEST(TemplateCBPI, AShortPacketLeavesTheLinksBeyondItAtZero)
{
    // 100 bytes hold the header and the first 23 links; the 34 after them lie outside.
    Bytes packet;
    packet.u32(0x100).u32(0);
    for (uint32_t i = 0; i < 23; ++i)
        packet.link(i + 1);
    ASSERT_EQ(packet.size(), 100u);

    CaptureStreams capture;
    TemplateCBPI t("CBPIshort", 3);
    t.readInstanceData(packet.data);
    // One report per missing link, 57 - 23 = 34, shows that reading goes on after a field that
    // failed.
    EXPECT_EQ(CountOf(capture.err(), "Error: ReadNum (span type) had an out of bounds error.\n"), 34u);
    // No link pass has run, so the word is still whole: link 22 holds 23 << 8 | 1 = 0x1701.
    for (uint32_t i = 0; i < kLinkCount; ++i)
        EXPECT_EQ(Impact(t, i).value(), i < 23 ? ((i + 1) << 8 | 1) : 0u) << LinkName(i);
}

TEST(TemplateCBPI, LinksResolveToTheirTargetsThroughTheLoaderInEveryVariant)
{
    // Impacts named after what they hit; the CBPI links to them, to an unnamed one, to itself,
    // to an index past the end of the file, and once with the "in use" bit clear.
    struct Expected {
        size_t link;
        // The target index lies from bit 8 up and "in use" is bit 0, so 3u << 8 | 1 is 0x301.
        uint32_t word;
        bool isSet;
        // What value() gives after loading. It is kept even where the link is not in use or its
        // target doesn't exist.
        uint32_t index;
        std::string targetName;
    };
    const std::vector<Expected> expected = {
        {Link(Hit, 0), 1u << 8 | 1, true, 1, "Imptflesh"},
        {Link(Hit, 10), 2u << 8, false, 2, ""},
        {Link(Blocked, 9), 2u << 8 | 1, true, 2, "unnamed Impt"},
        {Link(Blocked, 18), 0 << 8 | 1, true, 0, "CBPIkonoko"},
        {Link(Killed, 3), 3u << 8 | 1, true, 3, "Imptmetal"},
        {Link(Killed, 18), 99u << 8 | 1, true, 99, "<lookup of instance index #99 failed>"},
    };
    std::vector<uint32_t> words(kLinkCount, 0);
    for (const Expected& e : expected)
        words[e.link] = e.word;
    // Holds the links alone, without the 8-byte header: link i is at byte 4 * i here and at 8 + 4
    // * i in the record.
    Bytes data;
    for (uint32_t word : words)
        data.u32(word);

    for (Variant variant : {kWinA6, kPC10, kMacB4, kPC11, kPS2}) {
        const int formatVersion = static_cast<int>(variant);
        GameDataFixture fixture;
        fixture.variant = variant;
        fixture.instances = {
            {"CBPI", "CBPIkonoko", 0, data.data, kCBPIChecksum},
            {"Impt", "Imptflesh", 0, {0, 0, 0, 0}},
            {"Impt", "", kUnnamed, {0, 0, 0, 0}},
            {"Impt", "Imptmetal", 0, {0, 0, 0, 0}},
        };
        fixture.templates = {{kCBPIChecksum, "CBPI", 1}, {0, "Impt", 3}};
        TempFolder temp;
        const OpenedGameData opened = LoadInstanceFile(temp, fixture);
        ASSERT_EQ(opened.data->loadStage(), 8) << formatVersion << opened.err;
        EXPECT_EQ(opened.err, "") << formatVersion;

        const auto* cbpi = dynamic_cast<const TemplateCBPI*>(opened.data->instances().at(0).get());
        ASSERT_NE(cbpi, nullptr) << formatVersion;
        EXPECT_EQ(cbpi->formatVersion, formatVersion);
        EXPECT_EQ(cbpi->getMainSize(), 236u);
        for (size_t i = 0; i < kLinkCount; ++i) {
            const FieldLink& link = Impact(*cbpi, i);
            EXPECT_EQ(link.offsetFor(formatVersion), static_cast<int32_t>(8 + 4 * i));
            // A link not listed above has a zero word. Its index 0 is also that of the CBPI
            // itself, and only bit 0 tells "unused" from a link to instance 0.
            Expected want{i, 0, false, 0, ""};
            for (const Expected& e : expected)
                if (e.link == i)
                    want = e;
            EXPECT_EQ(link.isLinkSet(), want.isSet) << formatVersion << " " << link.name();
            EXPECT_EQ(link.value(), want.index) << formatVersion << " " << link.name();
            EXPECT_EQ(link.targetName(), want.targetName) << formatVersion << " " << link.name();
        }
    }
}
