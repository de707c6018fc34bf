/*
 * Resolves a texture's animation link to a list of frames, and decodes such a list to RGBA pixels.
 * The two steps are separate calls: FindTextureAnimation only collects pointers, which own
 * nothing, so the texture and the instances must outlive the result. getFramePixels then takes a
 * list, whether or not it came from there, and tests each frame's size and memory cost before
 * decoding it. It either fills the output with one entry per frame or leaves it empty.
 */
#include "images/TextureAnimation.h"

#include "images/TemplateTXMP.h"
#include "model/Template.h"
#include "support/Format.h"
#include "support/Messages.h"

#include <algorithm>

std::optional<TextureAnimation> FindTextureAnimation(const TemplateTXMP& texture,
                                                     const std::vector<std::unique_ptr<Template>>& instances)
{
    // The link is an index into the instances, with 0 meaning no link. With five instances,
    // targets 1 to 4 are usable, and a null slot among them counts as no animation.
    const uint32_t target = texture.animation.value();
    if (instances.empty() || target == 0 || target >= instances.size() || !instances[target])
        return std::nullopt;
    const auto* animation = dynamic_cast<const TemplateTXAN*>(instances[target].get());
    if (!animation)
        return std::nullopt;
    FrameList additional = animation->getAdditionalFrames(instances);
    if (additional.empty())
        return std::nullopt;

    TextureAnimation result;
    // One more than the linked textures, as the texture itself is frame one: three links give four
    // frames.
    result.frames.reserve(additional.size() + 1);
    result.frames.push_back(&texture);
    result.frames.insert(result.frames.end(), additional.begin(), additional.end());
    result.width = texture.width.value();
    result.height = texture.height.value();
    result.delayMs = animation->getFrameDelayMs();
    return result;
}

namespace {

void ReportFrameFailure(size_t number, const std::string& animationName)
{
    ReportError(txt::format("Failed to get pixel data for frame {} of animated texture {}.", number,
                            Quote(animationName)));
}

} // namespace

bool getFramePixels(const FrameList& frames, int32_t factor, const std::string& animationName,
                    std::vector<ByteArray>& outFrames)
{
    outFrames.clear();
    outFrames.reserve(frames.size());
    // Zero and negative factors count as 1. The 64-bit type makes the products below 64-bit too.
    const uint64_t scale = static_cast<uint64_t>(std::max(factor, 1));
    uint64_t heldBytes = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const size_t number = i + 1;
        if (!frames[i] || !frames.front()) {
            ReportFrameFailure(number, animationName);
            outFrames.clear();
            return false;
        }
        const TemplateTXMP& frame = *frames[i];
        const TemplateTXMP& first = *frames.front();
        const uint32_t width = frame.width.value();
        const uint32_t height = frame.height.value();
        // The animated image has one size, the first frame's.
        if (width != first.width.value() || height != first.height.value()) {
            ReportError(txt::format("Frame {} of animated texture {} is {}x{}, unlike the first frame ({}x{}).", number,
                                    Quote(animationName), width, height, first.width.value(), first.height.value()));
            ReportFrameFailure(number, animationName);
            outFrames.clear();
            return false;
        }
        // Sides of 16 bits and a scale of 31 bits keep each enlarged side below 2^47; only the
        // product can overflow.
        const uint64_t rowBytes = uint64_t{width} * scale * 4;
        const uint64_t rows = uint64_t{height} * scale;
        // Dividing the bytes still free by the rows avoids the overflowing product, and the test
        // for zero rows guards that division. Frames of 1024 x 1024 at scale 1 have 4096 bytes a
        // row and take 4194304 bytes each, so 256 of them fill the limit exactly. For the next one
        // the quotient is 0 and 4096 is above it.
        if (rows != 0 && rowBytes > (maxAnimationBytes - heldBytes) / rows) {
            ReportError(txt::format("The frames of animated texture {} would take more than {} bytes.",
                                    Quote(animationName), maxAnimationBytes));
            ReportFrameFailure(number, animationName);
            outFrames.clear();
            return false;
        }
        // Decoding comes after the limit check, so a frame that is too large is turned down before
        // its pixels are allocated.
        ByteArray pixels = frame.getScaledRGBA(factor);
        if (pixels.empty()) {
            ReportFrameFailure(number, animationName);
            outFrames.clear();
            return false;
        }
        heldBytes += pixels.size();
        outFrames.push_back(std::move(pixels));
    }
    return true;
}
