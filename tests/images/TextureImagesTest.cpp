// The PNG export and the display of a still texture.
#include "images/ImageDisplay.h"
#include "images/PngWriter.h"
#include "images/TemplateTXMP.h"
#include "images/TextureFormat.h"
#include "support/Messages.h"
#include "support/OutputPolicies.h"

#include "images/DisplayTestSupport.h"
#include "images/PngReading.h"
#include "support/CaptureStreams.h"
#include "support/TempFolder.h"
#include "fixtures/TemplateFields.h"

#include <gtest/gtest.h>

namespace {

// Four "RGB555" pixels, red, green, blue and white, and what they decode to.
const ByteArray kFourPixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F};
// The pixels are little-endian 16-bit values: 0x00, 0x7C is 0x7C00, whose five red bits are all
// set, so 31 becomes 255. The top bit is clear in all four pixels, yet each one decodes to alpha
// 255.
const ByteArray kFourPixelsRGBA = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

// Stands in for the list of other instances that the export and display calls take; these textures
// carry their own pixels, so an empty list is enough.
const std::vector<std::unique_ptr<Template>> kNoInstances;

// The pixel data is not checked against the size, so a test can ask for a texture with missing or
// short data. In RGB555 a 2 by 2 texture needs 2 * 2 * 2 = 8 bytes.
std::unique_ptr<TemplateTXMP> Texture(std::string name, uint16_t width, uint16_t height, ByteArray pixels,
                                      TextureFormat format = TextureFormat::RGB555)
{
    auto texture = std::make_unique<TemplateTXMP>(std::move(name), 3);
    texture->width.value() = width;
    texture->height.value() = height;
    texture->compressionFormat.value() = static_cast<uint32_t>(format);
    texture->pixelData.assign(std::move(pixels));
    return texture;
}

// I8 pixels whose every value differs from its neighbours'.
ByteArray Gradient(size_t count)
{
    ByteArray bytes(count);
    // 7 shares no factor with 256, so the low bytes take 256 different values before they repeat:
    // index 36 gives 252, and 37 gives 259, kept as 3.
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
}

// Sets the overwrite and sanitize policies for one test and puts the previous ones back.
class Policies {
public:
    // The old policies are read in the initializer list, before the body sets the new ones; read
    // any later, the new values would be saved and put back.
    Policies(OverwritePolicy overwrite, SanitizePolicy sanitize)
        : overwrite_(overwritePolicy()), sanitize_(sanitizePolicy())
    {
        setOverwritePolicy(overwrite);
        setSanitizePolicy(sanitize);
    }
    // Runs also when a failed ASSERT returns early, so a failing test does not carry its policies
    // into the next one.
    ~Policies()
    {
        setOverwritePolicy(overwrite_);
        setSanitizePolicy(sanitize_);
    }

private:
    OverwritePolicy overwrite_;
    SanitizePolicy sanitize_;
};

} // namespace

TEST(TextureExport, WritesLevelZeroAsAOneFramePng)
{
    const TempFolder folder;
    const Policies policies(OverwritePolicy::Ask, SanitizePolicy::FullWidth);
    const auto texture = Texture("TXMPbrick", 2, 2, kFourPixels);
    CaptureStreams capture;
    EXPECT_TRUE(texture->exportToPNG(folder.path(), "brick", kNoInstances));
    EXPECT_EQ(capture.out(), "");
    EXPECT_EQ(capture.err(), "");

    // The expected sum is 144 bytes. The 29 in the IDAT are 2 for the zlib header, 5 for the block
    // header, 18 for the rows (a filter byte and two RGBA pixels each) and 4 for the checksum;
    // each chunk adds 12 for length, type and CRC.
    const std::string file = folder.read("brick.png");
    // Signature, IHDR, acTL, fcTL, an IDAT of 29 bytes (zlib header, one stored block of the two
    // 9-byte rows, Adler-32) and IEND.
    EXPECT_EQ(file.size(), 8u + 25 + 20 + 38 + 41 + 12);
    EXPECT_EQ(AsBytes(file), buildPNG({kFourPixelsRGBA}, 2, 2, 0, 1));
    // Decoding the file checks its content without relying on buildPNG, which the comparison above
    // does.
    const ReadPng png = ReadPngBytes(AsBytes(file));
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.width, 2u);
    EXPECT_EQ(png.height, 2u);
    EXPECT_EQ(png.frameCount, 1u);
    ASSERT_EQ(png.frames.size(), 1u);
    EXPECT_EQ(png.frames[0], kFourPixelsRGBA);
    EXPECT_EQ(png.delays[0], std::make_pair(uint16_t{0}, uint16_t{1}));
}

TEST(TextureExport, OutputNamesFollowTheSanitizePolicy)
{
    struct Case {
        SanitizePolicy policy;
        std::string fileName;
    };
    // EF BC 9A and EF BC 8F are UTF-8 for the full-width colon and slash. The literals are split
    // before c and d because a hexadecimal escape takes in the hex digits that follow it.
    const Case cases[] = {
        {SanitizePolicy::FullWidth, "ab\xEF\xBC\x9A" "c\xEF\xBC\x8F" "d.png"},
        {SanitizePolicy::PercentCodes, "ab%3Ac%2Fd.png"},
    };
    for (const Case& c : cases) {
        const TempFolder folder;
        const Policies policies(OverwritePolicy::Ask, c.policy);
        const auto texture = Texture("TXMPbrick", 2, 2, kFourPixels);
        CaptureStreams capture;
        EXPECT_TRUE(texture->exportToPNG(folder.path(), "ab:c/d", kNoInstances)) << c.fileName;
        EXPECT_EQ(AsBytes(folder.read(c.fileName)), buildPNG({kFourPixelsRGBA}, 2, 2, 0, 1)) << c.fileName;
    }
}

TEST(TextureExport, AnExistingFileIsLeftAloneUnderTheSkipPolicy)
{
    const TempFolder folder;
    const Policies policies(OverwritePolicy::Skip, SanitizePolicy::FullWidth);
    const std::string path = folder.write("brick.png", std::string_view("keep me"));
    const auto texture = Texture("TXMPbrick", 2, 2, kFourPixels);
    CaptureStreams capture;
    // A skipped write counts as not exported: the result is false, and the reason goes to the
    // error stream as an advisory.
    EXPECT_FALSE(texture->exportToPNG(folder.path(), "brick", kNoInstances));
    EXPECT_EQ(capture.err(), "Advisory: Skipping write of " + Quote(path) +
                                 " because a file already exists at that path.\n");
    EXPECT_EQ(folder.read("brick.png"), "keep me");
}

TEST(TextureExport, ATextureThatCannotBeDecodedWritesNothing)
{
    struct Case {
        const char* label;
        ByteArray pixels;
        std::string err;
    };
    // Empty data has its own message and is not reported as 0 of 8 bytes.
    const Case cases[] = {
        {"no pixel data", {}, "Error: No pixel data found for instance \"TXMPbrick\".\n"},
        {"too few bytes", {1, 2, 3},
         "Error: Pixel data too small for instance \"TXMPbrick\": expected 8 bytes, got 3.\n"},
    };
    for (const Case& c : cases) {
        const TempFolder folder;
        // Overwriting is allowed here, so the missing file can be put down to the decoding alone.
        const Policies policies(OverwritePolicy::Overwrite, SanitizePolicy::FullWidth);
        const auto texture = Texture("TXMPbrick", 2, 2, c.pixels);
        CaptureStreams capture;
        EXPECT_FALSE(texture->exportToPNG(folder.path(), "brick", kNoInstances)) << c.label;
        EXPECT_EQ(capture.err(), c.err) << c.label;
        EXPECT_EQ(folder.read("brick.png"), "<missing>") << c.label;
    }
}

TEST(TextureDisplay, WezTermShowsTheFileEnlargedAndRemovesIt)
{
    struct Case {
        // Multiplies the size given to the terminal, 64 * 3 = 192 by 32 * 3 = 96 pixels, while the
        // PNG itself stays 64 by 32.
        int32_t scale;
        std::string width, height;
    };
    // Scales below 2 count as 1.
    const Case cases[] = {{3, "192px", "96px"}, {1, "64px", "32px"}, {0, "64px", "32px"}};
    const ByteArray pixels = Gradient(64 * 32);
    for (const Case& c : cases) {
        const DisplayTemporaryFolder temporary;
        // Keeps the command line and the file's bytes as they were during the run; the file is
        // gone once the display call returns, so it could not be read afterwards.
        RecordingRunner runner;
        const auto texture = Texture("TXMPwide", 64, 32, pixels, TextureFormat::I8);
        CaptureStreams capture;
        texture->displayViaTerminal(kWezTerm, c.scale, kNoInstances);
        EXPECT_EQ(capture.out(), "") << c.scale;
        EXPECT_EQ(capture.err(), "") << c.scale;

        ASSERT_EQ(runner.runs.size(), 1u) << c.scale;
        const RecordedRun& run = runner.runs[0];
        ASSERT_EQ(run.commandLine.size(), 7u);
        // The file's name is not known beforehand, so it is taken from the command itself. The
        // comparison then proves the other six words, and the checks after it prove the path.
        const std::string& path = run.commandLine[6];
        EXPECT_EQ(run.commandLine,
                  std::vector<std::string>({"wezterm", "imgcat", "--width", c.width, "--height", c.height, path}));
        const std::string name = FileNameOf(path);
        EXPECT_TRUE(name.starts_with("pellim_") && name.ends_with(".png")) << name;
        EXPECT_TRUE(path.starts_with(temporary.path())) << path;
        // The PNG holds the texture at its own size while the terminal reads it.
        ASSERT_TRUE(run.fileExisted);
        const ReadPng png = ReadPngBytes(AsBytes(run.fileBytes));
        ASSERT_EQ(png.error, "");
        EXPECT_EQ(png.width, 64u);
        EXPECT_EQ(png.height, 32u);
        ASSERT_EQ(png.frames.size(), 1u);
        EXPECT_EQ(png.frames[0], texture->getScaledRGBA(1));
        // ... and is gone afterwards.
        EXPECT_TRUE(temporary.names().empty()) << c.scale;
    }
}

// The viewer command has two words and no size, so the scale has no effect on it. The notice and
// the path go to standard output, and the error stream stays empty.
TEST(TextureDisplay, OtherTerminalsOpenTheFileInTheViewerAndLeaveIt)
{
    for (int32_t scale : {0, 1, 2}) {
        const DisplayTemporaryFolder temporary;
        RecordingRunner runner;
        const auto texture = Texture("TXMPbrick", 2, 2, kFourPixels);
        CaptureStreams capture;
        texture->displayViaTerminal(kNoInlineImages, scale, kNoInstances);
        ASSERT_EQ(runner.runs.size(), 1u);
        const RecordedRun& run = runner.runs[0];
        ASSERT_EQ(run.commandLine.size(), 2u);
        const std::string& path = run.commandLine[1];
        EXPECT_EQ(run.commandLine, ViewerCommand(path));
        EXPECT_EQ(capture.out(), "Terminal does not support inline image display; opening image in default viewer "
                                 "instead.\nTemporary image file: " + path + "\n");
        EXPECT_EQ(capture.err(), "");
        // The image is written at its own size whatever the scale, and stays for the viewer.
        const std::vector<std::string> left = temporary.names();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0], FileNameOf(path));
        EXPECT_TRUE(left[0].starts_with("pellim_") && left[0].ends_with(".png")) << left[0];
        EXPECT_EQ(AsBytes(temporary.read(left[0])), buildPNG({kFourPixelsRGBA}, 2, 2, 0, 1)) << scale;
    }
}

// The missing pixels are reported once, and neither a command nor a temporary file results.
TEST(TextureDisplay, ATextureWithoutPixelsStartsNothing)
{
    const DisplayTemporaryFolder temporary;
    RecordingRunner runner;
    const auto texture = Texture("TXMPlater", 2, 2, {});
    CaptureStreams capture;
    texture->displayViaTerminal(kWezTerm, 1, kNoInstances);
    EXPECT_EQ(capture.err(), "Error: No pixel data found for instance \"TXMPlater\".\n");
    EXPECT_TRUE(runner.runs.empty());
    EXPECT_TRUE(temporary.names().empty());
}
