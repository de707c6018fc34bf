// A body: its part count, the name of the file it was built from, runtime pointers, and the
// links to its geometry, translation and hierarchy arrays.
#pragma once

#include "model/Template.h"

#include <memory>
#include <string>

class TemplateTRCM : public Template {
public:
    TemplateTRCM(std::string instanceName, int formatVersion);
    ~TemplateTRCM() override;

    static constexpr uint32_t sourceFileNameLength = 64;
    static constexpr uint32_t paddingSize = 2;

    FieldU32 polygonCount;
    FieldU16 bodyPartCount;
    FieldPadding padding;
    FieldString sourceFileName;
    FieldOffset geometriesPointer;
    FieldOffset translationsPointer;
    FieldOffset indexesPointer;
    FieldLink geometriesLink;
    FieldLink translationsLink;
    FieldLink indexesLink;
};

std::unique_ptr<Template> createTemplateTRCM(const std::string& instanceName, int formatVersion);
