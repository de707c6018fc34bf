// The hierarchy of the parts of a body, a fixed-width array: for each part, its parent, first
// child and next sibling as body-part codes.
#pragma once

#include "templates/FixedWidthArray.h"

#include <string>

class TemplateTRIA : public FixedWidthArray { public: TemplateTRIA(std::string instanceName, int formatVersion); };
