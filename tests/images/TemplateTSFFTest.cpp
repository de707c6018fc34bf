// Font families: a counted array of font links in the retail layout, three fixed links in
// Windows alpha 6.
#include "images/TemplateTSFF.h"

#include "fixtures/TemplateFields.h"
#include "images/FontRecords.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
    const char* name;
    int32_t offset;
    uint32_t value;
};

// A missing field ends only this helper, not the test that called it, so the caller's later checks
// still run.
void ExpectFields(const Template& t, const std::vector<Expected>& expected, const char* what)
{
    for (const Expected& e : expected) {
        const Field* field = FindField(t, e.name);
        ASSERT_NE(field, nullptr) << what << ": " << e.name;
        EXPECT_EQ(field->offsetFor(t.formatVersion), e.offset) << what << ": " << e.name;
        // std::get throws if the field holds another type than a 32-bit unsigned value, so the
        // type is checked along with the number.
        EXPECT_EQ(*std::get<const uint32_t*>(field->valueVariant()), e.value) << what << ": " << e.name;
    }
}

} // namespace

TEST(TemplateTSFF, RetailVariantsReadTheCountedFontLinks)
{
    // Mac beta 4 shares the alpha 6 checksum but its families are read in the retail layout.
    for (int format : {1, 2, 3, 4}) {
        TemplateTSFF family("family", format);
        CaptureStreams capture;
        family.readInstanceData(fonts::Packet(fonts::FamilyBody(false, 0x0501, {0x0701, 0x0801, 0x0901})));
        EXPECT_EQ(capture.err(), "") << format;
        // The array starts at 32 and has three links of four bytes, which makes 44.
        EXPECT_EQ(family.getMainSize(), 44u) << format;
        ExpectFields(family,
                     {{"font language", 24, 0x0501}, {"font type count", 28, 3}, {"font [0]", 32, 0x0701},
                      {"font [1]", 36, 0x0801}, {"font [2]", 40, 0x0901}},
                     "retail");
        // The fixed field "font 1" exists in a retail family as well, without a place in the
        // record. Only the three array elements may count as links.
        EXPECT_EQ(family.fontLinks().size(), 3u);
        EXPECT_EQ(FieldAs<FieldPadding>(family, "padding").offsetFor(format), 8);
        // An offset of -1 means that the field is not part of the record in this format.
        EXPECT_EQ(FieldAs<FieldLink>(family, "font 1").offsetFor(format), -1);
        EXPECT_EQ(fonts::NamesStartingWith(family.mainFields, "font ["),
                  (std::vector<std::string>{"font [0]", "font [1]", "font [2]"}));
    }
}

TEST(TemplateTSFF, WindowsAlpha6HasThreeFixedFontLinksAndNoArray)
{
    TemplateTSFF family("family", 0);
    EXPECT_FALSE(family.hasFixedWidthArray());
    CaptureStreams capture;
    family.readInstanceData(fonts::Packet(fonts::FamilyBody(true, 0x0501, {0x0701, 0x0801, 0x0901})));
    EXPECT_EQ(capture.err(), "");
    // Without padding and count the language moves up to 8, and with the three links behind it the
    // record ends at 8 + 4 * 4 = 24.
    EXPECT_EQ(family.getMainSize(), 24u);
    ExpectFields(family, {{"font language", 8, 0x0501}, {"font 1", 12, 0x0701}, {"font 2", 16, 0x0801},
                          {"font 3", 20, 0x0901}},
                 "alpha 6");
    EXPECT_TRUE(fonts::NamesStartingWith(family.mainFields, "font [").empty());
    EXPECT_EQ(family.fontLinks().size(), 3u);
    EXPECT_EQ(FieldAs<FieldPadding>(family, "padding").offsetFor(0), -1);
    EXPECT_EQ(FieldAs<FieldU32>(family, "font type count").offsetFor(0), -1);
}

TEST(TemplateTSFF, FieldFlagsFollowTheRecord)
{
    TemplateTSFF family("family", 1);
    // No record is read here; building the array directly is enough to get its fields into
    // mainFields.
    family.buildFixedWidthArray(2);
    for (const Field* field : family.mainFields) {
        EXPECT_TRUE(field->visibleFlag()) << field->name();
        // Padding is shown but is the one field kept out of the export.
        EXPECT_EQ(field->exportedFlag(), field->name() != "padding") << field->name();
    }
    EXPECT_EQ(FieldAs<FieldLink>(family, "font [1]").kind(), FieldKind::Link);
    EXPECT_TRUE(family.hasLinks);
    EXPECT_TRUE(family.certified);
    EXPECT_FALSE(family.hasRawData);
}

TEST(TemplateTSFF, BuildingTheArrayAgainReplacesTheEarlierElements)
{
    TemplateTSFF family("family", 3);
    family.buildFixedWidthArray(5);
    family.buildFixedWidthArray(2);
    EXPECT_EQ(fonts::NamesStartingWith(family.mainFields, "font ["), (std::vector<std::string>{"font [0]", "font [1]"}));
    family.layoutMainFields(3);
    // 32 + 2 * 4 gives 40. Elements left over from the first call would make the record longer, 60
    // bytes if all five had stayed. The layout is requested by hand because no record was read.
    EXPECT_EQ(family.getMainSize(), 40u);
}
