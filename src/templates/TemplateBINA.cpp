#include "templates/TemplateBINA.h"

TemplateBINA::TemplateBINA(std::string tagPath_, std::string instanceName_, int formatVersion_)
    : Template(std::move(tagPath_), std::move(instanceName_), formatVersion_),
      auxDataSize("aux data size", 2, true, true, 0u, 0u),
      auxDataOffset("aux data offset", 3, true, true, 0u, 0u)
{
    hasRawData = true;
    certified = true;
    mainFields.push_back(&auxDataSize);
    mainFields.push_back(&auxDataOffset);
}

TemplateBINA::~TemplateBINA() = default;

void TemplateBINA::readRawData(ByteView pool)
{
    Template::readRawData(pool);
    if (getRawDataSize() > 0 && auxFields.front()->currentOffset() == 0)
        rawParts.assign({{&auxDataOffset, auxFields.front()}});
}

uint64_t TemplateBINA::getAuxDataOffset()
{
    return auxDataOffset.value();
}

bool TemplateBINA::isRawDataInSep()
{
    return formatVersion >= 3;
}

std::unique_ptr<Template> createTemplateBINA(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateBINA>("BINA", instanceName, formatVersion);
}
