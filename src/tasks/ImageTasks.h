// The two image tasks: the PNG export and the display of the textures, texture animations,
// fonts and font families of one loaded file that pass the instance filter.
#pragma once

#include "images/TerminalKind.h"
#include "tasks/TaskSettings.h"

#include <cstdint>
#include <string>

class GameData;

// The number of instances whose PNG file was written. An output name, when given, names every
// file but those of a font family's fonts.
int exportGraphics(const GameData& data, const std::string& destination, const std::string& outputName,
                   const FilterSettings& filter);

// The number of instances that passed the filter, shown or not.
int displayInstances(const GameData& data, TerminalKind terminalKind, int32_t displayScale,
                     const FilterSettings& filter);
