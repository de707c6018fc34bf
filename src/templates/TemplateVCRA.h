// TemplateVCRA is one of the fixed-width arrays, which are declared together.
#pragma once

#include "templates/FixedWidthArrays.h"
