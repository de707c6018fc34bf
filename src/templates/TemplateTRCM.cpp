#include "templates/TemplateTRCM.h"

// The record is the same in every variant: 104 bytes. The polygon count, the padding, the file
// name and the pointers mean nothing outside the game that wrote them, so export writes zero
// bytes in their place.
TemplateTRCM::TemplateTRCM(std::string instanceName_, int formatVersion_)
    : Template("TRCM", std::move(instanceName_), formatVersion_),
      polygonCount("polygon count (unused)", 2, true, false, 0u, 0u),
      bodyPartCount("body part count", 3, true, true, uint16_t{0}, uint16_t{0}),
      padding("padding", 4, true, false, ByteArray{}, ByteArray(paddingSize, 0), paddingSize),
      sourceFileName("source file name", 5, true, false, std::string{}, std::string{}, sourceFileNameLength),
      geometriesPointer("geometries pointer (runtime)", 6, true, false, 0u, 0u),
      translationsPointer("translations pointer (runtime)", 7, true, false, 0u, 0u),
      indexesPointer("indexes pointer (runtime)", 8, true, false, 0u, 0u),
      geometriesLink("TRGA link", 9, true, true, 0u, 0u, 0u),
      translationsLink("TRTA link", 10, true, true, 0u, 0u, 0u),
      indexesLink("TRIA link", 11, true, true, 0u, 0u, 0u)
{
    mainFields.reserve(12);
    mainFields.insert(mainFields.end(), {&polygonCount, &bodyPartCount, &padding, &sourceFileName,
                                         &geometriesPointer, &translationsPointer, &indexesPointer,
                                         &geometriesLink, &translationsLink, &indexesLink});
    hasLinks = true;
    certified = true;
}

TemplateTRCM::~TemplateTRCM() = default;

std::unique_ptr<Template> createTemplateTRCM(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRCM>(instanceName, formatVersion);
}
