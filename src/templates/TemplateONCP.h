// A character's particles, a fixed-width array: a name, the particle class it is made from and
// its body part.
#pragma once

#include "templates/FixedWidthArray.h"

#include <string>

class TemplateONCP : public FixedWidthArray { public: TemplateONCP(std::string instanceName, int formatVersion); };
