// The two image tasks: the PNG export and the display of the textures, texture animations,
// fonts and font families that pass the instance filter.
#include "tasks/GameDataManager.h"

#include "images/TemplateTSFF.h"
#include "images/TemplateTSFT.h"
#include "images/TemplateTXAN.h"
#include "images/TemplateTXMP.h"
#include "model/GameData.h"
#include "support/Messages.h"
#include "tasks/InstanceFilter.h"

#include <iostream>

namespace {

constexpr std::string_view kSupportedTypes =
    " Supported types are TXMP and TXAN (texture/animated texture) and TSFT and TSFF (font/font family).";

// Calls visit(instance) for every instance of the file that passes the filter.
template <typename Visit>
void ForEachFilteredInstance(const GameData& data, const FilterSettings& filter, Visit visit)
{
    for (const auto& owned : data.instances())
        if (owned && instanceMatchesFilter(owned->instanceName, owned->index.value(), owned->tagPath, filter))
            visit(*owned);
}

} // namespace

int GameDataManager::exportGraphics(GameData& data, const std::string& destination, const std::string& outputName)
{
    if (data.loadStage() < GameData::kInstancesCreated)
        return 0;
    std::cout << "Exporting graphics from " << data.fileName() << ".\n";
    const auto& instances = data.instances();
    int exported = 0;
    ForEachFilteredInstance(data, activeFilter, [&](const Template& instance) {
        const std::string& tag = instance.tagPath;
        const std::string& name = outputName.empty() ? instance.instanceName : outputName;
        bool written = false;
        if (tag == "TXMP") {
            if (const auto* texture = dynamic_cast<const TemplateTXMP*>(&instance))
                written = texture->exportToPNG(destination, name, instances);
        } else if (tag == "TSFT") {
            if (const auto* font = dynamic_cast<const TemplateTSFT*>(&instance))
                written = font->exportToPNG(
                    destination, outputName.empty() ? "TSFT-" + font->getSizeStyleName() : outputName, instances);
        } else if (tag == "TSFF") {
            if (const auto* family = dynamic_cast<const TemplateTSFF*>(&instance))
                written = family->exportToPNG(destination, instances);
        } else if (tag == "TXAN") {
            if (const auto* animation = dynamic_cast<const TemplateTXAN*>(&instance))
                written = animation->exportToPNG(destination, name, instances);
        } else {
            ReportAdvisory("Instance " + Quote(instance.instanceName) + " is not an exportable graphics type." +
                           std::string(kSupportedTypes));
        }
        if (written)
            ++exported;
    });
    return exported;
}

int GameDataManager::displayInstances(GameData& data)
{
    if (data.loadStage() < GameData::kInstancesCreated)
        return 0;
    std::cout << "Displaying instance(s) from " << data.fileName() << ".\n";
    const auto& instances = data.instances();
    int found = 0;
    ForEachFilteredInstance(data, activeFilter, [&](const Template& instance) {
        ++found;
        const std::string& tag = instance.tagPath;
        if (tag == "TXMP") {
            if (const auto* texture = dynamic_cast<const TemplateTXMP*>(&instance))
                texture->displayViaTerminal(terminalKind, displayScale, instances);
        } else if (tag == "TSFT") {
            if (const auto* font = dynamic_cast<const TemplateTSFT*>(&instance))
                font->displayViaTerminal(terminalKind, displayScale, instances);
        } else if (tag == "TSFF") {
            if (const auto* family = dynamic_cast<const TemplateTSFF*>(&instance))
                family->displayViaTerminal(terminalKind, displayScale, instances);
        } else if (tag == "TXAN") {
            if (const auto* animation = dynamic_cast<const TemplateTXAN*>(&instance))
                animation->displayViaTerminal(terminalKind, displayScale, instances);
        } else {
            ReportAdvisory("Instance " + Quote(instance.instanceName) + " is not a displayable type." +
                           std::string(kSupportedTypes));
        }
    });
    return found;
}
