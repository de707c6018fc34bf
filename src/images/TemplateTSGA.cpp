/*
 * Lays out 256 glyph records of 20 bytes as numbered fields and hands them out one at a time as a
 * plain struct. The constructor repeats one row list for each glyph, and getGlyph finds a field
 * again from its row and the glyph number. Both sides depend on the same stride, the length of the
 * row list.
 */
#include "images/TemplateTSGA.h"

#include "model/CreateFunctions.h"

namespace {

using enum FieldClass;

// One glyph record of 20 bytes; glyph i's fields take the orders 8i + 2 to 8i + 9.
constexpr FieldRow kGlyphRows[] = {
    {U16, "char code [#]", InAll(0)},
    {U16, "kerning [#]", InAll(1)},
    {U16, "bitmap width [#]", InAll(2)},
    {U16, "bitmap height [#]", InAll(3)},
    {U16, "x origin [#]", InAll(4)},
    {U16, "y origin [#]", InAll(5)},
    {U32, "TSFT position [#]", InAll(6)},
    {U32, "runtime data [#] (unused)", InAll(7)},
};
constexpr int32_t kFirstGlyphOrder = 2;

// Rows are looked up by label, so a label changed in the table has to change here too.
constexpr auto kCharCode = FieldNamed<FieldU16>(kGlyphRows, "char code [#]");
constexpr auto kBitmapWidth = FieldNamed<FieldU16>(kGlyphRows, "bitmap width [#]");
constexpr auto kBitmapHeight = FieldNamed<FieldU16>(kGlyphRows, "bitmap height [#]");
constexpr auto kXOrigin = FieldNamed<FieldU16>(kGlyphRows, "x origin [#]");
constexpr auto kYOrigin = FieldNamed<FieldU16>(kGlyphRows, "y origin [#]");
constexpr auto kTsftPosition = FieldNamed<FieldU32>(kGlyphRows, "TSFT position [#]");

} // namespace

// 5128 bytes in every variant: the glyph records one after the other, glyph by glyph.
TemplateTSGA::TemplateTSGA(std::string instanceName_, int formatVersion_)
    : Template("TSGA", std::move(instanceName_), formatVersion_),
      glyphs_(store_.build({RepeatedRows{kGlyphRows, glyphCount, kFirstGlyphOrder, std::size(kGlyphRows),
                                         Numbering::InPlace}},
                           &mainFields))
{
    certified = true;
}

TemplateTSGA::~TemplateTSGA() = default;

GlyphInfo TemplateTSGA::getGlyph(uint32_t i) const
{
    if (i >= glyphCount)
        return {};
    // The last argument is the stride: glyph 3's copy of a row lies 3 * 8 = 24 fields after glyph
    // 0's.
    const auto field = [&](auto row) -> auto& { return glyphs_.get(row, i, std::size(kGlyphRows)); };
    // The values are matched to GlyphInfo's members by position, so their order must follow the
    // struct's.
    return {field(kCharCode).value(), field(kBitmapWidth).value(), field(kBitmapHeight).value(),
            field(kXOrigin).value(),  field(kYOrigin).value(),     field(kTsftPosition).value()};
}

std::unique_ptr<Template> createTemplateTSGA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTSGA>(instanceName, formatVersion);
}
