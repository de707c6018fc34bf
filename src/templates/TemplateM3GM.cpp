/*
 * Lays out the geometry record for all variants in one table, where an order of -1 marks a field
 * that a variant lacks. The constructor builds the main and aux fields and keeps references to the
 * raw offset and to the blob. The other two methods use these: one gives the blob its fixed size,
 * the other returns the offset that was read.
 */
#include "templates/TemplateM3GM.h"

#include "model/CreateFunctions.h"

#include <iterator>

namespace {

using enum FieldClass;

// 44 bytes in every variant.
constexpr FieldRow kMainRows[] = {
    {U32, "geometry flags (runtime)", InAll(2)},
    {U32, "number of faces", PerVariant(-1, -1, -1, -1, 3)},
    {Link, "PNTA (vertex points)", PerVariant(3, 3, 3, 3, 4)},
    {Link, "VCRA 1 (vertex normals)", PerVariant(4, 4, 4, 4, -1)},
    {Link, "VCRA 2 (face normals)", PerVariant(5, 5, 5, 5, -1)},
    {Link, "TXCA (texture UVs)", PerVariant(6, 6, 6, 6, 5)},
    {Link, "IDXA (triangle strips)", PerVariant(7, 7, 7, 7, 6)},
    {Link, "IDXA (normal indexes)", PerVariant(8, 8, 8, 8, -1)},
    {U32, "number of vertices", PerVariant(-1, -1, -1, -1, 7)},
    {Offset, "compressed normals raw offset", PerVariant(-1, -1, -1, -1, 8)},
    {Link, "TXMP (texture)", InAll(9)},
    {Link, "GMAN (unused)", InAll(10)},
};
constexpr FieldRow kAuxRows[] = {
    {DataBlob, "compressed vertex normals (PS2)", InAll(1)},
};

constexpr auto kCompressedNormalsOffset = FieldNamed<FieldOffset>(kMainRows, "compressed normals raw offset");
constexpr auto kCompressedNormals = FieldNamed<FieldDataBlob>(kAuxRows, "compressed vertex normals (PS2)");

} // namespace

// The store must stay declared before the two references, since members are initialised in
// declaration order and both initialisers call build on it.
TemplateM3GM::TemplateM3GM(std::string instanceName_, int formatVersion_)
    : Template("M3GM", std::move(instanceName_), formatVersion_, 2 + std::size(kMainRows)),
      compressedNormalsOffset(store_.build(kMainRows, &mainFields).get(kCompressedNormalsOffset)),
      compressedNormals(store_.build(kAuxRows, &auxFields).get(kCompressedNormals))
{
    hasLinks = true;
    certified = true;
    // Only the PlayStation 2 record points into the raw data.
    hasRawData = formatVersion == kPS2;
}

TemplateM3GM::~TemplateM3GM() = default;

void TemplateM3GM::sizeAuxFields()
{
    // The record holds no length for this block, so the size is the constant 108.
    reserveBlob(compressedNormals, compressedNormalsSize);
}

uint64_t TemplateM3GM::getAuxDataOffset()
{
    // This is meaningful only once the main fields have been read.
    return compressedNormalsOffset.value();
}

std::unique_ptr<Template> createTemplateM3GM(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateM3GM>(instanceName, formatVersion);
}
