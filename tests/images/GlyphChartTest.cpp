// Glyph charts of fonts: the grid and its labels, which glyph lands in which cell, the grey of
// glyph pixels on the PC and on the PlayStation 2, and what the chart refuses.
#include "images/GlyphChart.h"

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "images/FontRecords.h"
#include "images/TemplateTSFL.h"
#include "images/TemplateTSFT.h"
#include "images/TemplateTSGA.h"
#include "model/GameData.h"
#include "support/CaptureStreams.h"
#include "support/FileHandle.h"
#include "tasks/PS2DiscFolder.h"
#include "fixtures/TemplateFields.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rgba = std::array<uint8_t, 4>;
using Glyphs = std::vector<fonts::Glyph>;

constexpr Rgba black{0, 0, 0, 255};
constexpr Rgba white{255, 255, 255, 255};
constexpr Rgba header{200, 200, 220, 255};

constexpr Rgba Grey(uint8_t v)
{
    return {v, v, v, 255};
}

uint32_t LinkWord(uint32_t index)
{
    return index << 8 | 1;
}

struct Chart {
    bool ok = false;
    ByteArray pixels;
    uint32_t width = 0, height = 0;
    std::string err;

    Rgba at(uint32_t x, uint32_t y) const
    {
        const size_t i = (size_t{y} * width + x) * 4;
        return {pixels.at(i), pixels.at(i + 1), pixels.at(i + 2), pixels.at(i + 3)};
    }
};

// The instances of a test: slot 0 holds the font, then glyph arrays and whatever else is added.
struct Instances {
    std::vector<std::unique_ptr<Template>> list;

    Instances() { list.emplace_back(); }

    uint32_t addGlyphs(const Glyphs& glyphs, int format = 1)
    {
        auto array = std::make_unique<TemplateTSGA>("glyphs" + std::to_string(list.size()), format);
        CaptureStreams capture;
        array->readInstanceData(fonts::Packet(fonts::GlyphArrayBody(glyphs)));
        list.push_back(std::move(array));
        return static_cast<uint32_t>(list.size() - 1);
    }

    // A PC font (PC 1.0) with the link words and pixel words.
    TemplateTSFT& setPCFont(const std::vector<uint32_t>& links, const std::vector<uint32_t>& words)
    {
        auto font = std::make_unique<TemplateTSFT>("font", 1);
        CaptureStreams capture;
        font->readInstanceData(
            fonts::Packet(fonts::FontBody(12, 0, links, static_cast<uint32_t>(words.size()), words)));
        font->resolveLinks([](uint32_t) { return std::string("target"); });
        list[0] = std::move(font);
        return font0();
    }

    // A PlayStation 2 font whose pixel bytes are the whole pool.
    TemplateTSFT& setPS2Font(const std::vector<uint32_t>& links, const ByteArray& pool)
    {
        auto font = std::make_unique<TemplateTSFT>("font", 4);
        CaptureStreams capture;
        font->readInstanceData(fonts::Packet(fonts::FontBody(12, 0, links, 0)));
        font->resolveLinks([](uint32_t) { return std::string("target"); });
        if (!pool.empty())
            font->readRawData(pool);
        list[0] = std::move(font);
        return font0();
    }

    TemplateTSFT& font0() { return static_cast<TemplateTSFT&>(*list[0]); }

    Chart render()
    {
        Chart chart;
        CaptureStreams capture;
        chart.ok = font0().renderGlyphChart(list, chart.pixels, chart.width, chart.height);
        chart.err = capture.err();
        return chart;
    }
};

// Pixel words whose bytes count up from start in steps of step: byte q of the words is
// start + step * q.
std::vector<uint32_t> CountingWords(size_t count, uint32_t start, uint32_t step)
{
    std::vector<uint32_t> words(count);
    for (size_t q = 0; q < count * 4; ++q)
        words[q / 4] |= ((start + step * q) & 0xFF) << (8 * (q % 4));
    return words;
}

// The top-left pixel of the cell of a column and charted row.
struct CellOrigin {
    uint32_t x, y;
};
CellOrigin Cell(uint32_t column, uint32_t row, uint32_t cellWidth, uint32_t cellHeight)
{
    return {41 + column * (cellWidth + 1), 13 + row * (cellHeight + 1)};
}

} // namespace

TEST(GlyphChart, CapitalLettersMakeTwoLabelledRows)
{
    // A to Z, 4 x 4 each, except J 10 pixels wide and T 12 tall; every glyph starts at word 0,
    // whose bytes are 5, 15, 25, ...
    Glyphs glyphs;
    for (uint16_t code = 0x41; code <= 0x5A; ++code)
        glyphs.push_back({code, 4, 4, 0, 0, 0});
    glyphs[0x4A - 0x41].width = 10;
    glyphs[0x4A - 0x41].height = 3;
    glyphs[0x54 - 0x41].width = 2;
    glyphs[0x54 - 0x41].height = 12;
    Instances instances;
    const uint32_t array = instances.addGlyphs(glyphs);
    instances.setPCFont({LinkWord(array)}, CountingWords(8, 5, 10));

    const Chart chart = instances.render();
    ASSERT_TRUE(chart.ok) << chart.err;
    EXPECT_EQ(chart.err, "");
    ASSERT_EQ(chart.width, 489u);
    ASSERT_EQ(chart.height, 55u);
    ASSERT_EQ(chart.pixels.size(), 489u * 55 * 4);
    for (size_t i = 3; i < chart.pixels.size(); i += 4)
        ASSERT_EQ(chart.pixels[i], 255) << "alpha of pixel " << i / 4;

    // Cells are 27 x 20; row 0 charts 0x40 to 0x4F, row 1 0x50 to 0x5F.
    struct Probe {
        uint32_t x, y;
        Rgba colour;
        const char* what;
    };
    const Probe probes[] = {
        {0, 0, black, "outer border"},
        {1, 1, header, "corner"},
        {39, 11, header, "corner, bottom right"},
        {40, 1, black, "between corner and first column header"},
        {1, 12, black, "between corner and first row header"},
        {41, 1, header, "first column header"},
        {67, 11, header, "first column header, last pixel"},
        {68, 1, black, "between column headers"},
        // "...0" is centred in its band: left edge 43, top row 3; the dots sit in rows 8 and 9.
        {45, 8, black, "first dot of ...0"},
        {45, 9, black, "first dot, lower pixel"},
        {44, 8, header, "beside the first dot"},
        {62, 3, black, "top of the 0 of ...0"},
        {61, 3, header, "corner of the 0 of ...0"},
        // "...A": column 10 starts at 321, its A at 341; the A's crossbar is row 3.
        {341, 6, black, "crossbar of the A of ...A"},
        {345, 6, black, "crossbar end"},
        {343, 3, black, "top of the A"},
        {341, 3, header, "corner of the A"},
        // "0x4..." from x 3, top row 13 + (20 - 7) / 2 = 19.
        {4, 19, black, "top of the 0 of 0x4..."},
        {3, 19, header, "corner of the 0"},
        {9, 21, black, "the x, left arm"},
        {13, 21, black, "the x, right arm"},
        {11, 23, black, "the x, centre"},
        {18, 19, black, "top of the 4"},
        {15, 23, black, "crossbar of the 4"},
        {1, 32, header, "row header, last row"},
        {1, 33, black, "between row headers"},
        // "0x5...": its 5 has a full top row at y 34 + 6.
        {15, 40, black, "top of the 5 of 0x5..."},
        {19, 40, black, "top of the 5, right end"},
        {14, 40, header, "beside the 5"},
        // Cells: 0x40 is empty and white; 0x41 (column 1 from 69) holds A at (80, 21).
        {41, 13, white, "empty cell 0x40"},
        {67, 32, white, "empty cell 0x40, far corner"},
        {68, 13, black, "between cells"},
        {41, 33, black, "between rows"},
        {79, 21, white, "left of A"},
        {80, 21, Grey(5), "A, pixel 0"},
        {83, 21, Grey(35), "A, pixel 3"},
        {80, 22, Grey(45), "A, pixel 4"},
        {83, 24, Grey(155), "A, pixel 15"},
        {84, 24, white, "right of A"},
        {80, 25, white, "below A"},
        // J (0x4A, column 10 from 321) is 10 x 3: (321 + 8, 13 + 8); its last pixel is byte 29.
        {329, 21, Grey(5), "J, pixel 0"},
        {338, 23, Grey(39), "J, pixel 29 (5 + 290, as a byte)"},
        // T (0x54, row 1 from y 34, column 4 from 153) is 2 x 12: (153 + 12, 34 + 4).
        {165, 38, Grey(5), "T, pixel 0"},
        {166, 49, Grey(235), "T, pixel 23"},
        {153, 34, white, "T's cell corner"},
        // 0x5B to 0x5F have no glyph.
        {489 - 28, 34, white, "empty cell 0x5F"},
        {488, 54, black, "bottom right border"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(chart.at(p.x, p.y), p.colour) << p.what << " at " << p.x << ", " << p.y;
}

TEST(GlyphChart, OnlyRowsWithGlyphsAreChartedInAscendingOrder)
{
    // Codes 0xF3 and 0x07, in that order in the array: rows 0x0 and 0xF, nothing between.
    Instances instances;
    const uint32_t array = instances.addGlyphs({{0xF3, 1, 1, 0, 0, 0}, {0x07, 1, 1, 0, 0, 1}});
    instances.setPCFont({LinkWord(array)}, {0x33, 0x77});

    const Chart chart = instances.render();
    ASSERT_TRUE(chart.ok) << chart.err;
    // Cells of 27 x 11, two rows.
    ASSERT_EQ(chart.width, 489u);
    ASSERT_EQ(chart.height, 2u * 12 + 13);
    const CellOrigin seven = Cell(7, 0, 27, 11);
    const CellOrigin f3 = Cell(3, 1, 27, 11);
    // A 1 x 1 glyph sits at (13, 5) of its cell. 0x07 reads byte 0 of word 1, 0xF3 byte 0 of word 0.
    EXPECT_EQ(chart.at(seven.x + 13, seven.y + 5), Grey(0x77));
    EXPECT_EQ(chart.at(f3.x + 13, f3.y + 5), Grey(0x33));
    EXPECT_EQ(chart.at(f3.x + 12, f3.y + 5), white);
    // The second row is labelled 0xF...: its F has a full top row at x 15 to 19, y 25 + 2.
    EXPECT_EQ(chart.at(15, f3.y + 2), black);
    EXPECT_EQ(chart.at(19, f3.y + 2), black);
    // and the first 0x0...: the second 0's top row is 16 to 18.
    EXPECT_EQ(chart.at(15, seven.y + 2), header);
    EXPECT_EQ(chart.at(16, seven.y + 2), black);
}

TEST(GlyphChart, TheFirstLinkedArrayWinsAndEachArrayCountsOnce)
{
    // Array "second" is linked first (twice) and gives 0x41 the bytes of word 0 (all 0x20);
    // "first" would give it word 1 (all 0xE0) and alone defines 0x42.
    Instances instances;
    const uint32_t first = instances.addGlyphs({{0x41, 2, 2, 0, 0, 1}, {0x42, 2, 2, 0, 0, 1}});
    const uint32_t second = instances.addGlyphs({{0x41, 2, 2, 0, 0, 0}});
    instances.setPCFont({LinkWord(second), LinkWord(first), LinkWord(second)}, {0x20202020, 0xE0E0E0E0});

    const Chart chart = instances.render();
    ASSERT_TRUE(chart.ok) << chart.err;
    ASSERT_EQ(chart.height, 13u + 12u);
    // A 2 x 2 glyph in a 27 x 11 cell starts at (12, 4).
    const CellOrigin a = Cell(1, 0, 27, 11);
    const CellOrigin b = Cell(2, 0, 27, 11);
    EXPECT_EQ(chart.at(a.x + 12, a.y + 4), Grey(0x20));
    EXPECT_EQ(chart.at(a.x + 13, a.y + 5), Grey(0x20));
    EXPECT_EQ(chart.at(b.x + 12, b.y + 4), Grey(0xE0));
}

TEST(GlyphChart, GlyphsWithoutAPlaceLeaveTheCellsAsTheyAre)
{
    // 0x41 has no width, 0x42 no height, 0x141 lies beyond the chart's 256 code points; each is
    // larger than the one glyph that is drawn, 0x43 of 1 x 1, and none widens the cells.
    Instances instances;
    const uint32_t array = instances.addGlyphs(
        {{0x41, 0, 60, 0, 0, 0}, {0x42, 60, 0, 0, 0, 0}, {0x141, 60, 60, 0, 0, 0}, {0x43, 1, 1, 0, 0, 0}});
    // The links that are not in use, out of range or not glyph arrays are passed over.
    instances.list.push_back(std::make_unique<TemplateTSFL>("language", 1));
    const uint32_t language = static_cast<uint32_t>(instances.list.size() - 1);
    instances.setPCFont({array << 8, LinkWord(99), LinkWord(language), LinkWord(0), LinkWord(array)}, {0x11});

    const Chart chart = instances.render();
    ASSERT_TRUE(chart.ok) << chart.err;
    EXPECT_EQ(chart.err, "");
    ASSERT_EQ(chart.width, 489u);
    ASSERT_EQ(chart.height, 13u + 12u);
    for (uint32_t column : {1u, 2u}) {
        const CellOrigin cell = Cell(column, 0, 27, 11);
        for (uint32_t y = 0; y < 11; ++y)
            for (uint32_t x = 0; x < 27; ++x)
                ASSERT_EQ(chart.at(cell.x + x, cell.y + y), white) << column << ": " << x << ", " << y;
    }
    const CellOrigin c = Cell(3, 0, 27, 11);
    EXPECT_EQ(chart.at(c.x + 13, c.y + 5), Grey(0x11));
}

TEST(GlyphChart, PCGlyphsBeyondThePixelWordsAreReportedAndLeftBlank)
{
    // A 5 x 5 glyph at word 10 needs 7 + 10 = 17 words. With 16 the cell of 0x41 stays white
    // and the chart is still made; 0x42 (4 x 1 at word 0) is drawn. A position near the top of
    // the 32-bit range must not wrap round to a small need.
    struct Case {
        uint32_t position;
        size_t words;
        bool drawn;
    };
    const Case cases[] = {{10, 16, false}, {10, 17, true}, {0xFFFFFFFF, 16, false}, {0xFFFFFFF9, 16, false}};
    for (const Case& c : cases) {
        Instances instances;
        const uint32_t array = instances.addGlyphs({{0x41, 5, 5, 0, 0, c.position}, {0x42, 4, 1, 0, 0, 0}});
        instances.setPCFont({LinkWord(array)}, std::vector<uint32_t>(c.words, 0x80808080));
        const Chart chart = instances.render();
        ASSERT_TRUE(chart.ok) << chart.err;
        EXPECT_EQ(chart.err, c.drawn ? "" : "Error: Glyph pixel data out of bounds for instance \"font\" (code point 0x41).\n")
            << c.position << ", " << c.words;
        // 5 x 5 in a 27 x 13 cell starts at (11, 4).
        const CellOrigin a = Cell(1, 0, 27, 13);
        EXPECT_EQ(chart.at(a.x + 11, a.y + 4), c.drawn ? Grey(0x80) : white);
        EXPECT_EQ(chart.at(a.x + 15, a.y + 8), c.drawn ? Grey(0x80) : white);
        const CellOrigin b = Cell(2, 0, 27, 13);
        EXPECT_EQ(chart.at(b.x + 11, b.y + 6), Grey(0x80));
    }
}

TEST(GlyphChart, PS2GlyphsAreTwoBitGreys)
{
    // Byte 0 holds pixels 0 to 3 as the values 0, 1, 2, 3 (lowest bits first): white, light
    // grey, dark grey, black. 0x41 is 4 x 1 from pixel 0; 0x42 is 2 x 1 from pixel 6, which
    // reads bits 4-7 of byte 1 (value 3 then 1).
    Instances instances;
    const uint32_t array = instances.addGlyphs({{0x41, 4, 1, 0, 0, 0}, {0x42, 2, 1, 0, 0, 6}}, 4);
    instances.setPS2Font({LinkWord(array)}, {0b11100100, 0b01110000});

    const Chart chart = instances.render();
    ASSERT_TRUE(chart.ok) << chart.err;
    EXPECT_EQ(chart.err, "");
    // 4 x 1 in a 27 x 11 cell starts at (11, 5); 2 x 1 at (12, 5).
    const CellOrigin a = Cell(1, 0, 27, 11);
    EXPECT_EQ(chart.at(a.x + 11, a.y + 5), white);
    EXPECT_EQ(chart.at(a.x + 12, a.y + 5), Grey(170));
    EXPECT_EQ(chart.at(a.x + 13, a.y + 5), Grey(85));
    EXPECT_EQ(chart.at(a.x + 14, a.y + 5), Grey(0));
    const CellOrigin b = Cell(2, 0, 27, 11);
    EXPECT_EQ(chart.at(b.x + 12, b.y + 5), Grey(0));
    EXPECT_EQ(chart.at(b.x + 13, b.y + 5), Grey(170));
}

TEST(GlyphChart, PS2GlyphsBeyondThePixelBytesAreReportedAndLeftBlank)
{
    // 0x41 is 3 x 3 from pixel p: it needs (9 + p + 3) / 4 bytes of the 4 the font holds, so
    // pixel 7 still fits and pixel 8 does not.
    struct Case {
        uint32_t position;
        bool drawn;
    };
    for (const Case& c : {Case{7, true}, Case{8, false}, Case{0xFFFFFFFE, false}}) {
        Instances instances;
        const uint32_t array = instances.addGlyphs({{0x41, 3, 3, 0, 0, c.position}, {0x7E, 1, 1, 0, 0, 0}}, 4);
        instances.setPS2Font({LinkWord(array)}, {0xFF, 0xFF, 0xFF, 0xFF});
        const Chart chart = instances.render();
        ASSERT_TRUE(chart.ok) << chart.err;
        EXPECT_EQ(chart.err,
                  c.drawn ? "" : "Error: PS2 glyph pixel data out of bounds for instance \"font\" (code point 0x41).\n")
            << c.position;
        // 3 x 3 in a 27 x 11 cell starts at (12, 4).
        const CellOrigin a = Cell(1, 0, 27, 11);
        EXPECT_EQ(chart.at(a.x + 14, a.y + 6), c.drawn ? black : white) << c.position;
        const CellOrigin tilde = Cell(14, 1, 27, 11);
        EXPECT_EQ(chart.at(tilde.x + 13, tilde.y + 5), black);
    }
}

TEST(GlyphChart, RefusalsLeaveTheOutputsAlone)
{
    struct Case {
        const char* label;
        int format;
        Glyphs glyphs;
        bool linked;
        size_t pixelCount; // words on the PC, bytes on the PlayStation 2
        std::string err;
    };
    const Case cases[] = {
        {"no linked glyph array", 1, {{0x41, 1, 1, 0, 0, 0}}, false, 1,
         "Error: No glyph data found for instance \"font\".\n"},
        {"no pixel words", 1, {{0x41, 1, 1, 0, 0, 0}}, true, 0, "Error: No pixel data loaded for instance \"font\".\n"},
        {"no PS2 pixel bytes", 4, {{0x41, 1, 1, 0, 0, 0}}, true, 0,
         "Error: No PS2 pixel data loaded for instance \"font\".\n"},
        {"only glyphs without a place", 1, {{0x41, 0, 5, 0, 0, 0}, {0x100, 5, 5, 0, 0, 0}}, true, 1,
         "Error: No renderable glyphs found for instance \"font\".\n"},
        {"glyphs too large for any chart", 1, {{0x41, 0xFFFF, 0xFFFF, 0, 0, 0}, {0x91, 0xFFFF, 0xFFFF, 0, 0, 0}}, true,
         1,
         "Error: Glyph chart for instance \"font\" would be 1048617 x 131101 pixels, more than 16777216 "
         "pixels.\n"},
    };
    for (const Case& c : cases) {
        Instances instances;
        const uint32_t array = instances.addGlyphs(c.glyphs, c.format);
        const std::vector<uint32_t> links = c.linked ? std::vector<uint32_t>{LinkWord(array)} : std::vector<uint32_t>{};
        if (c.format == 4)
            instances.setPS2Font(links, ByteArray(c.pixelCount, 0));
        else
            instances.setPCFont(links, std::vector<uint32_t>(c.pixelCount, 0));
        ByteArray pixels{1, 2, 3};
        uint32_t width = 7, height = 9;
        CaptureStreams capture;
        EXPECT_FALSE(instances.font0().renderGlyphChart(instances.list, pixels, width, height)) << c.label;
        EXPECT_EQ(capture.err(), c.err) << c.label;
        EXPECT_EQ(pixels, (ByteArray{1, 2, 3})) << c.label;
        EXPECT_EQ(width, 7u) << c.label;
        EXPECT_EQ(height, 9u) << c.label;
    }
}

TEST(GlyphChart, TallGlyphsWithinTheLimitMakeAChart)
{
    // One 1000-pixel-tall glyph: cells of 27 x 1008, one row, 489 x 1022 pixels.
    Instances instances;
    const uint32_t array = instances.addGlyphs({{0x20, 1, 1000, 0, 0, 0}});
    instances.setPCFont({LinkWord(array)}, std::vector<uint32_t>(250, 0));
    const Chart chart = instances.render();
    ASSERT_TRUE(chart.ok) << chart.err;
    EXPECT_EQ(chart.width, 489u);
    EXPECT_EQ(chart.height, 1022u);
    const CellOrigin cell = Cell(0, 0, 27, 1008);
    EXPECT_EQ(chart.at(cell.x + 13, cell.y + 4), Grey(0));
    EXPECT_EQ(chart.at(cell.x + 13, cell.y + 1003), Grey(0));
    EXPECT_EQ(chart.at(cell.x + 13, cell.y + 1004), white);
}

TEST(GlyphChart, HexLabelsAreCentredAndClipped)
{
    struct Char {
        char c;
        size_t glyph;
    };
    for (const Char& c : {Char{'.', 0}, Char{'0', 1}, Char{'9', 10}, Char{'A', 11}, Char{'F', 16}, Char{'x', 17},
                          Char{'a', 0}, Char{'G', 0}, Char{'X', 0}, Char{' ', 0}})
        EXPECT_EQ(HexLabelGlyphIndex(c.c), c.glyph) << c.c;

    const auto White = [](uint32_t w, uint32_t h) { return ByteArray(size_t{w} * h * 4, 255); };
    const auto At = [](const ByteArray& image, uint32_t w, uint32_t x, uint32_t y) {
        const size_t i = (size_t{y} * w + x) * 4;
        return Rgba{image[i], image[i + 1], image[i + 2], image[i + 3]};
    };

    // "x" centred in a 20 x 9 box: left edge (20 - 6 + 1) / 2 = 7, top row 1.
    ByteArray image = White(20, 9);
    drawHexLabel(image, 20, 9, "x", 0, 0, 20, 9);
    EXPECT_EQ(At(image, 20, 7, 3), black);
    EXPECT_EQ(At(image, 20, 11, 3), black);
    EXPECT_EQ(At(image, 20, 9, 5), black);
    EXPECT_EQ(At(image, 20, 8, 3), white);
    EXPECT_EQ(At(image, 20, 7, 1), white);

    // "G" has no glyph of its own and is drawn as ".".
    image = White(20, 9);
    drawHexLabel(image, 20, 9, "G", 0, 0, 20, 9);
    EXPECT_EQ(At(image, 20, 9, 6), black);
    EXPECT_EQ(At(image, 20, 9, 7), black);
    EXPECT_EQ(At(image, 20, 9, 5), white);

    // An empty text draws nothing.
    image = White(20, 9);
    drawHexLabel(image, 20, 9, "", 0, 0, 20, 9);
    EXPECT_EQ(image, White(20, 9));

    // "88" from (-2, -3) on a 3 x 3 image: only what falls inside is drawn. The first 8's
    // middle row (row 3, columns 1 to 3) lands on y 0, x -1 to 1; its row 4 (columns 0 and 4)
    // on y 1, x -2 and 2; the second 8 starts at x 4, outside.
    image = White(3, 3);
    drawHexLabel(image, 3, 3, "88", -2, -3, 11, 7);
    EXPECT_EQ(At(image, 3, 0, 0), black);
    EXPECT_EQ(At(image, 3, 1, 0), black);
    EXPECT_EQ(At(image, 3, 2, 0), white);
    EXPECT_EQ(At(image, 3, 2, 1), black);
    EXPECT_EQ(At(image, 3, 1, 1), white);
    EXPECT_EQ(At(image, 3, 2, 2), black);

    // Boxes far outside the image draw nothing, and an image shorter than its size is left alone.
    image = White(3, 3);
    drawHexLabel(image, 3, 3, "0x8...", 1000, -1000, 11, 7);
    drawHexLabel(image, 3, 3, "0x8...", -1000, 0, 11, 7);
    EXPECT_EQ(image, White(3, 3));
    ByteArray tooShort = White(3, 2);
    drawHexLabel(tooShort, 3, 3, "8", 0, 0, 3, 3);
    EXPECT_EQ(tooShort, White(3, 2));
}

TEST(GlyphChart, AFontLoadedFromALevelFileIsCharted)
{
    // Instances: 0 the font, 1 its glyph array: 0x41 of 2 x 2 from word 1, whose bytes are
    // 0x10, 0x20, 0x30, 0x40.
    GameDataFixture fixture;
    fixture.variant = kPC11;
    fixture.instances = {
        {"TSFT", "TSFTfont", 0, fonts::FontBody(12, 0, {LinkWord(1)}, 2, {0xFFFFFFFF, 0x40302010})},
        {"TSGA", "TSGAglyphs", 0, fonts::GlyphArrayBody({{0x41, 2, 2, 0, 2, 1}})},
    };
    fixture.templates = {{0x16BA91DEEA, "TSFT", 1}, {0x2A4E98, "TSGA", 1}};
    TempFolder temp;
    temp.write("level1.raw", FixtureBytes{0});
    temp.write("level1.sep", FixtureBytes{0});
    const OpenedGameData opened = OpenGameData(temp.write("level1.dat", fixture.build()), 9);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    const auto* font = dynamic_cast<const TemplateTSFT*>(opened.data->instances().at(0).get());
    ASSERT_NE(font, nullptr);

    Chart chart;
    CaptureStreams capture;
    chart.ok = font->renderGlyphChart(opened.data->instances(), chart.pixels, chart.width, chart.height);
    ASSERT_TRUE(chart.ok) << capture.err();
    EXPECT_EQ(capture.err(), "");
    ASSERT_EQ(chart.width, 489u);
    ASSERT_EQ(chart.height, 25u);
    const CellOrigin a = Cell(1, 0, 27, 11);
    EXPECT_EQ(chart.at(a.x + 12, a.y + 4), Grey(0x10));
    EXPECT_EQ(chart.at(a.x + 13, a.y + 4), Grey(0x20));
    EXPECT_EQ(chart.at(a.x + 12, a.y + 5), Grey(0x30));
    EXPECT_EQ(chart.at(a.x + 13, a.y + 5), Grey(0x40));
}

TEST(GlyphChart, APlayStation2FontCutToItsGlyphsIsChartedWhole)
{
    // The font's pixels start 4 bytes into the raw data; its glyph array ends at pixel 300, so
    // loading cuts the pixels to 75 bytes, exactly what the last glyph (16 x 16 from pixel 44)
    // needs. Raw byte i is i, so pixel p of the font has the value of bits 2(p mod 4) of 4 + p / 4.
    GameDataFixture fixture;
    fixture.variant = kPS2;
    fixture.instances = {
        {"TSFT", "TSFTfont", 0, fonts::FontBody(8, 2, {LinkWord(1)}, 4)},
        {"TSGA", "TSGAglyphs", 0, fonts::GlyphArrayBody({{0x41, 4, 4, 0, 4, 0}, {0x42, 16, 16, 0, 4, 44}})},
    };
    fixture.templates = {{0x16BA8D6017, "TSFT", 1}, {0x22DCA8, "TSGA", 1}};
    const FixtureBytes raw = fonts::CountingRaw();
    TempFolder temp;
    const OpenedGameData opened = fonts::OpenPS2FontLevel(temp, fixture);
    ASSERT_EQ(opened.data->loadStage(), 8) << opened.err;
    const auto* font = dynamic_cast<const TemplateTSFT*>(opened.data->instances().at(0).get());
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(BlobBytesOf(font->pixelDataPS2).size(), 75u);

    Chart chart;
    CaptureStreams capture;
    chart.ok = font->renderGlyphChart(opened.data->instances(), chart.pixels, chart.width, chart.height);
    ASSERT_TRUE(chart.ok) << capture.err();
    EXPECT_EQ(capture.err(), "");
    // Cells of 27 x 24.
    ASSERT_EQ(chart.height, 13u + 25u);
    const auto Value = [&](uint32_t p) {
        const uint8_t byte = raw[4 + p / 4];
        return Grey(static_cast<uint8_t>(255 - 85 * ((byte >> (2 * (p % 4))) & 3)));
    };
    // 0x41 at (11, 10) of its cell; raw byte 4 is 0b00000100: pixel 1 is 1, the rest 0.
    const CellOrigin a = Cell(1, 0, 27, 24);
    EXPECT_EQ(chart.at(a.x + 11, a.y + 10), white);
    EXPECT_EQ(chart.at(a.x + 12, a.y + 10), Grey(170));
    // 0x42 at (5, 4) of its cell; its last pixel is font pixel 299, in the last byte kept.
    const CellOrigin b = Cell(2, 0, 27, 24);
    EXPECT_EQ(chart.at(b.x + 5, b.y + 4), Value(44));
    EXPECT_EQ(chart.at(b.x + 20, b.y + 19), Value(299));
    EXPECT_EQ(chart.at(b.x + 19, b.y + 19), Value(298));
}
