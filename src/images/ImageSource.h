// What the image tasks ask of a texture, a texture animation, a font or a font family: its PNG
// export and its display. The instances are the file's whole list, into which links point.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Template;

class ImageSource {
public:
    virtual ~ImageSource() = default;

    // Shows the image in the terminal (a TerminalKind) enlarged max(scale, 1) times, or in the
    // default viewer. Reports its own failures.
    virtual void displayViaTerminal(int32_t kind, int32_t scale,
                                    const std::vector<std::unique_ptr<Template>>& instances) const = 0;
    // Writes the PNG file into the destination folder, named outputName or, when that is empty,
    // by the source itself. True when written.
    virtual bool exportToPNG(const std::string& destination, const std::string& outputName,
                             const std::vector<std::unique_ptr<Template>>& instances) const = 0;
};

// The image side of an instance; null for a template of any other class.
const ImageSource* AsImageSource(const Template& instance);

// Whether instances of the tag are images when their class could read them: TXMP, TXAN, TSFT
// and TSFF. An instance of such a tag held as raw bytes is no image source.
bool IsImageTag(std::string_view tagPath);
