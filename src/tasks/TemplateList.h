// The template list of "--list-templates": the tags and template checksums found across every
// file of a command, with a note where the files disagree.
#pragma once

#include "tasks/TaskSettings.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

class GameData;

// Tag text to the template checksums seen for it across the files of one command.
using TemplateTagMap = std::map<std::string, std::set<uint64_t>>;

// Adds the checksums of a file that read its template descriptors, only those of the filter's
// tag when it names one.
void collectTemplates(const GameData& data, const FilterSettings& filter, TemplateTagMap& tags);

// The list over the files read; false, after a message, when no file was read or no tag found.
bool printTemplateList(const TemplateTagMap& tags, int filesRead);
