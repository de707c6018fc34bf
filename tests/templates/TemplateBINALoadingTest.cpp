// BINA containers loaded from whole files: each variant's pool for the aux data, and the
// classes that sub-tags and object kinds without a class of their own fall back to.
#include "templates/TemplateBINA.h"
#include "templates/TemplateBINA_OBJC.h"
#include "templates/TemplateBINA_PAR3.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "fixtures/TemplateFields.h"
#include "model/FactoryTables.h"

#include <gtest/gtest.h>

namespace {

// Where each container's aux data lies in the pool.
constexpr uint32_t trigList = 16, emptyList = 96, particle = 128, onie = 160;

// A pool of four containers whose list versions and particle bytes carry the marker: an OBJC
// list of one TRIG object, an empty OBJC list, a PAR3 particle class of 16 bytes and an ONIE.
FixtureBytes Pool(uint32_t marker)
{
    Bytes b;
    b.zeros(trigList);
    b.tag("OBJC").u32(60).u32(marker);
    b.u32(40).tag("TRIG").u32(1).u32(0).zeros(24).u32(0);
    b.zeros(emptyList - b.size());
    b.tag("OBJC").u32(4).u32(marker).u32(0);
    b.zeros(particle - b.size());
    b.tag("PAR3").u32(marker).u32(marker).u32(marker);
    b.zeros(onie - b.size());
    b.tag("ONIE").u32(marker);
    b.zeros(192 - b.size());
    return b.data;
}

FixtureBytes Words(std::initializer_list<uint32_t> words)
{
    Bytes b;
    for (uint32_t w : words)
        b.u32(w);
    return b.data;
}

GameDataFixture Containers(Variant variant, uint64_t binaChecksum)
{
    GameDataFixture fixture;
    fixture.variant = variant;
    fixture.instances = {
        {"BINA", "trigs", 0, Words({60 + 4, trigList})},
        {"BINA", "empty", 0, Words({16, emptyList})},
        {"BINA", "particle", 0, Words({16, particle})},
        {"BINA", "onie", 0, Words({8, onie})},
    };
    fixture.templates = {{binaChecksum, "BINA", 4}};
    return fixture;
}

constexpr uint32_t right = 0x600D, wrong = 0xBAD;

// Checks the four containers against the pool with the marker `right`.
void ExpectContainers(const OpenedGameData& opened, const std::string& what)
{
    ASSERT_EQ(opened.data->loadStage(), 8) << what << opened.err;
    EXPECT_EQ(opened.err, "") << what;
    const auto& instances = opened.data->instances();
    ASSERT_EQ(instances.size(), 4u) << what;

    for (size_t i : {0, 1}) {
        const auto* list = dynamic_cast<const TemplateBINA_OBJC*>(instances[i].get());
        ASSERT_NE(list, nullptr) << what << i;
        EXPECT_EQ(list->tagPath, "BINA/OBJC") << what << i;
        EXPECT_EQ(FieldAs<FieldTag>(*list, "BINA subtype tag").toString(), "OBJC") << what << i;
        EXPECT_EQ(FieldAs<FieldU32>(*list, "OBJC version").value(), right) << what << i;
        EXPECT_EQ(list->auxFields.size(), 3u) << what << i;
    }
    EXPECT_EQ(FieldAs<FieldSize32>(*instances[0], "OBJC list size").value(), 60u) << what;

    const auto* particles = dynamic_cast<const TemplateBINA_PAR3*>(instances[2].get());
    ASSERT_NE(particles, nullptr) << what;
    EXPECT_EQ(particles->tagPath, "BINA/PAR3") << what;
    const FixtureBytes pool = Pool(right);
    EXPECT_EQ(BlobBytesOf(particles->particleData), FixtureBytes(pool.begin() + particle, pool.begin() + particle + 16))
        << what;

    const auto* container = dynamic_cast<const TemplateBINA*>(instances[3].get());
    ASSERT_NE(container, nullptr) << what;
    EXPECT_EQ(dynamic_cast<const TemplateBINA_OBJC*>(container), nullptr) << what;
    EXPECT_EQ(dynamic_cast<const TemplateBINA_PAR3*>(container), nullptr) << what;
    EXPECT_EQ(container->tagPath, "BINA") << what;
    EXPECT_EQ(container->auxDataOffset.value(), onie) << what;
    EXPECT_EQ(container->auxDataSize.value(), 8u) << what;
}

} // namespace

TEST(TemplateBINALoading, EachVariantReadsItsAuxDataFromItsOwnPool)
{
    // Both companion files hold containers at the same places; only the right one's markers
    // may show.
    struct Case { const char* what; Variant variant; uint64_t checksum; bool inSep; };
    const Case cases[] = {
        {"Windows alpha 6: raw file", kWinA6, 0xDB41, false},
        {"PC 1.0: raw file", kPC10, 0xDB41, false},
        {"Mac beta 4: raw file", kMacB4, 0xDB41, false},
        {"PC 1.1: separate file", kPC11, 0x15E11, true},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        temp.write("level.raw", Pool(c.inSep ? wrong : right));
        temp.write("level.sep", Pool(c.inSep ? right : wrong));
        const std::string path = temp.write("level.dat", Containers(c.variant, c.checksum).build());
        ExpectContainers(OpenGameData(path, 9), c.what);
    }
}

TEST(TemplateBINALoading, AnInstanceFileReadsItsAuxDataFromItsAuxBlock)
{
    for (Variant variant : {kPC10, kPC11}) {
        GameDataFixture fixture = Containers(variant, variant == kPC10 ? 0xDB41 : 0x15E11);
        fixture.withAux = true;
        fixture.aux = Pool(right);
        TempFolder temp;
        ExpectContainers(OpenGameData(temp.write("containers.onix", fixture.build()), 9),
                         variant == kPC10 ? "PC 1.0" : "PC 1.1");
    }
}

TEST(TemplateBINALoading, ContainersThatAskForMoreThanTheFilesHoldMakeNoneOfIt)
{
    // Small packets may each claim a large stretch of the raw data, here past its end, so that
    // each particle blob is that many zero bytes. None of them is made while the level loads:
    // the blobs take no memory, and the load stays far inside its budget.
    GameDataFixture fixture;
    fixture.variant = kPC10;
    for (int i = 0; i < 100; ++i)
        fixture.instances.push_back({"BINA", "particle" + std::to_string(i), 0, Words({1000000, particle})});
    fixture.templates = {{0xDB41, "BINA", 100}};
    TempFolder temp;
    temp.write("level.raw", Pool(right));
    temp.write("level.sep", FixtureBytes{0});
    const OpenedGameData opened = OpenGameData(temp.write("level.dat", fixture.build()), 9);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    uint64_t claimed = 0;
    for (const auto& instance : opened.data->instances())
        claimed += dynamic_cast<const TemplateBINA_PAR3&>(*instance).particleData.byteSize();
    EXPECT_EQ(claimed, 100u * 1000000);
    EXPECT_LT(opened.data->loadBudget().used(), claimed / 100);
}
