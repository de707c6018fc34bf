/*
 * Models the particle record as a single aux blob, which the constructor builds and sizeAuxFields
 * sizes from the record's own size field.
 */
#include "templates/TemplateBINA_PAR3.h"

#include "model/CreateFunctions.h"

namespace {

// Sized from "aux data size" once the packet is read.
constexpr FieldRow kAuxRows[] = {
    {FieldClass::DataBlob, "particle data blob", InAll(1)},
};

constexpr auto kParticleData = FieldNamed<FieldDataBlob>(kAuxRows, "particle data blob");

} // namespace

TemplateBINA_PAR3::TemplateBINA_PAR3(std::string instanceName_, int formatVersion_)
    : TemplateBINA("BINA/PAR3", std::move(instanceName_), formatVersion_),
      particleData(store_.build(kAuxRows, &auxFields).get(kParticleData))
{
    certified = false;
}

TemplateBINA_PAR3::~TemplateBINA_PAR3() = default;

void TemplateBINA_PAR3::sizeAuxFields()
{
    // The size field must already hold its read value, because the blob takes its length from it
    // at this moment.
    reserveBlob(particleData, auxDataSize.value());
}

std::unique_ptr<Template> createTemplateBINA_PAR3(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateBINA_PAR3>(instanceName, formatVersion);
}
