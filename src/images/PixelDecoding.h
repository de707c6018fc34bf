// Turns one level of texture pixels, in any of the eighteen texture formats, into RGBA: width x
// height pixels of red, green, blue and alpha bytes, rows in stored order (top row first).
#pragma once

#include "support/Numbers.h"

#include <cstdint>

class TemplateTXMP;

// The level's pixels as RGBA. The bytes begin with the level's first byte and may run past its
// end. The texture gives the name for messages and, for the palette formats, its palette.
// Empty when the format is unknown, the bytes are too few or the palette is missing (after
// one message), and for a level with a side of 0.
ByteArray decodePixels(const TemplateTXMP& texture, ByteView pixels, uint16_t width, uint16_t height,
                       uint32_t code);
