#include "templates/TemplateTRBS.h"

// The record is the same in every variant: 28 bytes, the header and five link words.
TemplateTRBS::TemplateTRBS(std::string instanceName_, int formatVersion_)
    : Template("TRBS", std::move(instanceName_), formatVersion_),
      superLowLODBody("super-low LOD body", 2, true, true, 0u, 0u, 0u),
      lowLODBody("low LOD body", 3, true, true, 0u, 0u, 0u),
      mediumLODBody("medium LOD body", 4, true, true, 0u, 0u, 0u),
      highLODBody("high LOD body", 5, true, true, 0u, 0u, 0u),
      superHighLODBody("super-high LOD body", 6, true, true, 0u, 0u, 0u)
{
    mainFields.reserve(7);
    mainFields.insert(mainFields.end(),
                      {&superLowLODBody, &lowLODBody, &mediumLODBody, &highLODBody, &superHighLODBody});
    hasLinks = true;
    certified = true;
}

TemplateTRBS::~TemplateTRBS() = default;

std::unique_ptr<Template> createTemplateTRBS(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRBS>(instanceName, formatVersion);
}
