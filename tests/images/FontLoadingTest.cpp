// Font families, languages, fonts and glyph arrays loaded from whole game data files.
#include "images/TemplateTSFF.h"
#include "images/TemplateTSFL.h"
#include "images/TemplateTSFT.h"
#include "images/TemplateTSGA.h"
#include "model/GameData.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "fixtures/TemplateFields.h"
#include "images/FontRecords.h"
#include "support/FileHandle.h"
#include "tasks/PS2DiscFolder.h"

#include <gtest/gtest.h>

namespace {

// Writes levels of three variants to a temporary folder, loads them to stage 8 and reads families,
// languages, fonts and glyph arrays back through their typed fields. Instances refer to each other
// by position in the fixture's list: a link word carries that index above a low byte of 1, so
// index 2 becomes 0x201, and a zero word is a link that is not set. Reordering a list therefore
// means changing its link words too. The variants differ in how a family lists its fonts and in
// where a font's pixels are kept.
uint32_t LinkWord(uint32_t index)
{
    return index << 8 | 1;
}

// Gives null for an instance of another kind, hence the null checks before use; an index past the
// end throws.
template <typename T>
const T* InstanceAs(const GameData& data, size_t i)
{
    return dynamic_cast<const T*>(data.instances().at(i).get());
}

} // namespace

TEST(FontLoading, ARetailLevelLinksFamilyLanguageFontAndGlyphs)
{
    Bytes language;
    // The text takes three bytes with its terminator, so 64 + 3 = 67 are used before the last run
    // of 328 - 8 - 67 = 253 zeros, which brings the body to 320 bytes.
    language.zeros(64).cstr(" -").zeros(328 - 8 - 67);

    GameDataFixture fixture;
    fixture.variant = kPC11;
    fixture.instances = {
        {"TSFF", "TSFFfamily", 0, fonts::FamilyBody(false, LinkWord(1), {LinkWord(2), 0})},
        {"TSFL", "TSFLlanguage", 0, language.data},
        {"TSFT", "TSFTfont", 0, fonts::FontBody(12, 1, {LinkWord(3)}, 2, {0x04030201, 0xFF})},
        {"TSGA", "TSGAglyphs", 0, fonts::GlyphArrayBody({{0x41, 2, 4, 0, 4, 0}})},
    };
    // The last number of each entry is how many instances of that template the level has. The same
    // template has a different checksum in each of the variants tested here.
    fixture.templates = {{0xA8A6C488A, "TSFF", 1}, {0x8DE29, "TSFL", 1}, {0x16BA91DEEA, "TSFT", 1},
                         {0x2A4E98, "TSGA", 1}};
    TempFolder temp;
    temp.write("level1.raw", FixtureBytes{0});
    temp.write("level1.sep", FixtureBytes{0});
    const OpenedGameData opened = OpenGameData(temp.write("level1.dat", fixture.build()), 9);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    EXPECT_EQ(opened.err, "");
    const GameData& data = *opened.data;

    const auto* family = InstanceAs<TemplateTSFF>(data, 0);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->getMainSize(), 40u);
    EXPECT_EQ(FieldAs<FieldLink>(*family, "font language").targetName(), "TSFLlanguage");
    const std::vector<const FieldLink*> fonts = family->fontLinks();
    // The unset link stays in the list, so whoever walks it must ask isLinkSet before following an
    // entry.
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0]->targetName(), "TSFTfont");
    EXPECT_FALSE(fonts[1]->isLinkSet());

    const auto* languageTemplate = InstanceAs<TemplateTSFL>(data, 1);
    ASSERT_NE(languageTemplate, nullptr);
    EXPECT_EQ(FieldAs<FieldString>(*languageTemplate, "breaking chars").value(), " -");

    const auto* font = InstanceAs<TemplateTSFT>(data, 2);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getSizeStyleName(), "12-bold");
    // The value is the bare index: the word 0x301 in the file is read as 3.
    EXPECT_EQ(font->glyphArrayLink(0).value(), 3u);
    EXPECT_EQ(font->glyphArrayLink(0).targetName(), "TSGAglyphs");
    // In this variant the pixels are words inside the font's own body, and the blob for raw-file
    // pixels stays empty.
    ASSERT_EQ(font->pixelWordCount(), 2u);
    EXPECT_EQ(font->pixelWord(0), 0x04030201u);
    EXPECT_EQ(font->pixelWord(1), 0xFFu);
    EXPECT_TRUE(BlobBytesOf(font->pixelDataPS2).empty());

    const auto* glyphs = InstanceAs<TemplateTSGA>(data, 3);
    ASSERT_NE(glyphs, nullptr);
    const GlyphInfo glyph = glyphs->getGlyph(0);
    EXPECT_EQ(glyph.charCode, 0x41);
    EXPECT_EQ(glyph.bitmapWidth, 2);
    EXPECT_EQ(glyph.bitmapHeight, 4);
    EXPECT_EQ(glyph.yOrigin, 4);
}

// This older layout has three separate link fields instead of an array. fontLinks hides the
// difference by returning all three in order, set or not, so its callers need not know the
// variant.
TEST(FontLoading, AWindowsAlpha6FamilyHasItsThreeFixedFonts)
{
    GameDataFixture fixture;
    fixture.variant = kWinA6;
    FixtureInstance family{"TSFF", "TSFFold", 0, fonts::FamilyBody(true, 0, {LinkWord(1), LinkWord(1), 0})};
    // Set by hand on each instance, and equal to the checksum of the same template in the list
    // below.
    family.templateChecksum = 0x59988945B;
    FixtureInstance font{"TSFT", "TSFTold", 0, fonts::FontBody(9, 0, {}, 0)};
    font.templateChecksum = 0x12C69F9DB1;
    fixture.instances = {family, font};
    fixture.templates = {{0x59988945B, "TSFF", 1}, {0x12C69F9DB1, "TSFT", 1}};
    TempFolder temp;
    // No ".sep" file is written for this variant, and the load still ends without a message.
    temp.write("level0.raw", FixtureBytes{0});
    const OpenedGameData opened = OpenGameData(temp.write("level0.dat", fixture.build()), 9);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    EXPECT_EQ(opened.err, "");

    const auto* read = InstanceAs<TemplateTSFF>(*opened.data, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getMainSize(), 24u);
    // The array's elements would have names that begin this way; none may appear beside the fixed
    // fields.
    EXPECT_TRUE(fonts::NamesStartingWith(read->mainFields, "font [").empty());
    EXPECT_EQ(FieldAs<FieldLink>(*read, "font 1").targetName(), "TSFTold");
    EXPECT_EQ(FieldAs<FieldLink>(*read, "font 2").targetName(), "TSFTold");
    EXPECT_FALSE(FieldAs<FieldLink>(*read, "font 3").isLinkSet());
    EXPECT_FALSE(FieldAs<FieldLink>(*read, "font language").isLinkSet());
    const std::vector<const FieldLink*> links = read->fontLinks();
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0]->targetName(), "TSFTold");
    EXPECT_FALSE(links[2]->isLinkSet());
    EXPECT_EQ(InstanceAs<TemplateTSFT>(*opened.data, 1)->getSizeStyleName(), "9-plain");
}

TEST(FontLoading, APlayStation2FontTakesItsPixelsFromTheRawFile)
{
    // Instances: 0 a font whose pixels start 4 bytes into the raw data, 1 its glyph array (the
    // last glyph ends at pixel 300), 2 a font whose offset lies past the raw data.
    GameDataFixture fixture;
    fixture.variant = kPS2;
    fixture.instances = {
        {"TSFT", "TSFTfont", 0, fonts::FontBody(8, 2, {LinkWord(1)}, 4)},
        {"TSGA", "TSGAglyphs", 0, fonts::GlyphArrayBody({{0x41, 4, 4, 0, 4, 0}, {0x42, 16, 16, 0, 4, 44}})},
        {"TSFT", "TSFTlost", 0, fonts::FontBody(8, 0, {LinkWord(1)}, 200)},
    };
    fixture.templates = {{0x16BA8D6017, "TSFT", 2}, {0x22DCA8, "TSGA", 1}};
    const FixtureBytes raw = fonts::CountingRaw();
    TempFolder temp;
    const OpenedGameData opened = fonts::OpenPS2FontLevel(temp, fixture);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    // The lost font has no pixels, so what its glyphs need is more than it holds.
    EXPECT_EQ(opened.err, "Error: Raw pixel data offset for instance \"TSFTlost\" is out of bounds.\n"
                          "Error: Computed pixel data size for instance \"TSFTlost\" exceeds blob allocation.\n");
    // The raw data has been released once loading is done, so the font must hold its own copy of
    // the pixels. The check below compares that copy with the fixture's bytes.
    EXPECT_TRUE(opened.data->rawBytes().empty());

    const auto* font = InstanceAs<TemplateTSFT>(*opened.data, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getSizeStyleName(), "8-italic");
    EXPECT_EQ(font->getMainSize(), 1056u);
    // The reverse of the PC layout: no words in the body, everything in the blob.
    EXPECT_EQ(font->pixelWordCount(), 0u);
    EXPECT_EQ(font->glyphArrayLink(0).targetName(), "TSGAglyphs");
    const ByteArray pixels = BlobBytesOf(font->pixelDataPS2);
    // The second glyph starts at pixel 44 and covers 16 * 16 = 256, so 300 pixels are needed. At
    // four pixels to a byte that makes 75 bytes.
    ASSERT_EQ(pixels.size(), 75u);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), raw.begin() + 4));
    EXPECT_EQ(font->getRawDataSize(), 75u);

    // A bad offset does not stop the load: the instance is still there with an empty blob, and the
    // level reaches its last expected stage.
    const auto* lost = InstanceAs<TemplateTSFT>(*opened.data, 2);
    ASSERT_NE(lost, nullptr);
    EXPECT_TRUE(BlobBytesOf(lost->pixelDataPS2).empty());
}
