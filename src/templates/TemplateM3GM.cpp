#include "templates/TemplateM3GM.h"

namespace {

constexpr int kPlayStation2 = 4;

// Orders in formatVersion order: WinA6, PC1.0, MacB4, PC1.1, PS2.
constexpr FieldOrders InAll(int32_t n) { return {n, n, n, n, n}; }
constexpr FieldOrders PS2Only(int32_t n) { return {-1, -1, -1, -1, n}; }
constexpr FieldOrders ExceptPS2(int32_t n) { return {n, n, n, n, -1}; }
constexpr FieldOrders OtherThenPS2(int32_t other, int32_t ps2) { return {other, other, other, other, ps2}; }

} // namespace

// 44 bytes in every variant.
TemplateM3GM::TemplateM3GM(std::string instanceName_, int formatVersion_)
    : Template("M3GM", std::move(instanceName_), formatVersion_),
      geometryFlags("geometry flags (runtime)", InAll(2), true, true, 0u, 0u),
      faceCount("number of faces", PS2Only(3), true, true, 0u, 0u),
      points("PNTA (vertex points)", OtherThenPS2(3, 4), true, true, 0u, 0u, 0u),
      vertexNormals("VCRA 1 (vertex normals)", ExceptPS2(4), true, true, 0u, 0u, 0u),
      faceNormals("VCRA 2 (face normals)", ExceptPS2(5), true, true, 0u, 0u, 0u),
      textureCoordinates("TXCA (texture UVs)", OtherThenPS2(6, 5), true, true, 0u, 0u, 0u),
      triangleStrips("IDXA (triangle strips)", OtherThenPS2(7, 6), true, true, 0u, 0u, 0u),
      normalIndexes("IDXA (normal indexes)", ExceptPS2(8), true, true, 0u, 0u, 0u),
      vertexCount("number of vertices", PS2Only(7), true, true, 0u, 0u),
      compressedNormalsOffset("compressed normals raw offset", PS2Only(8), true, true, 0u, 0u),
      texture("TXMP (texture)", InAll(9), true, true, 0u, 0u, 0u),
      unusedGMAN("GMAN (unused)", InAll(10), true, true, 0u, 0u, 0u),
      compressedNormals("compressed vertex normals (PS2)", 1, true, true, ByteArray{}, ByteArray{}, 0)
{
    mainFields.reserve(14);
    mainFields.insert(mainFields.end(), {&geometryFlags, &faceCount, &points, &vertexNormals, &faceNormals,
                                         &textureCoordinates, &triangleStrips, &normalIndexes, &vertexCount,
                                         &compressedNormalsOffset, &texture, &unusedGMAN});
    auxFields.push_back(&compressedNormals);
    hasLinks = true;
    certified = true;
    // Only the PlayStation 2 record points into the raw data.
    hasRawData = formatVersion == kPlayStation2;
}

TemplateM3GM::~TemplateM3GM() = default;

void TemplateM3GM::sizeAuxFields()
{
    reserveBlob(compressedNormals, compressedNormalsSize);
}

uint64_t TemplateM3GM::getAuxDataOffset()
{
    return compressedNormalsOffset.value();
}

std::unique_ptr<Template> createTemplateM3GM(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateM3GM>(instanceName, formatVersion);
}
