/*
 * Builds a PNG in memory and, on request, writes it to disk. buildPNG checks the sizes, then emits
 * the signature, IHDR, acTL, a frame control and pixel data for each frame, and IEND. A frame
 * passes through Scanlines and zlibStore, which do not compress, so the exact output size is known
 * beforehand. The fcTL and fdAT chunks share one sequence counter and must be written in counting
 * order. writePNGFile opens its file only after buildPNG has returned some bytes.
 */
#include "images/PngWriter.h"

#include "support/PathText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <numeric>
#include <utility>

namespace {
// The PNG format caps image dimensions and chunk lengths at 2^31 - 1.
constexpr uint64_t maxPngNumber = 0x7FFFFFFF;
// A stored deflate block gives its length in 16 bits.
constexpr size_t maxStoredBlock = 65535;
constexpr uint8_t pngSignature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Entry n is the remainder that byte n leaves after eight steps of the reflected CRC-32
// polynomial, so UpdateCrc can take a whole byte with one lookup.
constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> crcTable = MakeCrcTable();

// Carries on a CRC-32 over more bytes; start from 0xFFFFFFFF and invert at the end.
uint32_t UpdateCrc(uint32_t crc, const uint8_t* data, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        crc = crcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

// The sum b adds up every value a takes, which makes the checksum depend on byte order. The single
// byte 5 gives a = 6 and b = 6, so 0x00060006; no bytes give 1.
uint32_t Adler32(ByteView bytes)
{
    constexpr uint32_t modulus = 65521;
    // The most bytes whose sums cannot overflow 32 bits before the next reduction.
    constexpr size_t run = 5552;
    uint32_t a = 1;
    uint32_t b = 0;
    for (size_t start = 0; start < bytes.size(); start += run) {
        const size_t end = std::min(bytes.size(), start + run);
        for (size_t i = start; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= modulus;
        b %= modulus;
    }
    return (b << 16) | a;
}

void PutBig32(ByteArray& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void PutBig16(ByteArray& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// Stored block lengths are little-endian, unlike the numbers of PNG chunks and the Adler-32.
void PutLittle16(ByteArray& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Rounds up, so 65535 bytes take 1 block and 65536 take 2. Empty input still takes one, since a
// deflate stream needs a final block.
uint64_t StoredBlockCount(uint64_t length)
{
    return std::max<uint64_t>(1, (length + maxStoredBlock - 1) / maxStoredBlock);
}

// Header, blocks with their 5-byte headers, Adler-32.
uint64_t ZlibStoreSize(uint64_t length) { return 2 + 5 * StoredBlockCount(length) + length + 4; }

// The delay fields hold 16 bits each. A delay that does not fit is first reduced to lowest
// terms, then written with a coarser denominator chosen so the larger number becomes at most
// 65535; the value changes only by the rounding of the smaller one. Beyond 65535 seconds the
// delay is written as 65535 / 1.
std::pair<uint16_t, uint16_t> DelayFields(uint32_t numerator, uint32_t denominator)
{
    // 64 bits keep the products below, such as num * 0xFFFF, from overflowing. A zero denominator
    // stays 0 when the numerator fits, because the format itself reads it as 100.
    uint64_t num = numerator;
    // A zero denominator stands for hundredths of a second.
    uint64_t den = denominator == 0 && numerator > 0xFFFF ? 100 : denominator;
    if (num > 0xFFFF || den > 0xFFFF) {
        const uint64_t common = std::gcd(num, den);
        if (common > 1) {
            num /= common;
            den /= common;
        }
    }
    if (num > 0xFFFF || den > 0xFFFF) {
        // The larger number decides the scale. 100000 / 3 gets the denominator 196605 / 100000 = 1
        // and becomes 33333 / 1; 3 / 100000 becomes 2 / 65535. Adding half the divisor rounds to
        // the nearest numerator.
        if (num >= den) {
            const uint64_t newDen = std::max<uint64_t>(1, den * 0xFFFF / num);
            num = std::min<uint64_t>(0xFFFF, (num * newDen + den / 2) / den);
            den = newDen;
        } else {
            num = (num * 0xFFFF + den / 2) / den;
            den = 0xFFFF;
        }
    }
    return {static_cast<uint16_t>(num), static_cast<uint16_t>(den)};
}

// One filter byte 0 before every row of the frame.
ByteArray Scanlines(const ByteArray& frame, uint32_t width, uint32_t height)
{
    const size_t rowBytes = size_t{width} * 4;
    ByteArray lines;
    lines.reserve(frame.size() + height);
    for (size_t row = 0; row < height; ++row) {
        lines.push_back(0);
        const auto first = frame.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
        lines.insert(lines.end(), first, first + static_cast<std::ptrdiff_t>(rowBytes));
    }
    return lines;
}

// The two zero offsets place the frame at the top left corner, as it covers the whole image. The
// last two bytes are the dispose and blend operations: leave the canvas as it is, and overwrite
// it, alpha included.
void PutFrameControl(ByteArray& out, uint32_t sequence, uint32_t width, uint32_t height,
                     std::pair<uint16_t, uint16_t> delay)
{
    ByteArray data;
    data.reserve(26);
    PutBig32(data, sequence);
    PutBig32(data, width);
    PutBig32(data, height);
    PutBig32(data, 0);
    PutBig32(data, 0);
    PutBig16(data, delay.first);
    PutBig16(data, delay.second);
    data.push_back(0);
    data.push_back(0);
    writePngChunk(out, "fcTL", data.data(), data.size());
}
}

bool writePngChunk(ByteArray& output, std::string_view type, const uint8_t* data, size_t length)
{
    // A null pointer is accepted for an empty chunk, which is how IEND is written.
    if (type.size() != 4 || uint64_t{length} > maxPngNumber || (length > 0 && data == nullptr))
        return false;
    output.reserve(output.size() + 12 + length);
    PutBig32(output, static_cast<uint32_t>(length));
    // The CRC covers the type and the data but not the length, so the start is taken after the
    // length is in place.
    const size_t typeStart = output.size();
    output.insert(output.end(), type.begin(), type.end());
    if (length > 0)
        output.insert(output.end(), data, data + length);
    const uint32_t crc = UpdateCrc(0xFFFFFFFFu, output.data() + typeStart, 4 + length) ^ 0xFFFFFFFFu;
    PutBig32(output, crc);
    return true;
}

ByteArray zlibStore(ByteView bytes)
{
    ByteArray out;
    out.reserve(static_cast<size_t>(ZlibStoreSize(bytes.size())));
    // The two zlib header bytes, read as one big-endian number, must be a multiple of 31: 0x7801
    // is 31 * 991.
    out.push_back(0x78);
    out.push_back(0x01);
    const auto blocks = static_cast<size_t>(StoredBlockCount(bytes.size()));
    for (size_t block = 0; block < blocks; ++block) {
        const size_t start = block * maxStoredBlock;
        const auto length = static_cast<uint16_t>(std::min(maxStoredBlock, bytes.size() - start));
        // Bit 0 marks the final block and the two type bits are 0 for a stored one. The remaining
        // bits are padding up to the byte boundary, so a whole byte can be written.
        out.push_back(block + 1 == blocks ? 1 : 0);
        PutLittle16(out, length);
        // The format repeats the length inverted, as a check for the decoder.
        PutLittle16(out, static_cast<uint16_t>(~length));
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start),
                   bytes.begin() + static_cast<std::ptrdiff_t>(start + length));
    }
    PutBig32(out, Adler32(bytes));
    return out;
}

ByteArray buildPNG(const std::vector<ByteArray>& frames, uint32_t width, uint32_t height,
                   uint32_t delayNumerator, uint32_t delayDenominator)
{
    if (frames.empty() || width == 0 || height == 0 || width > maxPngNumber || height > maxPngNumber)
        return {};
    // Below 2^31 each, width x height x 4 cannot overflow 64 bits. Each frame's stream must fit
    // one chunk, and an "fdAT" chunk also carries a sequence number.
    const uint64_t frameBytes = uint64_t{width} * height * 4;
    // The added height counts the filter byte of each row: a 1 x 1 frame has 5 bytes of scanlines
    // and a stream of 2 + 5 + 5 + 4 = 16.
    const uint64_t streamBytes = ZlibStoreSize(frameBytes + height);
    if (streamBytes + 4 > maxPngNumber || frames.size() > maxPngNumber)
        return {};
    for (const ByteArray& frame : frames)
        if (frame.size() != frameBytes)
            return {};
    // Every chunk costs 12 bytes besides its data, and each frame after the first has 4 more for
    // its sequence number. One 1 x 1 frame makes 8 + 25 + 20 + 12 + 38 + 12 + 16 = 131 bytes.
    const uint64_t total = sizeof pngSignature + (12 + 13) + (12 + 8) + 12
                           + frames.size() * ((12 + 26) + 12 + streamBytes) + (frames.size() - 1) * 4;
    // Where size_t has 32 bits, a total that does not survive the round trip cannot be held in
    // memory.
    if (static_cast<uint64_t>(static_cast<size_t>(total)) != total)
        return {};

    const auto delay = DelayFields(delayNumerator, delayDenominator);
    ByteArray out;
    out.reserve(static_cast<size_t>(total));
    out.insert(out.end(), std::begin(pngSignature), std::end(pngSignature));

    ByteArray header;
    PutBig32(header, width);
    PutBig32(header, height);
    // Bit depth 8 and colour type 6, which is RGBA, then the compression, filter and interlace
    // methods.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    writePngChunk(out, "IHDR", header.data(), header.size());

    ByteArray animation;
    PutBig32(animation, static_cast<uint32_t>(frames.size()));
    // A play count of 0 repeats the animation without end.
    PutBig32(animation, 0);
    writePngChunk(out, "acTL", animation.data(), animation.size());

    uint32_t sequence = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        PutFrameControl(out, sequence++, width, height, delay);
        const ByteArray stream = zlibStore(Scanlines(frames[i], width, height));
        // The first frame goes into IDAT, which has no sequence number and which viewers without
        // animation support can show. Two frames are numbered fcTL 0, fcTL 1, fdAT 2.
        if (i == 0) {
            writePngChunk(out, "IDAT", stream.data(), stream.size());
        } else {
            ByteArray data;
            data.reserve(4 + stream.size());
            PutBig32(data, sequence++);
            data.insert(data.end(), stream.begin(), stream.end());
            writePngChunk(out, "fdAT", data.data(), data.size());
        }
    }
    writePngChunk(out, "IEND", nullptr, 0);
    return out;
}

bool writePNGFile(const std::vector<ByteArray>& frames, uint32_t width, uint32_t height,
                  uint32_t delayNumerator, uint32_t delayDenominator, const std::string& path)
{
    const ByteArray png = buildPNG(frames, width, height, delayNumerator, delayDenominator);
    if (png.empty())
        return false;
    const auto native = TextToPath(path);
    if (!native)
        return false;
    std::ofstream out(*native, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const bool written = out.good();
    // Closing flushes what is still buffered, so a write error may appear only here and the state
    // is checked again.
    out.close();
    return written && !out.fail();
}
