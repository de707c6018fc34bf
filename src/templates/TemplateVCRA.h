// Vectors, a fixed-width array: the vertex and face normals of a geometry.
#pragma once

#include "templates/FixedWidthArray.h"

#include <string>

class TemplateVCRA : public FixedWidthArray { public: TemplateVCRA(std::string instanceName, int formatVersion); };
