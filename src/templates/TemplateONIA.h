// A character's impacts, a fixed-width array: a name, the impact type it stands for and a
// modifier.
#pragma once

#include "templates/FixedWidthArray.h"

#include <string>

class TemplateONIA : public FixedWidthArray { public: TemplateONIA(std::string instanceName, int formatVersion); };
