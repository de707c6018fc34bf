// The display and the PNG export of a texture: its animation when it has one, else level 0 as a
// still image.
#include "images/TemplateTXMP.h"

#include "images/AnimatedImages.h"
#include "images/ImageDisplay.h"
#include "images/PngExport.h"
#include "images/PngWriter.h"
#include "images/TextureAnimation.h"
#include "support/Messages.h"

#include <algorithm>

std::string TemplateTXMP::defaultExportName() const
{
    return instanceName;
}

void TemplateTXMP::displayViaTerminal(int32_t kind, int32_t scale,
                                      const std::vector<std::unique_ptr<Template>>& instances) const
{
    const int32_t s = std::max(scale, 1);
    // The animation is looked up for these two kinds alone. Any other kind goes directly to the
    // still image, even when the texture has an animation.
    if (kind == kWezTerm || kind == kNoInlineImages) {
        const std::optional<TextureAnimation> animation = FindTextureAnimation(*this, instances);
        // A false result is not final: control falls through and level 0 is shown instead.
        if (animation && displayAnimatedFrames(animation->frames, animation->width, animation->height,
                                               animation->delayMs, kind, s, instanceName))
            return;
    }
    // The pixels are fetched at their own size, matching the width and height passed below. The
    // enlargement is handed on separately as s.
    ByteArray pixels = getScaledRGBA(1);
    if (!pixels.empty())
        displayImage(std::move(pixels), width.value(), height.value(), kind, s, instanceName);
}

bool TemplateTXMP::exportToPNG(const std::string& destination, const std::string& outputName,
                               const std::vector<std::unique_ptr<Template>>& instances) const
{
    // An empty output name selects the instance name. The reference is bound to one of the two
    // strings, so neither is copied.
    const std::string& name = outputName.empty() ? instanceName : outputName;
    // An animation that fails is not written as a still image instead.
    if (const std::optional<TextureAnimation> animation = FindTextureAnimation(*this, instances))
        return exportAnimatedFrames(animation->frames, animation->width, animation->height, animation->delayMs,
                                    destination, name, instanceName);
    ByteArray pixels = getScaledRGBA(1);
    if (pixels.empty())
        return false;
    // buildPNG takes a list of frames, so the still image goes in as a list of one. The pixels are
    // moved, which leaves the local array unusable afterwards.
    std::vector<ByteArray> frames;
    frames.push_back(std::move(pixels));
    ByteArray png = buildPNG(frames, width.value(), height.value(), 0, 1);
    if (png.empty()) {
        ReportError("Failed to build PNG data for instance " + Quote(instanceName) + ".");
        return false;
    }
    return writeExportedPNG(std::move(png), destination, name);
}
