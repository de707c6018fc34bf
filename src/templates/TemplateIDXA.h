// 32-bit indexes, a fixed-width array: the triangle strips and normal indexes of a geometry.
#pragma once

#include "templates/FixedWidthArray.h"

#include <string>

class TemplateIDXA : public FixedWidthArray { public: TemplateIDXA(std::string instanceName, int formatVersion); };
