// Materials per body part: 19 links in body-part order, one layout in every variant.
#include "model/CreateFunctions.h"
#include "model/FactoryTables.h"
#include "model/GameData.h"
#include "model/TemplateFactory.h"
#include "templates/BodyParts.h"
#include "templates/TemplateCBPM.h"

#include "fixtures/TemplateFields.h"
#include "templates/InstanceFileFixture.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins the body part names and checks the CBPM record built on them. The record is looked at as a
// bare layout, as an object from its create function together with its factory row, and after
// loading from an instance file. Material finds a link by a name made from bodyPartNames, so a
// part's number gives its name, its place in the record and its word in the test data.
constexpr uint64_t kCBPMChecksum = 0x26BA4351F;

const FieldLink& Material(const Template& t, size_t part)
{
    return FieldAs<FieldLink>(t, "material - " + std::string(bodyPartNames[part]));
}

} // namespace

TEST(BodyParts, NamesInTheirFixedOrder)
{
    // Spelled out and not taken from bodyPartNames, because names built from that table would
    // follow a reordering, and the links would change their meaning without those checks failing.
    const char* expected[] = {
        "pelvis",        "left thigh",     "left shin",     "left foot",      "right thigh",
        "right shin",    "right foot",     "abdomen",       "chest",          "neck",
        "head",          "left shoulder",  "left upper arm", "left forearm",  "left hand",
        "right shoulder", "right upper arm", "right forearm", "right hand",
    };
    ASSERT_EQ(bodyPartNames.size(), std::size(expected));
    for (size_t i = 0; i < bodyPartCount; ++i)
        EXPECT_EQ(bodyPartNames[i], expected[i]) << i;
}

TEST(TemplateCBPM, NamesOrdersAndOffsetsAreTheSameInEveryVariant)
{
    for (int variant = 0; variant < 5; ++variant) {
        TemplateCBPM t("CBPMkonoko", variant);
        t.layoutMainFields(variant);
        EXPECT_EQ(t.getMainSize(), 84u) << variant;
        ASSERT_EQ(t.mainFields.size(), 21u);
        EXPECT_EQ(t.mainFields[0], &t.index);
        EXPECT_EQ(t.mainFields[1], &t.level);
        for (size_t part = 0; part < bodyPartCount; ++part) {
            const Field* field = t.mainFields[2 + part];
            ASSERT_NE(dynamic_cast<const FieldLink*>(field), nullptr);
            EXPECT_EQ(field->name(), "material - " + std::string(bodyPartNames[part]));
            EXPECT_EQ(field->kind(), FieldKind::Link);
            // Part 0 is field 2 at offset 8, since index and level come first. Part 18 is field 20
            // at offset 80, and its 4 bytes end the record at 84.
            EXPECT_EQ(field->orderFor(variant), static_cast<int32_t>(2 + part));
            EXPECT_EQ(field->offsetFor(variant), static_cast<int32_t>(8 + 4 * part));
            EXPECT_TRUE(field->visibleFlag());
            EXPECT_TRUE(field->exportedFlag());
        }
    }
    TemplateCBPM t("CBPMkonoko", 1);
    t.layoutMainFields(1);
    // The full name is written here, so this check ties the right hand to its offset whatever the
    // order in bodyPartNames.
    const auto& rightHand = FieldAs<FieldLink>(t, "material - right hand");
    EXPECT_EQ(rightHand.orderFor(1), 20);
    EXPECT_EQ(rightHand.offsetFor(1), 80);
}

TEST(TemplateCBPM, IsACertifiedLinkRecordWithoutRawData)
{
    CaptureStreams capture;
    auto made = createTemplateCBPM("CBPMkonoko", 2);
    ASSERT_NE(dynamic_cast<TemplateCBPM*>(made.get()), nullptr);
    EXPECT_EQ(made->tagPath, "CBPM");
    EXPECT_EQ(made->instanceName, "CBPMkonoko");
    EXPECT_TRUE(made->hasLinks);
    EXPECT_TRUE(made->certified);
    EXPECT_FALSE(made->hasRawData || made->hasPaletteData || made->hasSoundData);

    const auto rows = GetFactoryTable(FactoryMain);
    const size_t row = static_cast<size_t>(FindFactoryEntry(rows, TagFromText("CBPM")) - rows.data());
    const auto info = getFactoryEntryInfo(FactoryMain, row);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->tagText, "CBPM");
    EXPECT_TRUE(info->hasTemplate);
    EXPECT_TRUE(info->certified);
    EXPECT_EQ(capture.err(), "");
}

TEST(TemplateCBPM, LinksResolveToTheirMaterialsThroughTheLoaderInEveryVariant)
{
    // The pelvis and the right hand name materials; every other part is left unused.
    Bytes data;
    data.link(1);
    // Parts 1 to 17 get 17 zero words, 68 bytes, which puts the next link at part 18, offset 8 + 4
    // * 18 = 80 in the record.
    data.zeros(4 * 17);
    data.link(2);

    for (Variant variant : {kWinA6, kPC10, kMacB4, kPC11, kPS2}) {
        const int formatVersion = static_cast<int>(variant);
        GameDataFixture fixture;
        fixture.variant = variant;
        fixture.instances = {
            {"CBPM", "CBPMkonoko", 0, data.data, kCBPMChecksum},
            {"Mtrl", "Mtrlcloth", 0, {0, 0, 0, 0}},
            {"Mtrl", "Mtrlskin", 0, {0, 0, 0, 0}},
        };
        fixture.templates = {{kCBPMChecksum, "CBPM", 1}, {0, "Mtrl", 2}};
        TempFolder temp;
        const OpenedGameData opened = LoadInstanceFile(temp, fixture);
        ASSERT_EQ(opened.data->loadStage(), 8) << formatVersion << opened.err;
        EXPECT_EQ(opened.err, "") << formatVersion;

        // This pointer leads into the data that opened holds, so it is good only within this pass
        // of the loop.
        const auto* cbpm = dynamic_cast<const TemplateCBPM*>(opened.data->instances().at(0).get());
        ASSERT_NE(cbpm, nullptr) << formatVersion;
        for (size_t part = 0; part < bodyPartCount; ++part) {
            const FieldLink& link = Material(*cbpm, part);
            const bool used = part == 0 || part == 18;
            EXPECT_EQ(link.isLinkSet(), used) << formatVersion << " " << link.name();
            // After loading, value() is the instance index, 1 or 2 for the two materials. An
            // unused link gives 0, which is also the index of the CBPM itself, so isLinkSet() is
            // needed to tell them apart.
            EXPECT_EQ(link.value(), part == 0 ? 1u : part == 18 ? 2u : 0u) << formatVersion << " " << link.name();
            EXPECT_EQ(link.targetName(), part == 0 ? "Mtrlcloth" : part == 18 ? "Mtrlskin" : "")
                << formatVersion << " " << link.name();
        }
        EXPECT_EQ(Material(*cbpm, 0).toString(), "index #1 (Mtrlcloth)");
        // Part 5 lies among the zero words, and an unused link prints this word instead of "index
        // #0".
        EXPECT_EQ(Material(*cbpm, 5).toString(), "unused");
    }
}
