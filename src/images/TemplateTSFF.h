// A font family: its font language and its fonts, three fixed links in Windows alpha 6 and a
// counted array of links in every later variant.
#pragma once

#include "images/ImageSource.h"
#include "model/Template.h"
#include "templates/Record.h"

#include <memory>
#include <string>
#include <vector>

class TemplateTSFF : public Template, public ImageSource {
public:
    TemplateTSFF(std::string instanceName, int formatVersion);
    ~TemplateTSFF() override;
    void buildFixedWidthArray(uint32_t count) override;
    bool hasFixedWidthArray() override;

    // Writes the glyph chart of every font of the family into the destination folder, named
    // "TSFT", the family's name without a leading "TSFF", "-" and the font's size and style.
    // True when at least one file was written.
    bool exportToPNG(const std::string& destination, const std::vector<std::unique_ptr<Template>>& instances) const;

    // The family is written as above, whatever the output name, and shown as the glyph chart
    // of every font, each after a line naming it.
    std::string defaultExportName() const override;
    bool exportToPNG(const std::string& destination, const std::string& outputName,
                     const std::vector<std::unique_ptr<Template>>& instances) const override;
    void displayViaTerminal(int32_t kind, int32_t scale,
                            const std::vector<std::unique_ptr<Template>>& instances) const override;

    // The fonts' links: "font 1" to "font 3" in Windows alpha 6, the array elsewhere.
    std::vector<const FieldLink*> fontLinks() const;
    // The family's name without its first four characters when these are exactly "TSFF".
    std::string baseName() const;

private:
    FieldStore store_;
    FieldStore fontStore_;
    const FieldBlock& fields_;
    const FieldBlock* fonts_ = nullptr;
};
