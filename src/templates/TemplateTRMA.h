// The texture of each part of a body, a fixed-width array.
#pragma once

#include "templates/FixedWidthArray.h"

#include <string>

class TemplateTRMA : public FixedWidthArray { public: TemplateTRMA(std::string instanceName, int formatVersion); };
