// Small levels for the image tests: animated textures with their texture animations, and a
// font family with its font and glyph array.
#pragma once

#include "fixtures/FixtureWriter.h"
#include "images/FontRecords.h"
#include "support/Numbers.h"

#include <cstdint>
#include <vector>

namespace images {

inline uint32_t LinkWord(uint32_t index)
{
    return index << 8 | 1;
}

inline constexpr uint32_t kRGB555 = 1;
inline constexpr uint32_t kUnknownFormat = 18;

// Three 2 x 2 "RGB555" images in the raw file, at 8, 16 and 24, and what they decode to.
inline const FixtureBytes kRaw = {0, 0, 0, 0, 0, 0, 0, 0,
                                  0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F,  // red, green, blue, white
                                  0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00,  // white, white, black, black
                                  0x00, 0x7C, 0x00, 0x7C, 0x00, 0x7C, 0x00, 0x7C}; // red
inline const ByteArray kFirst = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
inline const ByteArray kSecond = {255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255};
inline const ByteArray kThird = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};

// A PC 1.1 texture record of 2 x 2 pixels at the raw offset.
inline FixtureBytes Texture(uint32_t code, uint32_t animationWord, uint32_t rawOffset)
{
    Bytes b;
    b.zeros(128).u32(0).u16(2).u16(2).u32(code).u32(animationWord).u32(0).u32(rawOffset).u32(0);
    b.u32(0).u32(0).u32(0);
    return b.zeros(184 - b.size()).data;
}

inline FixtureBytes Animation(uint16_t ticks, const std::vector<uint32_t>& linkWords)
{
    Bytes b;
    b.zeros(12).u16(ticks).u16(0).u16(0).zeros(2).u32(static_cast<uint32_t>(linkWords.size()));
    for (uint32_t word : linkWords)
        b.u32(word);
    return b.data;
}

// TXMPfire animates through TXANfire (2 ticks, 33 ms a frame) to TXMPfire2 and TXMPfire3.
// TXANone has one valid frame, TXMPfire itself; TXMPbroken's second frame cannot be decoded;
// TXANempty has no frame.
inline GameDataFixture AnimatedLevel()
{
    GameDataFixture fixture;
    fixture.variant = kPC11;
    fixture.instances = {
        {"TXMP", "TXMPbroken", 0, Texture(kRGB555, LinkWord(6), 8)},
        {"TXMP", "TXMPfire", 0, Texture(kRGB555, LinkWord(2), 8)},
        {"TXAN", "TXANfire", 0, Animation(2, {LinkWord(3), LinkWord(4)})},
        {"TXMP", "TXMPfire2", 0, Texture(kRGB555, 0, 16)},
        {"TXMP", "TXMPfire3", 0, Texture(kRGB555, 0, 24)},
        {"TXAN", "TXANone", 0, Animation(0, {0, LinkWord(1), LinkWord(2)})},
        {"TXAN", "TXANbroken", 0, Animation(1, {LinkWord(7)})},
        {"TXMP", "TXMPbad2", 0, Texture(kUnknownFormat, 0, 8)},
        {"TXAN", "TXANempty", 0, Animation(1, {0})},
    };
    return fixture;
}

// A PC 1.1 level: the family TSFFSmall links the 9-point bold font, the glyph array (not a
// font) and an unused link; the font draws one 2 x 2 glyph for "A" from its own pixel words.
inline GameDataFixture SmallFamily()
{
    GameDataFixture fixture;
    fixture.variant = kPC11;
    fixture.instances = {
        {"TSFF", "TSFFSmall", 0, fonts::FamilyBody(false, 0, {LinkWord(1), LinkWord(2), 0})},
        {"TSFT", "TSFTsmall", 0, fonts::FontBody(9, 1, {LinkWord(2)}, 1, {0x00FF80FF})},
        {"TSGA", "TSGAsmall", 0, fonts::GlyphArrayBody({{0x41, 2, 2, 0, 2, 0}})},
    };
    fixture.templates = {{0xA8A6C488A, "TSFF", 1}, {0x16BA91DEEA, "TSFT", 1}, {0x2A4E98, "TSGA", 1}};
    return fixture;
}

// A Windows alpha 6 family whose three font links are all unused.
inline GameDataFixture EmptyAlpha6Family()
{
    GameDataFixture fixture;
    fixture.variant = kWinA6;
    FixtureInstance family{"TSFF", "TSFFold", 0, fonts::FamilyBody(true, 0, {0, 0, 0})};
    family.templateChecksum = 0x59988945B;
    fixture.instances = {family};
    fixture.templates = {{0x59988945B, "TSFF", 1}};
    return fixture;
}

} // namespace images
