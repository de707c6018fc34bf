/*
 * Pixels are shown by writing them as a PNG file under a reserved temporary name and starting
 * another program on it: wezterm for inline images, otherwise the default viewer. An inline
 * image's file is removed once the program runner returns, while files given to the viewer stay
 * and their paths are printed. For the viewer an animation also gets an HTML page beside its PNG.
 * Programs are started through one replaceable runner, and a failed write removes the reserved
 * files before anything is started.
 */
#include "images/ImageDisplay.h"

#include "images/PngWriter.h"
#include "support/Format.h"
#include "support/Messages.h"
#include "support/PathText.h"
#include "support/Platform.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>

namespace {

constexpr std::string_view kTemporaryPrefix = "pellim_";
const std::string kPngSuffix = ".png";
const std::string kPageSuffix = ".html";

// The static is created on the first call, so it is ready whenever it is first needed. It is
// returned by reference because ReplaceProgramRunner exchanges it in place.
ProgramRunner& CurrentRunner()
{
    static ProgramRunner runner = [](const std::vector<std::string>& commandLine) { RunProgramAndWait(commandLine); };
    return runner;
}

// The program writes to the same console: what the tool has written so far comes first.
void Run(const std::vector<std::string>& commandLine)
{
    std::cout.flush();
    std::cerr.flush();
    CurrentRunner()(commandLine);
}

// A failed removal is not reported: the file is only left in the temporary folder.
void RemoveFile(const std::string& path)
{
    if (const auto native = TextToPath(path)) {
        // The overload with an error code does not throw when the file is missing or locked, so a
        // failed clean-up cannot break off the caller.
        std::error_code ec;
        std::filesystem::remove(*native, ec);
    }
}

// The part after the last separator of the platform's paths; the whole path when it has none.
std::string BareFileName(const std::string& path)
{
#ifdef _WIN32
    const size_t separator = path.find_last_of('\\');
#else
    const size_t separator = path.find_last_of('/');
#endif
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The side is widened before multiplying: 3000000000 at scale 2 gives 6000000000, where 32 bits
// would wrap to 1705032704. A scale below 1 counts as 1.
uint64_t Enlarged(uint32_t side, int32_t scale)
{
    return uint64_t{side} * static_cast<uint64_t>(std::max(scale, 1));
}

} // namespace

// Returns the runner that was in use, so a caller can put it back later by passing it in again.
ProgramRunner ReplaceProgramRunner(ProgramRunner runner)
{
    ProgramRunner previous = std::move(CurrentRunner());
    CurrentRunner() = std::move(runner);
    return previous;
}

// Each argument is an element of its own, so a path with spaces needs no quoting here. The "px"
// matters: wezterm takes a bare number as a count of character cells.
std::vector<std::string> InlineImageCommand(uint64_t width, uint64_t height, const std::string& path)
{
    return {"wezterm", "imgcat", "--width", txt::format("{}px", width), "--height", txt::format("{}px", height), path};
}

std::vector<std::string> ViewerCommand(const std::string& path)
{
    return {DefaultViewerProgram(), path};
}

// The page names the image without its folder, so the browser looks for it beside the page; both
// files must therefore lie in the same folder.
std::string AnimationPage(const std::string& pngPath)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body style=\"margin:0;background:#000;"
           "display:flex;align-items:center;justify-content:center;min-height:100vh\"><img src=\"" +
           BareFileName(pngPath) + "\"></body></html>";
}

void displayImage(ByteArray pixels, uint32_t width, uint32_t height, int32_t kind, int32_t scale,
                  const std::string& instanceName)
{
    const std::optional<std::string> base = ReserveTemporaryName(kTemporaryPrefix, {kPngSuffix});
    if (!base) {
        ReportError("Failed to generate a temporary file path for instance " + Quote(instanceName) + ".");
        return;
    }
    const std::string path = *base + kPngSuffix;
    std::vector<ByteArray> frames;
    frames.push_back(std::move(pixels));
    if (!writePNGFile(frames, width, height, 0, 1, path)) {
        RemoveFile(path);
        ReportError("Failed to write PNG file for instance " + Quote(instanceName) + ".");
        return;
    }
    if (kind == kWezTerm) {
        // The PNG holds the image at its own size and the terminal enlarges it: 64 x 64 at scale 4
        // is requested as 256px by 256px. Animation frames arrive already enlarged, so their sides
        // are passed unchanged.
        Run(InlineImageCommand(Enlarged(width, scale), Enlarged(height, scale), path));
        // This relies on the runner returning only when the program has finished; one that
        // returned earlier would have the file removed while it is still being read.
        RemoveFile(path);
        return;
    }
    std::cout << "Terminal does not support inline image display; opening image in default viewer instead.\n"
              << "Temporary image file: " << path << "\n";
    Run(ViewerCommand(path));
}

bool displayAnimationViaWezTerm(const std::vector<ByteArray>& frames, uint32_t width, uint32_t height,
                                int32_t delayMs, const std::string& name)
{
    const std::optional<std::string> base = ReserveTemporaryName(kTemporaryPrefix, {kPngSuffix});
    if (!base)
        return false;
    const std::string path = *base + kPngSuffix;
    if (!writePNGFile(frames, width, height, static_cast<uint32_t>(std::max(delayMs, 0)), 1000, path)) {
        RemoveFile(path);
        ReportError("Failed to write animated PNG for animated texture " + Quote(name) + ".");
        return false;
    }
    Run(InlineImageCommand(width, height, path));
    RemoveFile(path);
    return true;
}

bool displayAnimationInBrowser(const std::vector<ByteArray>& frames, uint32_t width, uint32_t height,
                               int32_t delayMs, const std::string& name)
{
    // Both suffixes are reserved in one call, so the image and its page share one base name.
    const std::optional<std::string> base = ReserveTemporaryName(kTemporaryPrefix, {kPngSuffix, kPageSuffix});
    if (!base) {
        ReportError("Failed to generate a temporary file path for animated texture " + Quote(name) + ".");
        return false;
    }
    const std::string pngPath = *base + kPngSuffix;
    const std::string pagePath = *base + kPageSuffix;
    // Nothing is shown after a failure, so neither reserved file is kept.
    if (!writePNGFile(frames, width, height, static_cast<uint32_t>(std::max(delayMs, 0)), 1000, pngPath)) {
        RemoveFile(pngPath);
        RemoveFile(pagePath);
        ReportError("Failed to write animated PNG for animated texture " + Quote(name) + ".");
        return false;
    }
    bool pageWritten = false;
    if (const auto native = TextToPath(pagePath)) {
        std::ofstream page(*native);
        page << AnimationPage(pngPath);
        // Closing writes out what is still buffered, so a full disk shows up in the test that
        // follows. A page that could not be opened fails that test too, and a path that cannot be
        // converted leaves pageWritten false.
        page.close();
        pageWritten = !page.fail();
    }
    if (!pageWritten) {
        RemoveFile(pngPath);
        RemoveFile(pagePath);
        ReportError("Failed to write HTML file " + Quote(pagePath) + " for animated texture " + Quote(name) + ".");
        return false;
    }
    ReportAdvisory("Terminal does not support inline image display; opening animation in default web browser "
                   "instead.");
    std::cout << "Temporary PNG file: " << pngPath << "\n"
              << "Temporary HTML file: " << pagePath << "\n";
    // Neither file is removed afterwards, because the browser loads the page first and then the
    // image it names, possibly after the runner has returned.
    Run(ViewerCommand(pagePath));
    return true;
}
