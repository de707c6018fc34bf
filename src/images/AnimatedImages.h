// Shows and exports a list of textures as one animated image: the shared steps of a texture
// with an animation and of a texture animation instance.
#pragma once

#include "images/TemplateTXAN.h"

#include <cstdint>
#include <string>

// Decodes the frames enlarged max(scale, 1) times and shows them inline (WezTerm) or in the
// default browser (no inline images). False when they could not be had or shown, and for any
// other kind of terminal; the caller then shows a still image.
bool displayAnimatedFrames(const FrameList& list, uint32_t width, uint32_t height, int delayMs, int32_t kind,
                           int32_t scale, const std::string& name);

// Decodes the frames at their own size and writes them as the animated PNG file outputName in
// the destination folder. True when the file was written.
bool exportAnimatedFrames(const FrameList& list, uint32_t width, uint32_t height, int delayMs,
                          const std::string& destination, const std::string& outputName, const std::string& name);
