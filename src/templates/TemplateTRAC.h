// An animation collection, a fixed-width array: a weighted list of animation links, and a link
// to another collection.
#pragma once

#include "templates/FixedWidthArray.h"

#include <string>

class TemplateTRAC : public FixedWidthArray { public: TemplateTRAC(std::string instanceName, int formatVersion); };
