// Shows images from the tool: inline in a WezTerm terminal through its "imgcat" command, or
// through a temporary file opened in the default viewer (a still image) or, inside a small
// HTML page, in the default web browser (an animation).
#pragma once

#include "images/TerminalKind.h"
#include "support/Numbers.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Shows one still RGBA image of width x height pixels. WezTerm is asked for the image enlarged
// max(scale, 1) times; the viewer gets the image at its own size. Reports its own failures.
void displayImage(ByteArray pixels, uint32_t width, uint32_t height, int32_t kind, int32_t scale,
                  const std::string& instanceName);

// Shows the frames (each width x height RGBA pixels, already enlarged), delayMs apart, inline
// in WezTerm; the temporary file is removed afterwards. True when shown.
bool displayAnimationViaWezTerm(const std::vector<ByteArray>& frames, uint32_t width, uint32_t height,
                                int32_t delayMs, const std::string& name);

// Writes the frames as an animated PNG and an HTML page showing it, both left in the temporary
// folder, and opens the page in the default browser. True when shown.
bool displayAnimationInBrowser(const std::vector<ByteArray>& frames, uint32_t width, uint32_t height,
                               int32_t delayMs, const std::string& name);

// What runs the viewers' command lines (the program first); RunProgramAndWait unless a test
// has put a stand-in in its place. Returns the runner it replaces.
using ProgramRunner = std::function<void(const std::vector<std::string>& commandLine)>;
ProgramRunner ReplaceProgramRunner(ProgramRunner runner);

// The command lines the display runs: WezTerm's inline image of the given size in pixels, and
// the default viewer or browser opening the path.
std::vector<std::string> InlineImageCommand(uint64_t width, uint64_t height, const std::string& path);
std::vector<std::string> ViewerCommand(const std::string& path);

// The page that shows the animated PNG beside it: its image source is the PNG's bare file name.
std::string AnimationPage(const std::string& pngPath);
