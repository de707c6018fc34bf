#include "templates/TemplateBINA_PAR3.h"

TemplateBINA_PAR3::TemplateBINA_PAR3(std::string instanceName_, int formatVersion_)
    : TemplateBINA("BINA/PAR3", std::move(instanceName_), formatVersion_),
      particleData("particle data blob", 1, true, true, ByteArray{}, ByteArray{}, 0)
{
    certified = false;
    auxFields.push_back(&particleData);
}

TemplateBINA_PAR3::~TemplateBINA_PAR3() = default;

void TemplateBINA_PAR3::sizeAuxFields()
{
    reserveBlob(particleData, auxDataSize.value());
}

std::unique_ptr<Template> createTemplateBINA_PAR3(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateBINA_PAR3>(instanceName, formatVersion);
}
