// How the terminal shows images: inline (WezTerm), or not at all, when the display opens a
// temporary file in the default viewer instead.
#pragma once

#include <cstdint>

enum TerminalKind : int32_t { kNoInlineImages = 0, kWezTerm = 2 };
