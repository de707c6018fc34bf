// Points (the vertices of a geometry) after their bounding box and sphere, a fixed-width array.
// Some packets carry dead space after the points, which is kept and shown.
#pragma once

#include "templates/FixedWidthArray.h"

#include <cstdint>
#include <string>

class TemplatePNTA : public FixedWidthArray {
public:
    TemplatePNTA(std::string instanceName, int formatVersion);
    void readTrailingData(ByteView packet) override;

    // Dead space beyond this is not believed; the padding keeps even less.
    static constexpr uint32_t deadSpaceLimit = 2000;
};
