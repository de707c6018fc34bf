// The geometry of each part of a body, a fixed-width array.
#pragma once

#include "templates/FixedWidthArray.h"

#include <string>

class TemplateTRGA : public FixedWidthArray { public: TemplateTRGA(std::string instanceName, int formatVersion); };
