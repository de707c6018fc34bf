// The offsets of the parts of a body, a fixed-width array: where each part sits relative to its
// parent.
#pragma once

#include "templates/FixedWidthArray.h"

#include <string>

class TemplateTRTA : public FixedWidthArray { public: TemplateTRTA(std::string instanceName, int formatVersion); };
