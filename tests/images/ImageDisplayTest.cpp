// Showing animations inline in WezTerm or in the default browser, the page around an animated
// PNG, and what is left behind when showing fails.
#include "images/ImageDisplay.h"
#include "images/PngWriter.h"

#include "images/DisplayTestSupport.h"
#include "images/PngReading.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Frames of one colour each, so that their order shows.
std::vector<ByteArray> Frames(size_t count, uint32_t width, uint32_t height)
{
    // The colour is told apart by red alone: frame 0 has red 0, frame 1 has 40 and frame 2 has 80,
    // while green, blue and alpha stay the same. A swapped or repeated frame therefore shows up in
    // a plain comparison of bytes.
    std::vector<ByteArray> frames;
    for (size_t i = 0; i < count; ++i) {
        ByteArray frame;
        for (uint32_t p = 0; p < width * height; ++p)
            frame.insert(frame.end(), {static_cast<uint8_t>(40 * i), 0x80, 0x10, 0xFF});
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace

TEST(ImageDisplay, AnAnimationInTheBrowserLeavesItsPngAndPage)
{
    const DisplayTemporaryFolder temporary;
    RecordingRunner runner;
    const std::vector<ByteArray> frames = Frames(3, 32, 32);
    CaptureStreams capture;
    EXPECT_TRUE(displayAnimationInBrowser(frames, 32, 32, 33, "TXMPfire"));

    const std::vector<std::string> left = temporary.names();
    ASSERT_EQ(left.size(), 2u);
    // The folder listing is expected to put the page first, so the five characters cut off are
    // ".html". The stem is taken from what was found because the rest of the name is not known
    // beforehand, and the comparison of both names below confirms the cut.
    const std::string stem = left[0].substr(0, left[0].size() - 5);
    EXPECT_TRUE(stem.starts_with("pellim_")) << stem;
    EXPECT_EQ(left, std::vector<std::string>({stem + ".html", stem + ".png"}));

    const ReadPng png = ReadPngBytes(AsBytes(temporary.read(stem + ".png")));
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.width, 32u);
    // This count comes from the animation control chunk, while the frames compared next are
    // gathered from the frame chunks themselves. Both have to be right for the file to play all
    // three.
    EXPECT_EQ(png.frameCount, 3u);
    EXPECT_EQ(png.frames, frames);
    for (const auto& delay : png.delays)
        EXPECT_EQ(delay, std::make_pair(uint16_t{33}, uint16_t{1000}));

    // The page names the PNG beside it by its bare file name.
    EXPECT_EQ(temporary.read(stem + ".html"),
              "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body style=\"margin:0;background:#000;"
              "display:flex;align-items:center;justify-content:center;min-height:100vh\"><img src=\"" +
                  stem + ".png\"></body></html>");
    EXPECT_EQ(capture.err(), "Advisory: Terminal does not support inline image display; opening animation in "
                             "default web browser instead.\n");
    ASSERT_EQ(runner.runs.size(), 1u);
    // The path is known only from the recorded run, so it is taken from there and put back into
    // the expected command. That comparison checks the words before the path; the path itself is
    // checked by its file name.
    const std::string& opened = runner.runs[0].commandLine.back();
    EXPECT_EQ(FileNameOf(opened), stem + ".html");
    EXPECT_EQ(runner.runs[0].commandLine, ViewerCommand(opened));
    // The PNG's full path is the page's with ".html" replaced, which holds because both files
    // share a folder and a stem.
    EXPECT_EQ(capture.out(), "Temporary PNG file: " + opened.substr(0, opened.size() - 5) + ".png\n"
                             "Temporary HTML file: " + opened + "\n");
}

TEST(ImageDisplay, AnAnimationInWezTermIsRemovedAfterTheCommand)
{
    const DisplayTemporaryFolder temporary;
    RecordingRunner runner;
    const std::vector<ByteArray> frames = Frames(2, 16, 8);
    CaptureStreams capture;
    EXPECT_TRUE(displayAnimationViaWezTerm(frames, 16, 8, 1000, "TXMPfire"));
    EXPECT_EQ(capture.out(), "");
    EXPECT_EQ(capture.err(), "");
    ASSERT_EQ(runner.runs.size(), 1u);
    // The run keeps the bytes that the file had when the command was started. They are the one way
    // to inspect this PNG, since the folder is expected to be empty by the end of the test.
    const RecordedRun& run = runner.runs[0];
    ASSERT_EQ(run.commandLine.size(), 7u);
    // The seventh word is the file's path and is compared with itself, so this fixes the six words
    // before it. The size assertion above keeps index 6 within range.
    EXPECT_EQ(run.commandLine, std::vector<std::string>({"wezterm", "imgcat", "--width", "16px", "--height", "8px",
                                                         run.commandLine[6]}));
    ASSERT_TRUE(run.fileExisted);
    const ReadPng png = ReadPngBytes(AsBytes(run.fileBytes));
    EXPECT_EQ(png.frames, frames);
    // A delay of 1000 is stored as 1000/1000 of a second, so each of the two frames stands for one
    // second.
    const std::vector<std::pair<uint16_t, uint16_t>> delays(2, {1000, 1000});
    EXPECT_EQ(png.delays, delays);
    EXPECT_TRUE(temporary.names().empty());
}

TEST(ImageDisplay, WhatCannotBeWrittenIsNeitherShownNorLeftBehind)
{
    // Frames that do not have the size they are given for build no PNG.
    const std::vector<ByteArray> frames = Frames(2, 4, 4);
    struct Case {
        const char* label;
        std::function<bool()> show;
        std::string err;
    };
    const Case cases[] = {
        {"still image",
         [&] {
             // The result of the still image's display is not used here; the lambda returns false
             // itself so that the loop can expect the same of all three cases.
             displayImage(frames[0], 5, 4, kNoInlineImages, 1, "TXMPodd");
             return false;
         },
         "Error: Failed to write PNG file for instance \"TXMPodd\".\n"},
        {"animation in WezTerm", [&] { return displayAnimationViaWezTerm(frames, 5, 4, 17, "TXMPodd"); },
         "Error: Failed to write animated PNG for animated texture \"TXMPodd\".\n"},
        {"animation in the browser", [&] { return displayAnimationInBrowser(frames, 5, 4, 17, "TXMPodd"); },
         "Error: Failed to write animated PNG for animated texture \"TXMPodd\".\n"},
    };
    for (const Case& c : cases) {
        // Folder, runner and capture are made anew for each case, so a file, a command or a
        // message left by one case cannot be counted against the next.
        const DisplayTemporaryFolder temporary;
        RecordingRunner runner;
        CaptureStreams capture;
        EXPECT_FALSE(c.show()) << c.label;
        EXPECT_EQ(capture.out(), "") << c.label;
        EXPECT_EQ(capture.err(), c.err) << c.label;
        EXPECT_TRUE(runner.runs.empty()) << c.label;
        EXPECT_TRUE(temporary.names().empty()) << c.label;
    }
}

#ifndef _WIN32
// The C runtime of Windows falls back on other folders; elsewhere a missing temporary folder
// leaves the display without a name.
TEST(ImageDisplay, WithoutATemporaryFolderNothingIsShown)
{
    const TempFolder folder;
    // The path lies inside a folder that exists but is itself never created, so no file can be
    // made under it.
    const EnvironmentVariable tmpdir("TMPDIR", folder.file("missing"));
    RecordingRunner runner;
    const std::vector<ByteArray> frames = Frames(2, 2, 2);
    CaptureStreams capture;
    displayImage(frames[0], 2, 2, kWezTerm, 1, "TXMPa");
    EXPECT_FALSE(displayAnimationViaWezTerm(frames, 2, 2, 17, "TXMPb"));
    EXPECT_FALSE(displayAnimationInBrowser(frames, 2, 2, 17, "TXMPc"));
    // The expected text has a line for TXMPa and one for TXMPc but none for TXMPb: the WezTerm
    // animation reports this failure through its return value alone.
    EXPECT_EQ(capture.err(), "Error: Failed to generate a temporary file path for instance \"TXMPa\".\n"
                             "Error: Failed to generate a temporary file path for animated texture \"TXMPc\".\n");
    EXPECT_TRUE(runner.runs.empty());
}
#endif
