// The animation of a texture whose "TXAN link" names a texture animation, and the RGBA frames
// of a list of textures, which the display and the PNG export write as animated images.
#pragma once

#include "images/TemplateTXAN.h"
#include "support/Numbers.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Template;
class TemplateTXMP;

struct TextureAnimation {
    // The texture itself, then the textures that its animation links.
    FrameList frames;
    // The texture's own size.
    uint32_t width = 0;
    uint32_t height = 0;
    // The time of one frame in milliseconds.
    int delayMs = 0;
};

// The animation of the texture within its file's instances, none when its "TXAN link" names no
// texture animation of the list or that animation links no texture. Bad links of the animation
// are reported and passed over.
std::optional<TextureAnimation> FindTextureAnimation(const TemplateTXMP& texture,
                                                     const std::vector<std::unique_ptr<Template>>& instances);

// Every frame is at most this many RGBA bytes, and so are all the frames of one animation
// together: links that name one large texture many times would otherwise ask for far more
// memory than the file holds.
inline constexpr uint64_t maxAnimationBytes = uint64_t{1} << 30;

// Level 0 of each texture as RGBA, enlarged max(factor, 1) times, in list order. False at the
// first frame that cannot be had (after its message), with no frames kept: a frame that fails
// to decode, that is not the size of the first frame, or that would take the frames past
// maxAnimationBytes.
bool getFramePixels(const FrameList& frames, int32_t factor, const std::string& animationName,
                    std::vector<ByteArray>& outFrames);
