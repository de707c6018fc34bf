// A collection of aiming screens, a fixed-width array.
#pragma once

#include "templates/FixedWidthArray.h"

#include <string>

class TemplateTRSC : public FixedWidthArray { public: TemplateTRSC(std::string instanceName, int formatVersion); };
