// The display and the PNG export of fonts, as glyph charts, and of font families, one chart
// per font.
#include "images/TemplateTSFF.h"
#include "images/TemplateTSFT.h"

#include "images/ImageDisplay.h"
#include "images/PngExport.h"
#include "images/PngWriter.h"
#include "model/Variant.h"
#include "support/Messages.h"

#include <iostream>

namespace {

// The font a family's link names: a link in use to an instance of the file that is a font.
const TemplateTSFT* LinkedFont(const FieldLink& link, const std::vector<std::unique_ptr<Template>>& instances)
{
    // The range check must come before the indexing. The cast gives null both for an empty entry
    // and for an instance of another type, so callers need to test only for null.
    if (!link.isLinkSet() || link.value() >= instances.size())
        return nullptr;
    return dynamic_cast<const TemplateTSFT*>(instances[link.value()].get());
}

// The family's display ends here when no link led to a font; its export also does so when fonts
// were found but none of them could be written.
void ReportNoFonts(const std::string& familyName)
{
    ReportAdvisory("No valid TSFT instances found in TSFF instance " + Quote(familyName) + ".");
}

} // namespace

std::string TemplateTSFT::defaultExportName() const
{
    return "TSFT-" + getSizeStyleName();
}

void TemplateTSFT::displayViaTerminal(int32_t kind, int32_t scale,
                                      const std::vector<std::unique_ptr<Template>>& instances) const
{
    // When the chart cannot be rendered nothing is shown, and the caller is not told, as there is
    // no return value.
    ByteArray chart;
    uint32_t width = 0, height = 0;
    if (renderGlyphChart(instances, chart, width, height))
        displayImage(std::move(chart), width, height, kind, scale, instanceName);
}

bool TemplateTSFT::exportToPNG(const std::string& destination, const std::string& outputName,
                               const std::vector<std::unique_ptr<Template>>& instances) const
{
    // The PNG builder takes a list of frames, so the chart is rendered straight into the only
    // element of a list of one.
    std::vector<ByteArray> chart(1);
    uint32_t width = 0, height = 0;
    if (!renderGlyphChart(instances, chart[0], width, height))
        return false;
    ByteArray png = buildPNG(chart, width, height, 0, 1);
    if (png.empty()) {
        ReportError("Failed to build PNG data for instance " + Quote(instanceName) + ".");
        return false;
    }
    // The fallback for an empty name is the same text as defaultExportName gives; the two must be
    // changed together.
    return writeExportedPNG(std::move(png), destination,
                            outputName.empty() ? "TSFT-" + getSizeStyleName() : outputName);
}

std::string TemplateTSFF::defaultExportName() const
{
    return instanceName;
}

void TemplateTSFF::displayViaTerminal(int32_t kind, int32_t scale,
                                      const std::vector<std::unique_ptr<Template>>& instances) const
{
    bool shown = false;
    for (const FieldLink* link : fontLinks()) {
        const TemplateTSFT* font = LinkedFont(*link, instances);
        if (!font)
            continue;
        std::cout << "Font: " << font->instanceName << " (#" << font->index.value() << ")\n";
        font->displayViaTerminal(kind, scale, instances);
        // Set as soon as a link leads to a font, even if its chart could not be drawn, so the
        // advisory below speaks only of the links.
        shown = true;
    }
    if (!shown)
        ReportNoFonts(instanceName);
}

bool TemplateTSFF::exportToPNG(const std::string& destination,
                               const std::vector<std::unique_ptr<Template>>& instances) const
{
    int written = 0;
    for (const FieldLink* link : fontLinks()) {
        const TemplateTSFT* font = LinkedFont(*link, instances);
        // A font that fails to export is not counted and does not stop the loop; the remaining
        // fonts still get their files.
        if (font && font->exportToPNG(destination, "TSFT" + baseName() + "-" + font->getSizeStyleName(), instances))
            ++written;
    }
    // One written chart is enough for success: with four fonts of which three fail, the result is
    // still true.
    if (written == 0) {
        ReportNoFonts(instanceName);
        return false;
    }
    return true;
}

// A family writes one file per font, so a single output name cannot serve; it is ignored, and the
// overload above forms a name for each font.
bool TemplateTSFF::exportToPNG(const std::string& destination, const std::string& /*outputName*/,
                               const std::vector<std::unique_ptr<Template>>& instances) const
{
    return exportToPNG(destination, instances);
}
