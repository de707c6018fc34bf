/*
 * Both paths turn a frame list into pixels with getFramePixels and give up with false when that
 * fails. The display path decodes at the wanted scale and passes the enlarged sides on to the
 * inline or browser display, while the export path decodes at scale 1, builds the animated PNG in
 * memory and only then writes it.
 */
#include "images/AnimatedImages.h"

#include "images/ImageDisplay.h"
#include "images/PngExport.h"
#include "images/PngWriter.h"
#include "images/TextureAnimation.h"
#include "support/Messages.h"

#include <algorithm>
#include <limits>

bool displayAnimatedFrames(const FrameList& list, uint32_t width, uint32_t height, int delayMs, int32_t kind,
                           int32_t scale, const std::string& name)
{
    if (kind != kWezTerm && kind != kNoInlineImages)
        return false;
    // The same factor goes to the decoder and into the sides below, since the sides must describe
    // the decoded pixels: 64 x 32 at scale 3 is passed on as 192 x 96.
    const int32_t s = std::max(scale, 1);
    std::vector<ByteArray> frames;
    if (!getFramePixels(list, s, name, frames))
        return false;
    // The frames' byte limit keeps the enlarged sides far below 32 bits; checked all the same.
    const uint64_t shownWidth = uint64_t{width} * static_cast<uint64_t>(s);
    const uint64_t shownHeight = uint64_t{height} * static_cast<uint64_t>(s);
    if (shownWidth > std::numeric_limits<uint32_t>::max() || shownHeight > std::numeric_limits<uint32_t>::max())
        return false;
    const auto w = static_cast<uint32_t>(shownWidth);
    const auto h = static_cast<uint32_t>(shownHeight);
    return kind == kWezTerm ? displayAnimationViaWezTerm(frames, w, h, delayMs, name)
                                    : displayAnimationInBrowser(frames, w, h, delayMs, name);
}

bool exportAnimatedFrames(const FrameList& list, uint32_t width, uint32_t height, int delayMs,
                          const std::string& destination, const std::string& outputName, const std::string& name)
{
    std::vector<ByteArray> frames;
    if (!getFramePixels(list, 1, name, frames))
        return false;
    // The delay is a fraction over 1000; without the clamp, a delay of -1 would become 4294967295
    // in the cast.
    ByteArray png = buildPNG(frames, width, height, static_cast<uint32_t>(std::max(delayMs, 0)), 1000);
    if (png.empty()) {
        ReportError("Failed to build APNG data for instance " + Quote(name) + ".");
        return false;
    }
    return writeExportedPNG(std::move(png), destination, outputName);
}
