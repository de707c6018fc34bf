// Records of the font templates for tests: the bytes after the 8-byte instance header, as a
// fixture instance holds them, and a helper that lists a template's fields by name.
#pragma once

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"
#include "model/Template.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace fonts {

// A font family: retail variants hold padding, the language link, the count and the font
// links; Windows alpha 6 holds the language link and exactly three font links.
inline FixtureBytes FamilyBody(bool alpha6, uint32_t languageWord, const std::vector<uint32_t>& fontWords)
{
    Bytes b;
    if (!alpha6)
        b.zeros(16);
    b.u32(languageWord);
    if (!alpha6)
        b.u32(static_cast<uint32_t>(fontWords.size()));
    for (uint32_t word : fontWords)
        b.u32(word);
    return b.data;
}

struct Glyph {
    uint16_t code = 0, width = 0, height = 0, x = 0, y = 0;
    uint32_t position = 0;
};

// A glyph array: the given glyphs first (kerning 0x4B and runtime data 0xD0D0 each), the rest
// of the 256 zero.
inline FixtureBytes GlyphArrayBody(const std::vector<Glyph>& glyphs)
{
    Bytes b;
    for (const Glyph& g : glyphs)
        b.u16(g.code).u16(0x4B).u16(g.width).u16(g.height).u16(g.x).u16(g.y).u32(g.position).u32(0xD0D0);
    b.zeros(256 * 20 - b.size());
    return b.data;
}

// A font: padding, size, style, the four heights (1, 2, 3, 4), 256 link words (the given ones
// first, the rest unused), the word at 1052 (pixel count on the PC, raw offset on the
// PlayStation 2) and the pixel words.
inline FixtureBytes FontBody(uint16_t size, uint32_t style, const std::vector<uint32_t>& linkWords,
                             uint32_t countOrOffset, const std::vector<uint32_t>& pixelWords = {})
{
    Bytes b;
    b.zeros(6).u16(size).u32(style).u16(1).u16(2).u16(3).u16(4);
    for (uint32_t word : linkWords)
        b.u32(word);
    b.zeros((256 - linkWords.size()) * 4);
    b.u32(countOrOffset);
    for (uint32_t word : pixelWords)
        b.u32(word);
    return b.data;
}

// The whole packet: the "index" word of instance 3 and a zero "level" word, then the body.
inline ByteArray Packet(const FixtureBytes& body)
{
    Bytes b;
    b.u32(3 << 8).u32(0).append(body);
    return b.data;
}

// The names of the fields whose name begins with the prefix, in list order.
inline std::vector<std::string> NamesStartingWith(std::span<Field* const> fields, std::string_view prefix)
{
    std::vector<std::string> names;
    for (Field* field : fields)
        if (field->name().starts_with(prefix))
            names.emplace_back(field->name());
    return names;
}

// The raw data of the PlayStation 2 font levels: 200 bytes, byte i being i.
inline FixtureBytes CountingRaw()
{
    FixtureBytes raw(200);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<uint8_t>(i);
    return raw;
}

// A PlayStation 2 disc in temp whose level 13 holds the instances and CountingRaw, opened as its
// first listed file.
inline OpenedGameData OpenPS2FontLevel(const TempFolder& temp, const GameDataFixture& fixture)
{
    const FixtureBytes raw = CountingRaw();
    const std::string disc = temp.file("disc");
    WriteDiscFolder(disc, {DiscFile("level13_Final", "dat", fixture.build()), DiscFile("level13_Final", "raw", raw),
                           DiscFile("level13_Final", "sep", {2}), DiscFile("level13_palette", "pal", {7})});
    WritePS2LevelSounds(joinPath(disc, "SOUNDS"), 13, {{1, 2, 0}}, {0x10, 0x11}, {0x20, 0x21});
    return OpenPS2DiscFile(disc);
}

} // namespace fonts
