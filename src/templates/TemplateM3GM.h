// A piece of 3D geometry: links to its point, normal, texture-coordinate and index arrays and
// to its texture. The PlayStation 2 record carries face and vertex counts instead of the
// normal arrays and keeps its vertex normals, compressed, in the level's raw data.
#pragma once

#include "model/Template.h"
#include "templates/Record.h"

#include <memory>
#include <string>

class TemplateM3GM : public Template {
public:
    TemplateM3GM(std::string instanceName, int formatVersion);
    ~TemplateM3GM() override;
    void sizeAuxFields() override;
    uint64_t getAuxDataOffset() override;

    // The compressed normals are kept and shown as they are, never decoded.
    static constexpr uint32_t compressedNormalsSize = 108;

private:
    FieldStore store_;

public:
    FieldOffset& compressedNormalsOffset;
    FieldDataBlob& compressedNormals;
};
