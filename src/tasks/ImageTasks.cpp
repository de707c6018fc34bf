#include "tasks/ImageTasks.h"

#include "images/ImageSource.h"
#include "model/GameData.h"
#include "model/Template.h"
#include "support/Messages.h"
#include "tasks/InstanceFilter.h"

#include <iostream>
#include <string_view>

namespace {

constexpr std::string_view kSupportedTypes =
    " Supported types are TXMP and TXAN (texture/animated texture) and TSFT and TSFF (font/font family).";

// Calls visit(instance, image) for every instance of the file that passes the filter; image is
// null for an instance that is no image source.
template <typename Visit>
void ForEachFilteredInstance(const GameData& data, const FilterSettings& filter, Visit visit)
{
    for (const auto& owned : data.instances())
        if (owned && instanceMatchesFilter(owned->instanceName, owned->index.value(), owned->tagPath, filter))
            visit(*owned, AsImageSource(*owned));
}

// An instance of an image tag that no image class read (it is held as raw bytes) is passed
// over silently; other tags are no images at all.
void ReportNotAnImage(const Template& instance, std::string_view what)
{
    if (!IsImageTag(instance.tagPath))
        ReportAdvisory("Instance " + Quote(instance.instanceName) + " is not " + std::string(what) + "." +
                       std::string(kSupportedTypes));
}

} // namespace

int exportGraphics(const GameData& data, const std::string& destination, const std::string& outputName,
                   const FilterSettings& filter)
{
    std::cout << "Exporting graphics from " << data.fileName() << ".\n";
    const auto& instances = data.instances();
    int exported = 0;
    ForEachFilteredInstance(data, filter, [&](const Template& instance, const ImageSource* image) {
        if (!image)
            ReportNotAnImage(instance, "an exportable graphics type");
        else if (image->exportToPNG(destination, outputName.empty() ? image->defaultExportName() : outputName,
                                    instances))
            ++exported;
    });
    return exported;
}

int displayInstances(const GameData& data, TerminalKind terminalKind, int32_t displayScale,
                     const FilterSettings& filter)
{
    std::cout << "Displaying instance(s) from " << data.fileName() << ".\n";
    const auto& instances = data.instances();
    int found = 0;
    ForEachFilteredInstance(data, filter, [&](const Template& instance, const ImageSource* image) {
        ++found;
        if (!image)
            ReportNotAnImage(instance, "a displayable type");
        else
            image->displayViaTerminal(terminalKind, displayScale, instances);
    });
    return found;
}
