#include "images/GlyphChart.h"

#include "images/TemplateTSFT.h"
#include "images/TemplateTSGA.h"
#include "support/Format.h"
#include "support/Messages.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t chartColumns = 16;
constexpr uint32_t codePointCount = 256;
// The row headers take the first 41 pixel columns, the column headers the first 13 pixel rows
// (a border pixel, an 11-pixel band and a separator pixel each).
constexpr uint64_t rowHeaderWidth = 41;
constexpr uint64_t columnHeaderHeight = 13;
constexpr uint64_t headerBandHeight = 11;
constexpr uint64_t minCellWidth = 27;
constexpr uint64_t minCellHeight = 11;
// Empty rows above and below the tallest glyph of a cell.
constexpr uint64_t cellHeightMargin = 8;

constexpr uint64_t labelGlyphHeight = 7;
constexpr uint64_t labelGlyphWidth = 5;
constexpr int64_t labelAdvance = 6;
// Row labels start this far into their band rather than centred.
constexpr int64_t rowLabelX = 3;

struct Rgb {
    uint8_t red, green, blue;
};

constexpr Rgb black{0, 0, 0};
constexpr Rgb headerColour{200, 200, 220};
constexpr Rgb white{255, 255, 255};

// An RGBA image being drawn; every write outside it is dropped.
struct Canvas {
    ByteArray& pixels;
    uint64_t width;
    uint64_t height;

    void set(int64_t x, int64_t y, Rgb colour)
    {
        if (x < 0 || y < 0 || static_cast<uint64_t>(x) >= width || static_cast<uint64_t>(y) >= height)
            return;
        uint8_t* pixel = pixels.data() + (static_cast<uint64_t>(y) * width + static_cast<uint64_t>(x)) * 4;
        pixel[0] = colour.red;
        pixel[1] = colour.green;
        pixel[2] = colour.blue;
        pixel[3] = 255;
    }

    void fill(int64_t x, int64_t y, uint64_t boxWidth, uint64_t boxHeight, Rgb colour)
    {
        const int64_t left = std::max<int64_t>(x, 0);
        const int64_t top = std::max<int64_t>(y, 0);
        const auto right = std::min<int64_t>(x + static_cast<int64_t>(boxWidth), static_cast<int64_t>(width));
        const auto bottom = std::min<int64_t>(y + static_cast<int64_t>(boxHeight), static_cast<int64_t>(height));
        for (int64_t row = top; row < bottom; ++row)
            for (int64_t column = left; column < right; ++column)
                set(column, row, colour);
    }
};

// The text in label glyphs from (left, top) on, not centred.
void DrawLabelText(Canvas& canvas, std::string_view text, int64_t left, int64_t top)
{
    for (char c : text) {
        const HexLabelGlyph& glyph = hexLabelFont[HexLabelGlyphIndex(c)];
        for (uint64_t row = 0; row < labelGlyphHeight; ++row)
            for (uint64_t column = 0; column < labelGlyphWidth; ++column)
                if (glyph[row] & (0x10 >> column))
                    canvas.set(left + static_cast<int64_t>(column), top + static_cast<int64_t>(row), black);
        left += labelAdvance;
    }
}

char HexDigit(uint32_t nibble)
{
    return "0123456789ABCDEF"[nibble & 0xF];
}

// Where a code point's glyph comes from.
struct Slot {
    const TemplateTSGA* glyphs = nullptr;
    uint32_t glyphNumber = 0;
};

// The grey of pixel q of a glyph. On the PC it is a byte of the font's pixel words, four to a
// word from the least significant byte; on the PlayStation 2 a 2-bit value, four to a byte from
// the lowest bits, 0 white and 3 black. The caller has checked that the glyph fits the data.
uint8_t PCGrey(const TemplateTSFT& font, uint64_t firstWord, uint64_t q)
{
    const uint32_t word = font.pixelWord(firstWord + q / 4);
    return static_cast<uint8_t>(word >> (8 * (q % 4)));
}

uint8_t PS2Grey(ByteView bytes, uint64_t firstPixel, uint64_t q)
{
    const uint64_t p = firstPixel + q;
    const uint32_t v = (bytes[p / 4] >> (2 * (p % 4))) & 3;
    return static_cast<uint8_t>(255 - 85 * v);
}

// Draws one glyph centred in its cell; a glyph whose pixels run past the font's pixel data is
// reported and left out.
void DrawGlyph(Canvas& canvas, const TemplateTSFT& font, ByteView ps2Bytes, const GlyphInfo& glyph, uint32_t codePoint,
               int64_t cellX, int64_t cellY, uint64_t cellWidth, uint64_t cellHeight)
{
    const uint64_t w = glyph.bitmapWidth;
    const uint64_t h = glyph.bitmapHeight;
    const uint64_t p0 = glyph.tsftPosition;
    const bool isPS2 = font.formatVersion == kPS2;
    const uint64_t needed = isPS2 ? (w * h + p0 + 3) / 4 : (w * h + 3) / 4 + p0;
    const uint64_t held = isPS2 ? ps2Bytes.size() : font.pixelWordCount();
    if (needed > held) {
        ReportError(std::string(isPS2 ? "PS2 glyph" : "Glyph") + " pixel data out of bounds for instance " +
                    Quote(font.instanceName) + txt::format(" (code point 0x{:02X}).", codePoint));
        return;
    }
    const int64_t left = cellX + static_cast<int64_t>((cellWidth - w) / 2);
    const int64_t top = cellY + static_cast<int64_t>((cellHeight - h) / 2);
    for (uint64_t gy = 0; gy < h; ++gy)
        for (uint64_t gx = 0; gx < w; ++gx) {
            const uint64_t q = gy * w + gx;
            const uint8_t grey = isPS2 ? PS2Grey(ps2Bytes, p0, q) : PCGrey(font, p0, q);
            canvas.set(left + static_cast<int64_t>(gx), top + static_cast<int64_t>(gy), {grey, grey, grey});
        }
}

} // namespace

size_t HexLabelGlyphIndex(char c)
{
    if (c >= '0' && c <= '9')
        return 1 + static_cast<size_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return 11 + static_cast<size_t>(c - 'A');
    if (c == 'x')
        return 17;
    return 0;
}

void drawHexLabel(ByteArray& image, uint32_t width, uint32_t height, std::string_view text, int64_t x, int64_t y,
                  int64_t boxWidth, int64_t boxHeight)
{
    if (text.empty() || image.size() / 4 < uint64_t{width} * height)
        return;
    Canvas canvas{image, width, height};
    const auto length = static_cast<int64_t>(text.size());
    DrawLabelText(canvas, text, x + (boxWidth - labelAdvance * length + 1) / 2,
                  y + (boxHeight - static_cast<int64_t>(labelGlyphHeight)) / 2);
}

bool TemplateTSFT::renderGlyphChart(const std::vector<std::unique_ptr<Template>>& instances, ByteArray& pixels,
                                    uint32_t& width, uint32_t& height) const
{
    // Glyph arrays in link order, each once.
    std::vector<const TemplateTSGA*> arrays;
    for (uint32_t i = 0; i < glyphArrayLinkCount; ++i) {
        const FieldLink& link = glyphArrayLink(i);
        if (!link.isLinkSet() || link.value() >= instances.size())
            continue;
        const auto* glyphs = dynamic_cast<const TemplateTSGA*>(instances[link.value()].get());
        if (glyphs && std::find(arrays.begin(), arrays.end(), glyphs) == arrays.end())
            arrays.push_back(glyphs);
    }
    if (arrays.empty()) {
        ReportError("No glyph data found for instance " + Quote(instanceName) + ".");
        return false;
    }
    if (formatVersion == kPS2 && pixelDataPS2.byteSize() == 0) {
        ReportError("No PS2 pixel data loaded for instance " + Quote(instanceName) + ".");
        return false;
    }
    if (formatVersion != kPS2 && pixelWordCount() == 0) {
        ReportError("No pixel data loaded for instance " + Quote(instanceName) + ".");
        return false;
    }

    // The first glyph found for a code point wins.
    std::array<Slot, codePointCount> slots{};
    std::array<bool, chartColumns> rowHasGlyph{};
    uint64_t maxWidth = 0;
    uint64_t maxHeight = 0;
    for (const TemplateTSGA* glyphs : arrays)
        for (uint32_t g = 0; g < TemplateTSGA::glyphCount; ++g) {
            const GlyphInfo glyph = glyphs->getGlyph(g);
            if (glyph.bitmapWidth == 0 || glyph.bitmapHeight == 0 || glyph.charCode >= codePointCount ||
                slots[glyph.charCode].glyphs)
                continue;
            slots[glyph.charCode] = {glyphs, g};
            rowHasGlyph[glyph.charCode / chartColumns] = true;
            maxWidth = std::max<uint64_t>(maxWidth, glyph.bitmapWidth);
            maxHeight = std::max<uint64_t>(maxHeight, glyph.bitmapHeight);
        }
    std::vector<uint32_t> rows;
    for (uint32_t r = 0; r < chartColumns; ++r)
        if (rowHasGlyph[r])
            rows.push_back(r);
    if (rows.empty()) {
        ReportError("No renderable glyphs found for instance " + Quote(instanceName) + ".");
        return false;
    }

    const uint64_t cellWidth = std::max(maxWidth, minCellWidth);
    const uint64_t cellHeight = std::max(maxHeight + cellHeightMargin, minCellHeight);
    const uint64_t chartWidth = chartColumns * (cellWidth + 1) + rowHeaderWidth;
    const uint64_t chartHeight = rows.size() * (cellHeight + 1) + columnHeaderHeight;
    if (chartWidth * chartHeight > maxGlyphChartPixels) {
        ReportError(txt::format("Glyph chart for instance {} would be {} x {} pixels, more than {} pixels.",
                                Quote(instanceName), chartWidth, chartHeight, maxGlyphChartPixels));
        return false;
    }
    // The PlayStation 2 pixels, read from the level's raw file where they lie there.
    std::optional<BlobBytes> ps2Bytes;
    if (formatVersion == kPS2 && !(ps2Bytes = pixelDataPS2.bytes()))
        return false;
    // Opaque black: the background that shows between the cells.
    ByteArray image(chartWidth * chartHeight * 4, 0);
    for (size_t i = 3; i < image.size(); i += 4)
        image[i] = 255;
    Canvas canvas{image, chartWidth, chartHeight};

    const auto columnX = [&](uint32_t c) { return static_cast<int64_t>(rowHeaderWidth + c * (cellWidth + 1)); };
    const auto rowY = [&](size_t k) { return static_cast<int64_t>(columnHeaderHeight + k * (cellHeight + 1)); };

    canvas.fill(1, 1, rowHeaderWidth - 2, headerBandHeight, headerColour);
    for (uint32_t c = 0; c < chartColumns; ++c) {
        canvas.fill(columnX(c), 1, cellWidth, headerBandHeight, headerColour);
        drawHexLabel(image, static_cast<uint32_t>(chartWidth), static_cast<uint32_t>(chartHeight),
                     std::string("...") + HexDigit(c), columnX(c), 1, static_cast<int64_t>(cellWidth),
                     static_cast<int64_t>(headerBandHeight));
    }

    for (size_t k = 0; k < rows.size(); ++k) {
        const uint32_t r = rows[k];
        const int64_t y = rowY(k);
        canvas.fill(1, y, rowHeaderWidth - 2, cellHeight, headerColour);
        DrawLabelText(canvas, std::string("0x") + HexDigit(r) + "...", rowLabelX,
                      y + static_cast<int64_t>((cellHeight - labelGlyphHeight) / 2));
        for (uint32_t c = 0; c < chartColumns; ++c) {
            canvas.fill(columnX(c), y, cellWidth, cellHeight, white);
            const uint32_t codePoint = r * chartColumns + c;
            if (const Slot& slot = slots[codePoint]; slot.glyphs)
                DrawGlyph(canvas, *this, ps2Bytes ? ps2Bytes->view() : ByteView(),
                          slot.glyphs->getGlyph(slot.glyphNumber), codePoint, columnX(c), y, cellWidth, cellHeight);
        }
    }

    pixels = std::move(image);
    width = static_cast<uint32_t>(chartWidth);
    height = static_cast<uint32_t>(chartHeight);
    return true;
}
