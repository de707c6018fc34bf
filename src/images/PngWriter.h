// The encoder of every image the tool writes: an animated PNG of 8-bit RGBA frames (a still
// image is an animation of one frame), with the pixels in stored deflate blocks.
#pragma once

#include "support/Numbers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The PNG bytes of the frames, each an RGBA image of width x height pixels, rows top down, all
// shown for numerator / denominator seconds. Empty when there is no frame, width or height is
// 0 or above the format's limit, a frame is not exactly width x height x 4 bytes, or a frame's
// data would not fit one chunk. A delay whose numbers do not fit 16 bits is written as a
// 16-bit fraction of about the same value.
ByteArray buildPNG(const std::vector<ByteArray>& frames, uint32_t width, uint32_t height,
                   uint32_t delayNumerator, uint32_t delayDenominator);

// Appends one chunk: data length, the 4-character type, the data and the CRC-32 of type and
// data. Appends nothing and returns false when the type is not 4 characters or the length
// does not fit a chunk.
bool writePngChunk(ByteArray& output, std::string_view type, const uint8_t* data, size_t length);

// The bytes as a zlib stream of stored deflate blocks of at most 65535 bytes, with their
// Adler-32.
ByteArray zlibStore(ByteView bytes);

// Builds the PNG and writes it to the path, creating or truncating the file. True only when
// every byte was written and the file closed without error; an empty PNG creates no file.
// Prints nothing.
bool writePNGFile(const std::vector<ByteArray>& frames, uint32_t width, uint32_t height,
                  uint32_t delayNumerator, uint32_t delayDenominator, const std::string& path);
