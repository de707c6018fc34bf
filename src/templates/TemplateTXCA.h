// Texture coordinates (u, v), a fixed-width array: one pair per vertex, then bytes the game
// fills at run time.
#pragma once

#include "templates/FixedWidthArray.h"

#include <string>

class TemplateTXCA : public FixedWidthArray { public: TemplateTXCA(std::string instanceName, int formatVersion); };
