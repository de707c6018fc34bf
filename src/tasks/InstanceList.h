// The instance list of "--list": the instances of one loaded file that pass the filter and the
// list options, with their sizes, optionally their field values, and the instances linked to or
// from them.
#pragma once

#include "model/InstanceDescriptor.h"
#include "tasks/TaskSettings.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class GameData;
class Template;

// Lists the instances (index i of `instances` belongs to descriptor i) to standard output and
// returns the number of instance lines printed.
int ListInstanceRecords(const std::string& fileName, const std::vector<std::unique_ptr<Template>>& instances,
                        std::span<const InstanceDescriptor> descriptors, const FilterSettings& filter,
                        const ListSettings& list);

// The list of a file that created its instances.
int listInstances(const GameData& data, const FilterSettings& filter, const ListSettings& list);
