// What the image tasks need of a texture, a texture animation, a font or a font family: its
// PNG export and its display, each of which reports its own failures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Template;

class ImageSource {
public:
    // The name of the PNG file when the command names none: the instance's name, or for a
    // font "TSFT-" and its size and style.
    virtual std::string defaultExportName() const = 0;
    // Writes the image as the PNG file outputName in the destination folder; a family writes
    // one file per font, each named after the family and the font, whatever outputName is.
    // True when a file was written.
    virtual bool exportToPNG(const std::string& destination, const std::string& outputName,
                             const std::vector<std::unique_ptr<Template>>& instances) const = 0;
    // Shows the image in the terminal (kind) enlarged max(scale, 1) times, or in the default
    // viewer or browser.
    virtual void displayViaTerminal(int32_t kind, int32_t scale,
                                    const std::vector<std::unique_ptr<Template>>& instances) const = 0;

protected:
    // Never owned through this interface: the file owns its templates.
    ~ImageSource() = default;
};

// The tags of the image sources: "TXMP", "TXAN", "TSFT" and "TSFF", exactly.
bool IsImageTag(std::string_view tagPath);

// The image operations of an instance; null when its template has none: another tag, or an
// image tag that the catch-all template holds.
const ImageSource* AsImageSource(const Template& instance);
