/*
 * Builds PNG files, single chunks and zlib streams with the encoder under test and takes them
 * apart again with small decoders written here. ParseChunks cuts a file into chunks, UnpackStored
 * turns the zlib stream of one frame back into filtered scanlines, and Rows gives the scanlines
 * expected for the frame that went in. The decoders rest on their own slow checksums, which have a
 * test against known values. Other tests compare exact bytes, expect an empty result for input
 * that cannot be encoded, or read the written file back from a temporary folder.
 */
#include "images/PngWriter.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// Bit-by-bit CRC-32 and byte-by-byte Adler-32, written apart from the encoder's table-driven
// and batched forms so the two can disagree.
uint32_t SlowCrc32(const uint8_t* data, size_t length)
{
    // The register starts as all ones and is inverted on return, as PNG requires. Starting from
    // zero, leading zero bytes would leave no trace in the result.
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        // The lowest bit leaves first, which is why the polynomial is in its reflected form. 0u -
        // (crc & 1) is all ones when that bit is set and zero otherwise, so it serves as a mask in
        // place of a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

uint32_t SlowAdler32(ByteView bytes)
{
    // a is one plus the sum of the bytes and b the sum of the values a takes. For the bytes 00 FF
    // 00 00 FF, a runs 1, 256, 256, 256, 511 and b runs 1, 257, 513, 769, 1280, which gives
    // 0x050001FF, the checksum in the one-pixel file below.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

uint32_t Big32(const ByteArray& bytes, size_t at)
{
    // The shifted bytes are widened first: as a plain int, a byte of 0x80 or more shifted by 24
    // would reach the sign bit. at() throws past the end, so a field that is too short fails the
    // test instead of reading stray memory.
    return uint32_t{bytes.at(at)} << 24 | uint32_t{bytes.at(at + 1)} << 16 | uint32_t{bytes.at(at + 2)} << 8
           | bytes.at(at + 3);
}

uint16_t Big16(const ByteArray& bytes, size_t at) { return static_cast<uint16_t>(bytes.at(at) << 8 | bytes.at(at + 1)); }

uint16_t Little16(const ByteArray& bytes, size_t at)
{
    // Stored block lengths have their low byte first, unlike the numbers in PNG chunks and the
    // Adler-32.
    return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

// Length and CRC are not kept, since ParseChunks compares them while it cuts the file.
struct Chunk {
    std::string type;
    ByteArray data;
};

// Splits a PNG into its chunks, checking the signature, every length against the bytes left and
// every CRC; a fault ends the test.
std::vector<Chunk> ParseChunks(const ByteArray& png)
{
    const ByteArray signature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<Chunk> chunks;
    // The size has to be tested first, because std::equal reads eight bytes from png.begin(). An
    // empty result from buildPNG ends up here too.
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin())) {
        // ADD_FAILURE marks the test as failed but does not leave the function, hence the explicit
        // return of the chunks found so far. The ASSERT macros cannot be used here, as they need a
        // function that returns void.
        ADD_FAILURE() << "no PNG signature";
        return chunks;
    }
    size_t at = 8;
    while (at < png.size()) {
        // The smallest chunk has 12 bytes: four each for length, type and CRC, with no data.
        if (png.size() - at < 12) {
            ADD_FAILURE() << "truncated chunk at " << at;
            return chunks;
        }
        const uint32_t length = Big32(png, at);
        // The check above guarantees that this subtraction cannot wrap. Comparing against the
        // bytes left also avoids adding 12 to a length that may be close to 2^32.
        if (png.size() - at - 12 < length) {
            ADD_FAILURE() << "chunk at " << at << " runs past the end";
            return chunks;
        }
        Chunk chunk;
        chunk.type.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        chunk.data.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                          png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        // The CRC covers type and data but not the length field, so it starts at at + 4 and spans
        // 4 + length bytes. A mismatch is recorded and parsing goes on, because the chunk is
        // already known to fit.
        EXPECT_EQ(Big32(png, at + 8 + length), SlowCrc32(png.data() + at + 4, 4 + length))
            << "CRC of chunk " << chunk.type;
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    return chunks;
}

// Reads a zlib stream of stored blocks back, checking the header, every block's length
// against its complement, that only the last block is final, and the Adler-32. Records the
// length of each block.
ByteArray UnpackStored(const ByteArray& stream, std::vector<size_t>* blockLengths = nullptr)
{
    ByteArray out;
    // Eleven bytes are the least a stream can have: the zlib header, one block header and the
    // Adler-32. Storing no bytes at all gives just that.
    if (stream.size() < 2 + 5 + 4 || stream[0] != 0x78 || stream[1] != 0x01) {
        ADD_FAILURE() << "bad zlib header";
        return out;
    }
    size_t at = 2;
    bool final = false;
    while (!final) {
        // at never passes the end of the stream, since each round leaves at least the four
        // checksum bytes. A further block needs those four and its own five header bytes.
        if (stream.size() - at < 5 + 4) {
            ADD_FAILURE() << "truncated stored block at " << at;
            return out;
        }
        // Bit 0 marks the final block and the next two bits are zero for a stored one. The
        // remaining bits are padding, expected to be zero here, so the whole byte is 0 or 1.
        EXPECT_TRUE(stream[at] == 0 || stream[at] == 1) << "block header " << int{stream[at]};
        final = stream[at] == 1;
        const uint16_t length = Little16(stream, at + 1);
        // The complement is computed as an int and has to be cut back to 16 bits: a length of 5 is
        // followed by 0xFFFA.
        EXPECT_EQ(Little16(stream, at + 3), static_cast<uint16_t>(~length));
        at += 5;
        // At least four bytes are left after the block header, so the subtraction cannot wrap.
        // They are set aside for the Adler-32, which no block may run into.
        if (stream.size() - at - 4 < length) {
            ADD_FAILURE() << "stored block runs past the end";
            return out;
        }
        out.insert(out.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                   stream.begin() + static_cast<std::ptrdiff_t>(at + length));
        if (blockLengths)
            blockLengths->push_back(length);
        at += length;
    }
    EXPECT_EQ(stream.size(), at + 4) << "bytes after the Adler-32";
    // The four bytes read here exist whatever the block lengths were, as the checks in the loop
    // kept them free.
    EXPECT_EQ(Big32(stream, at), SlowAdler32(out));
    return out;
}

// The scanlines a frame should give: a 0 filter byte before every row.
ByteArray Rows(const ByteArray& frame, uint32_t width)
{
    ByteArray lines;
    // The frame must hold whole rows of four bytes per pixel. The width must not be zero unless
    // the frame is empty, or the loop would not advance.
    for (size_t at = 0; at < frame.size(); at += size_t{width} * 4) {
        lines.push_back(0);
        lines.insert(lines.end(), frame.begin() + static_cast<std::ptrdiff_t>(at),
                     frame.begin() + static_cast<std::ptrdiff_t>(at + width * 4));
    }
    return lines;
}

ByteArray Frame(uint32_t width, uint32_t height, uint8_t seed)
{
    // Widening the width first makes the whole product a size_t. The values step by 7, which is
    // odd, so they repeat only after 256 bytes, and frames with the seeds 1, 50 and 99 differ in
    // every byte.
    ByteArray frame(size_t{width} * height * 4);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>(seed + i * 7);
    return frame;
}

std::string Text(const ByteArray& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(PngWriter, checkSlowChecksumsAgainstPublishedValues)
{
    const std::string check = "123456789";
    EXPECT_EQ(SlowCrc32(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCBF43926u);
    // An "IEND" chunk has no data, so its CRC covers the four letters alone and is the same in
    // every file.
    EXPECT_EQ(SlowCrc32(reinterpret_cast<const uint8_t*>("IEND"), 4), 0xAE426082u);
    const std::string word = "Wikipedia";
    EXPECT_EQ(SlowAdler32(ByteView(reinterpret_cast<const uint8_t*>(word.data()), word.size())), 0x11E60398u);
}

TEST(PngWriter, writesOneRedPixelByteForByte)
{
    // Cross-checked once with an independent zlib and CRC implementation.
    const ByteArray expected = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,
        // IHDR: 1 x 1, depth 8, colour type 6
        0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
        0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89,
        // acTL: 1 frame, plays forever
        0x00, 0x00, 0x00, 0x08, 0x61, 0x63, 0x54, 0x4C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
        0xB4, 0x2D, 0xE9, 0xA0,
        // fcTL: sequence 0, 1 x 1 at 0, 0, delay 0 / 1
        0x00, 0x00, 0x00, 0x1A, 0x66, 0x63, 0x54, 0x4C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
        0x00, 0x00, 0x6B, 0x4A, 0xF6, 0x81,
        // IDAT: zlib header, one final stored block of 5 bytes, Adler-32
        0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFF, 0x00,
        0xFF, 0x00, 0x00, 0xFF, 0x05, 0x00, 0x01, 0xFF, 0xFA, 0x5C, 0x88, 0xD1,
        // IEND
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The frame is one opaque red pixel in RGBA order. With the filter byte in front it becomes
    // the five bytes of the stored block.
    EXPECT_EQ(buildPNG({{0xFF, 0x00, 0x00, 0xFF}}, 1, 1, 0, 1), expected);
}

TEST(PngWriter, numbersFramesAndTheirDataInFileOrder)
{
    // Width and height differ so that swapped fields show up; the two parts of the delay differ
    // for the same reason.
    const uint32_t width = 3, height = 2;
    const std::vector<ByteArray> frames = {Frame(width, height, 1), Frame(width, height, 50),
                                           Frame(width, height, 99)};
    const auto chunks = ParseChunks(buildPNG(frames, width, height, 250, 1000));

    std::vector<std::string> types;
    for (const Chunk& chunk : chunks)
        types.push_back(chunk.type);
    // The checks below pick chunks by index, so a wrong order has to end the test here. The first
    // frame goes into "IDAT" and each later one into "fdAT".
    ASSERT_EQ(types, (std::vector<std::string>{"IHDR", "acTL", "fcTL", "IDAT", "fcTL", "fdAT", "fcTL", "fdAT",
                                               "IEND"}));

    const ByteArray& header = chunks[0].data;
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(Big32(header, 0), width);
    EXPECT_EQ(Big32(header, 4), height);
    EXPECT_EQ(ByteArray(header.begin() + 8, header.end()), (ByteArray{8, 6, 0, 0, 0}));
    EXPECT_EQ(chunks[1].data, (ByteArray{0, 0, 0, 3, 0, 0, 0, 0}));

    // One counter numbers every "fcTL" and "fdAT" in file order.
    const size_t controls[] = {2, 4, 6};
    // The first "IDAT" carries no number, so the count runs 0 for the first control chunk, 1 and 2
    // for the second frame, 3 and 4 for the third. The first entry of dataSequence is a filler
    // that is not compared.
    const uint32_t controlSequence[] = {0, 1, 3};
    const uint32_t dataSequence[] = {0, 2, 4};
    for (size_t frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const ByteArray& control = chunks[controls[frame]].data;
        ASSERT_EQ(control.size(), 26u);
        EXPECT_EQ(Big32(control, 0), controlSequence[frame]);
        EXPECT_EQ(Big32(control, 4), width);
        EXPECT_EQ(Big32(control, 8), height);
        EXPECT_EQ(Big32(control, 12), 0u);
        EXPECT_EQ(Big32(control, 16), 0u);
        EXPECT_EQ(Big16(control, 20), 250);
        EXPECT_EQ(Big16(control, 22), 1000);
        // The last two bytes are the dispose and blend operations. Zero leaves the canvas as it is
        // after the frame and overwrites it with the next one instead of blending.
        EXPECT_EQ(control[24], 0);
        EXPECT_EQ(control[25], 0);

        ByteArray stream = chunks[controls[frame] + 1].data;
        // "fdAT" puts its sequence number in front of the zlib stream. It is taken off the copy so
        // that all frames unpack the same way.
        if (frame > 0) {
            ASSERT_GE(stream.size(), 4u);
            EXPECT_EQ(Big32(stream, 0), dataSequence[frame]);
            stream.erase(stream.begin(), stream.begin() + 4);
        }
        EXPECT_EQ(UnpackStored(stream), Rows(frames[frame], width));
    }
    EXPECT_TRUE(chunks.back().data.empty());
}

TEST(PngWriter, splitsScanlinesIntoBlocksOfAtMost65535Bytes)
{
    // Each line has 1 + 128 * 4 = 513 bytes, and 128 of them make 65664, which is 65535 + 129. The
    // cut falls inside the last line, so blocks need not end with a row.
    const ByteArray frame = Frame(128, 128, 3);
    const auto chunks = ParseChunks(buildPNG({frame}, 128, 128, 0, 1));
    ASSERT_EQ(chunks.size(), 5u);
    ASSERT_EQ(chunks[3].type, "IDAT");
    std::vector<size_t> blocks;
    EXPECT_EQ(UnpackStored(chunks[3].data, &blocks), Rows(frame, 128));
    EXPECT_EQ(blocks, (std::vector<size_t>{65535, 129}));
    // The first block header follows the two bytes of the zlib header. The second comes after the
    // five header bytes and 65535 data bytes of the first, and only it may be marked final.
    EXPECT_EQ(chunks[3].data[2], 0);
    EXPECT_EQ(chunks[3].data[2 + 5 + 65535], 1);
}

TEST(PngWriter, storesAnyLengthAsBlocksWithTheirChecksum)
{
    // Around the block size, and long enough for the batched Adler-32 sums to matter.
    const struct {
        size_t length;
        // Empty input still needs one block, as a stream must have a final one. An exact 65535
        // bytes gets no empty block after it.
        std::vector<size_t> blocks;
    } cases[] = {
        {0, {0}},
        {1, {1}},
        {65535, {65535}},
        {65536, {65535, 1}},
        {3 * 65535 + 7, {65535, 65535, 65535, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        ByteArray bytes(c.length);
        // The bytes stay between 0xFD and 0xFF, so the Adler-32 sums grow almost as fast as they
        // can, and a reduction that comes too late would overflow.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(0xFF - i % 3);
        const ByteArray stream = zlibStore(bytes);
        std::vector<size_t> blocks;
        EXPECT_EQ(UnpackStored(stream, &blocks), bytes);
        EXPECT_EQ(blocks, c.blocks);
    }
    // After the zlib header come the final block with length 0 and its complement 0xFFFF. The
    // checksum is 1 because the first Adler-32 sum starts there.
    EXPECT_EQ(zlibStore({}), (ByteArray{0x78, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01}));
}

TEST(PngWriter, appendsChunksWithLengthTypeAndCrc)
{
    // The byte already in the buffer must survive, since writePngChunk appends.
    ByteArray out = {0xAA};
    EXPECT_TRUE(writePngChunk(out, "IEND", nullptr, 0));
    EXPECT_EQ(out, (ByteArray{0xAA, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));

    const uint8_t data[] = {1, 2, 3, 4, 5};
    out.clear();
    // The length counts only the bytes given, not the rest of the buffer.
    EXPECT_TRUE(writePngChunk(out, "tEXt", data, 3));
    ASSERT_EQ(out.size(), 15u);
    EXPECT_EQ(Big32(out, 0), 3u);
    EXPECT_EQ(Text(ByteArray(out.begin() + 4, out.begin() + 8)), "tEXt");
    EXPECT_EQ(ByteArray(out.begin() + 8, out.begin() + 11), (ByteArray{1, 2, 3}));
    // Seven bytes are the type and the three data bytes; the length field in front of them is left
    // out.
    EXPECT_EQ(Big32(out, 11), SlowCrc32(out.data() + 4, 7));

    // A type that is not four characters would shift every later chunk.
    out.clear();
    EXPECT_FALSE(writePngChunk(out, "IEN", data, 1));
    EXPECT_FALSE(writePngChunk(out, "IDATA", data, 1));
    // A refused type must leave the buffer untouched, not even with a length written.
    EXPECT_TRUE(out.empty());
}

TEST(PngWriter, refusesWhatItCannotEncode)
{
    // The pixel is a valid 1 x 1 frame, so the cases that use it fail for their sizes or their
    // other frames, not for the pixel itself.
    const ByteArray pixel = {1, 2, 3, 4};
    const struct {
        const char* name;
        std::vector<ByteArray> frames;
        uint32_t width, height;
    } cases[] = {
        {"no frame", {}, 1, 1},
        {"zero width", {pixel}, 0, 1},
        {"zero height", {pixel}, 1, 0},
        {"short frame", {{1, 2, 3}}, 1, 1},
        {"long frame", {{1, 2, 3, 4, 5}}, 1, 1},
        {"frame for a smaller size", {pixel}, 2, 1},
        {"one bad frame among good ones", {pixel, {}, pixel}, 1, 1},
        // Beyond the format's 2^31 - 1; the frame check alone would need an 8 GiB frame.
        {"width beyond the format", {pixel}, 0x80000000u, 1},
        {"height beyond the format", {pixel}, 1, 0xFFFFFFFFu},
        // Sizes whose byte counts wrap in 32 bits to that of the frame given (4 and 0).
        {"row bytes beyond 32 bits", {pixel}, 0x40000001, 1},
        {"frame bytes beyond 32 bits", {{}}, 0x10000, 0x10000},
        {"largest size of the format", {pixel}, 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(buildPNG(c.frames, c.width, c.height, 0, 1).empty());
    }
}

TEST(PngWriter, keepsTheValueOfDelaysBeyond16Bits)
{
    const struct {
        uint32_t numerator, denominator;
        // A delay that does not fit is first reduced: 1092250 / 1000 shares the factor 250 and
        // becomes 4369 / 4. With a zero denominator 100000 stands for 100000 / 100, so it is
        // written as 1000 / 1. For 7 / 70001 the denominator is capped at 65535, and the
        // numerator, about 6.55, is written as 7.
        uint16_t writtenNumerator, writtenDenominator;
    } cases[] = {
        {0, 1, 0, 1},
        {100, 1000, 100, 1000},
        {65535, 1000, 65535, 1000},
        // A zero denominator means hundredths of a second, and fits as it is.
        {7, 0, 7, 0},
        // Lowest terms keep the value exactly.
        {70000, 1000, 70, 1},
        {1092250, 1000, 4369, 4},
        {100000, 0, 1000, 1},
        {0, 100000, 0, 1},
        // Otherwise a coarser denominator: 65521 / 936 is 70.0011 s for 70.001 s.
        {70001, 1000, 65521, 936},
        {7, 70001, 7, 65535},
        // Beyond 65535 seconds the longest delay the fields can hold.
        {4000000000u, 1, 65535, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerator) + " / " + std::to_string(c.denominator));
        // Two frames give seven chunks, with "fcTL" at 2 and 4, so the delay is checked on both
        // frames and not just the first.
        const auto chunks = ParseChunks(buildPNG({{1, 2, 3, 4}, {5, 6, 7, 8}}, 1, 1, c.numerator, c.denominator));
        ASSERT_EQ(chunks.size(), 7u);
        for (size_t control : {2, 4}) {
            ASSERT_EQ(chunks[control].type, "fcTL");
            EXPECT_EQ(Big16(chunks[control].data, 20), c.writtenNumerator);
            EXPECT_EQ(Big16(chunks[control].data, 22), c.writtenDenominator);
        }
    }
}

TEST(PngWriter, writesTheFileItBuilds)
{
    TempFolder folder;
    const std::vector<ByteArray> frames = {Frame(5, 4, 0), Frame(5, 4, 9)};
    const ByteArray expected = buildPNG(frames, 5, 4, 1, 10);

    // An existing longer file is truncated, not partly overwritten.
    folder.write("image.png", std::string(expected.size() + 100, 'x'));
    EXPECT_TRUE(writePNGFile(frames, 5, 4, 1, 10, folder.file("image.png")));
    EXPECT_EQ(folder.read("image.png"), Text(expected));

    // The name holds a non-ASCII letter as UTF-8 bytes, so it also tests the conversion from text
    // to a path.
    EXPECT_TRUE(writePNGFile(frames, 5, 4, 1, 10, folder.file("caf\xC3\xA9.png")));
    EXPECT_EQ(folder.read("caf\xC3\xA9.png"), Text(expected));
}

TEST(PngWriter, reportsFailureAndLeavesNoFile)
{
    TempFolder folder;
    const ByteArray pixel = {1, 2, 3, 4};
    EXPECT_FALSE(writePNGFile({}, 1, 1, 0, 1, folder.file("none.png")));
    EXPECT_FALSE(writePNGFile({pixel}, 0, 1, 0, 1, folder.file("zero.png")));
    EXPECT_FALSE(writePNGFile({{1, 2}}, 1, 1, 0, 1, folder.file("short.png")));
    // The parent folder does not exist, and the writer is expected to fail and not create it.
    EXPECT_FALSE(writePNGFile({pixel}, 1, 1, 0, 1, folder.file("missing/image.png")));
    // A folder in the way of the file.
    EXPECT_FALSE(writePNGFile({pixel}, 1, 1, 0, 1, folder.path()));

    std::error_code ec;
    // A failed call must not leave an empty or partial file behind either. The error code is
    // checked on its own to tell a folder that could not be read from one that is not empty.
    EXPECT_TRUE(std::filesystem::is_empty(*TextToPath(folder.path()), ec));
    EXPECT_FALSE(ec);
}
}
