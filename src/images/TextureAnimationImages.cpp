// The display and the PNG export of a texture animation instance: the textures its links name,
// without the texture whose animation it is.
#include "images/TemplateTXAN.h"

#include "images/AnimatedImages.h"
#include "images/TemplateTXMP.h"
#include "support/Messages.h"

#include <iostream>

namespace {

// An empty list makes FindTextureAnimation return nothing at its first check, which sends a
// texture's display or export straight to its still image.
const std::vector<std::unique_ptr<Template>> kNoInstances;

void ReportNoFrames(const std::string& name)
{
    ReportError("No valid texture frames found for TXAN instance " + Quote(name) + ".");
}

} // namespace

std::string TemplateTXAN::defaultExportName() const
{
    return instanceName;
}

void TemplateTXAN::displayViaTerminal(int32_t kind, int32_t scale,
                                      const std::vector<std::unique_ptr<Template>>& instances) const
{
    const FrameList frames = walkTextureLinks(instances, "displayViaTerminal()");
    if (frames.empty()) {
        ReportNoFrames(instanceName);
        return;
    }
    // The list is not empty here, so front() is valid. Its size is passed on as the size of the
    // whole animation.
    const TemplateTXMP& first = *frames.front();
    // A single frame skips the animated path altogether. With two or more, a false result falls
    // through to the still display of the first frame below.
    if (frames.size() >= 2 && displayAnimatedFrames(frames, first.width.value(), first.height.value(),
                                                    getFrameDelayMs(), kind, scale, instanceName))
        return;
    // Without the instances the texture's own animation is not looked for.
    first.displayViaTerminal(kind, scale, kNoInstances);
}

bool TemplateTXAN::exportToPNG(const std::string& destination, const std::string& outputName,
                               const std::vector<std::unique_ptr<Template>>& instances) const
{
    const std::string& name = outputName.empty() ? instanceName : outputName;
    const FrameList frames = walkTextureLinks(instances, "exportToPNG()");
    if (frames.empty()) {
        ReportNoFrames(instanceName);
        return false;
    }
    // Printed once there are frames to export, so an instance without frames gives just the error.
    std::cout << "Note: exporting TXAN " << Quote(instanceName)
              << " directly will omit the first animation frame. Export the linked TXMP instance instead to get the "
                 "complete animation.\n";
    const TemplateTXMP& first = *frames.front();
    // Unlike the display, the export returns the animated result as it is: a failure does not fall
    // back to a still image. The line below is reached with exactly one frame.
    if (frames.size() >= 2)
        return exportAnimatedFrames(frames, first.width.value(), first.height.value(), getFrameDelayMs(),
                                    destination, name, instanceName);
    return first.exportToPNG(destination, name, kNoInstances);
}
