// An array of points (the vertices of a geometry) with their bounding box and bounding sphere.
// Some packets carry dead space after the points, which is kept and shown.
#pragma once

#include "templates/FixedWidthArrayTemplate.h"

#include <array>
#include <memory>
#include <string>

class TemplatePNTA : public FixedWidthArrayTemplate<FieldF32, FieldF32, FieldF32> {
public:
    TemplatePNTA(std::string instanceName, int formatVersion);
    ~TemplatePNTA() override;
    void readTrailingData(ByteView packet) override;

    static constexpr uint32_t paddingSize = 12;
    static constexpr size_t boundsCount = 10;
    // Dead space beyond this is not believed; the padding keeps even less.
    static constexpr uint32_t deadSpaceLimit = 2000;

    FieldPadding padding;
    // Minimum and maximum corners of the box, the centre and radius of the sphere.
    std::array<FieldF32, boundsCount> bounds;
    FieldU32 pointCount;
    FieldPadding deadSpace;
};

std::unique_ptr<Template> createTemplatePNTA(const std::string& instanceName, int formatVersion);
