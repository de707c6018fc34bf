// Reads back the PNG files the tool writes, for tests: checks the signature and every chunk's
// CRC, inflates the stored deflate blocks of each frame, checks the Adler-32 and the row
// filters, and gives the frames as RGBA with their delays. Written apart from the encoder so
// that the two can disagree.
#pragma once

#include "support/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Check error before the other fields: reading stops at different points, so size and delays may
// already be filled in when it is set. A frame is opened by its fcTL chunk, so a PNG without any
// gives no frames and no delays, and its frameCount stays 0 without an acTL chunk.
struct ReadPng {
    std::string error; // empty when the file read cleanly
    uint32_t width = 0, height = 0;
    uint32_t frameCount = 0; // as the animation control chunk gives it
    std::vector<ByteArray> frames;
    std::vector<std::pair<uint16_t, uint16_t>> delays; // numerator, denominator per frame
};

namespace pngreading {

// PNG stores its numbers high byte first. The caller has to make sure that four bytes follow the
// position; each byte is widened first so that shifting by 24 stays unsigned.
inline uint32_t Big32(const ByteArray& b, size_t at)
{
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

inline uint32_t BitwiseCrc32(const uint8_t* data, size_t length)
{
    // This is the reflected CRC-32 worked out bit by bit, without a table: it starts with all ones
    // and is inverted at the end. The nine characters "123456789" give 0xCBF43926.
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// The bytes of a zlib stream of stored blocks; an error text when it is anything else.
inline bool InflateStored(const ByteArray& stream, ByteArray& out, std::string& error)
{
    // The shortest possible stream has a two-byte header and a four-byte checksum. Just one header
    // is accepted, so a different but valid zlib header counts as an error here.
    if (stream.size() < 6 || stream[0] != 0x78 || stream[1] != 0x01) {
        error = "bad zlib header";
        return false;
    }
    size_t at = 2;
    for (bool last = false; !last;) {
        // A stored block begins with a flag byte, a two-byte length and its two-byte complement.
        // The position never passes the stream's size, so the subtraction cannot wrap.
        if (stream.size() - at < 5) {
            error = "truncated block header";
            return false;
        }
        // Bit 0 marks the last block and the two bits above it give the block type, 0 for stored.
        // Any other bit set is refused, which leaves 0 and 1 as the accepted values.
        if ((stream[at] & ~1u) != 0) {
            error = "not a stored block";
            return false;
        }
        last = stream[at] == 1;
        // Deflate lengths are stored low byte first, unlike the numbers of the PNG around them. A
        // length of 5 comes with the complement 0xFFFA.
        const uint32_t length = stream[at + 1] | uint32_t{stream[at + 2]} << 8;
        const uint32_t complement = stream[at + 3] | uint32_t{stream[at + 4]} << 8;
        if ((length ^ 0xFFFF) != complement) {
            error = "block length and its complement disagree";
            return false;
        }
        at += 5;
        if (stream.size() - at < length) {
            error = "block runs past the stream";
            return false;
        }
        out.insert(out.end(), stream.begin() + static_cast<ptrdiff_t>(at),
                   stream.begin() + static_cast<ptrdiff_t>(at + length));
        at += length;
    }
    // Exactly the four checksum bytes must remain, so a missing checksum ends here as well as
    // surplus bytes.
    if (stream.size() - at != 4) {
        error = "bytes after the last block";
        return false;
    }
    // The sum runs over everything in out, so the caller has to pass it in empty. A single zero
    // byte leaves a = 1 and b = 1, stored as 0x00010001.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : out) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    if (Big32(stream, at) != ((b << 16) | a)) {
        error = "Adler-32 mismatch";
        return false;
    }
    return true;
}

} // namespace pngreading

inline ReadPng ReadPngBytes(const ByteArray& png)
{
    using namespace pngreading;
    ReadPng result;
    const ByteArray signature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin())) {
        result.error = "no PNG signature";
        return result;
    }
    // The first pass only collects the compressed bytes of each frame, since one zlib stream may
    // be spread over several chunks. Inflating waits until all chunks have been read.
    std::vector<ByteArray> streams;
    bool ended = false;
    for (size_t at = 8; at < png.size() && !ended;) {
        // A chunk without data still takes 12 bytes: length, type and CRC of four each.
        if (png.size() - at < 12) {
            result.error = "truncated chunk";
            return result;
        }
        const uint32_t length = Big32(png, at);
        // The length is compared with what is left rather than added to the position, so a huge
        // value cannot overflow the test.
        if (png.size() - at - 12 < length) {
            result.error = "chunk runs past the end";
            return result;
        }
        const std::string type(png.begin() + static_cast<ptrdiff_t>(at + 4), png.begin() + static_cast<ptrdiff_t>(at + 8));
        const ByteArray data(png.begin() + static_cast<ptrdiff_t>(at + 8),
                             png.begin() + static_cast<ptrdiff_t>(at + 8 + length));
        // The CRC covers the type and the data but not the length field, hence the start at 4 and
        // the 4 extra bytes.
        if (Big32(png, at + 8 + length) != BitwiseCrc32(png.data() + at + 4, 4 + length)) {
            result.error = "CRC of " + type;
            return result;
        }
        // Moving on before the type is looked at lets the IEND branch compare the position with
        // the end of the file. Chunks that match no branch are skipped once their CRC has been
        // checked.
        at += 12 + length;
        if (type == "IHDR" && length == 13) {
            result.width = Big32(data, 0);
            result.height = Big32(data, 4);
            if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                result.error = "not 8-bit RGBA";
        } else if (type == "acTL" && length == 8) {
            result.frameCount = Big32(data, 0);
        } else if (type == "fcTL" && length == 26) {
            // Bytes 20 to 23 hold the delay as a fraction; 33/1000 is stored as 0, 33, 3, 232. The
            // frame's own size and offset are not read, so every frame is later measured against
            // the full image.
            result.delays.emplace_back(static_cast<uint16_t>(data[20] << 8 | data[21]),
                                       static_cast<uint16_t>(data[22] << 8 | data[23]));
            streams.emplace_back();
        } else if (type == "IDAT" && !streams.empty()) {
            streams.back().insert(streams.back().end(), data.begin(), data.end());
        } else if (type == "fdAT" && length >= 4 && !streams.empty()) {
            // The first four bytes of fdAT are a sequence number, not image data, and would
            // corrupt the zlib stream if kept.
            streams.back().insert(streams.back().end(), data.begin() + 4, data.end());
        } else if (type == "IEND") {
            ended = true;
            if (at != png.size())
                result.error = "bytes after IEND";
        }
    }
    if (!ended && result.error.empty())
        result.error = "no IEND";
    if (!result.error.empty())
        return result;
    const size_t rowBytes = size_t{result.width} * 4;
    for (const ByteArray& stream : streams) {
        ByteArray scanlines;
        if (!InflateStored(stream, scanlines, result.error))
            return result;
        // Each row has one filter byte before its pixels: 32 x 32 takes 32 x 129 = 4128 bytes.
        if (scanlines.size() != (rowBytes + 1) * result.height) {
            result.error = "scanlines do not match the image size";
            return result;
        }
        ByteArray frame;
        for (size_t row = 0; row < result.height; ++row) {
            const auto start = scanlines.begin() + static_cast<ptrdiff_t>(row * (rowBytes + 1));
            // Filter 0 leaves the bytes as they are, so the row can be copied straight after its
            // filter byte without undoing anything.
            if (*start != 0) {
                result.error = "row filter other than 0";
                return result;
            }
            frame.insert(frame.end(), start + 1, start + 1 + static_cast<ptrdiff_t>(rowBytes));
        }
        result.frames.push_back(std::move(frame));
    }
    return result;
}
