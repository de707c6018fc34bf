// An array of texture coordinates (u, v), one pair per vertex of a geometry, followed by 480
// bytes that the game fills at run time.
#pragma once

#include "templates/FixedWidthArrayTemplate.h"

#include <memory>
#include <string>

class TemplateTXCA : public FixedWidthArrayTemplate<FieldF32, FieldF32> {
public:
    TemplateTXCA(std::string instanceName, int formatVersion);
    ~TemplateTXCA() override;
    void buildFixedWidthArray(uint32_t count) override;

    static constexpr uint32_t runtimeCoordsSize = 480;

    ArrayCountHeader<FieldU32> header;
    FieldPadding runtimeCoords;
};

std::unique_ptr<Template> createTemplateTXCA(const std::string& instanceName, int formatVersion);
