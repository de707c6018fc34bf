// What a command hands to the tasks: the task number and the filter and list settings.
#pragma once

#include <cstdint>
#include <string>

// The number of a task, as the task dispatcher knows it.
enum class TaskId : std::int32_t {
    None = 0,
    Compliance = 1,
    Knowledge = 2,
    Flags = 3,
    TypeCodes = 4,
    Info = 5,
    List = 6,
    RawTables = 7,
    TemplateList = 8,
    ExportOnix = 9,
    ExportPng = 10,
    Display = 11,
};

// How the instance list treats instances that have a property (linkers, placeholders, ...).
enum class ShowMode : std::int32_t {
    Yes = 0,   // show every instance
    No = 1,    // hide the instances that have the property
    Only = 2,  // show only those that have it
};

// The filter options of one command. Texts are kept as given; the tasks interpret them.
struct FilterSettings {
    bool filterGiven = false;
    std::string name;
    bool partial = false;
    bool caseInsensitive = false;
    std::int32_t indexStart = 0;
    std::int32_t indexEnd = 0;
    // The range applies only when "--filter-index" was given, so that 0 to 0 can select index 0.
    bool indexGiven = false;
    std::string tag;
    std::string fieldValue;
    std::string sizeExpr;
};

// The list options of one command.
struct ListSettings {
    bool listFields = false;
    bool showFieldOffsets = false;
    std::string fieldName;
    bool valueWhole = false;
    ShowMode showLinkers = ShowMode::No;
    ShowMode showLinkees = ShowMode::No;
    ShowMode showPlaceholders = ShowMode::Yes;
    ShowMode showUnnamed = ShowMode::Yes;
    ShowMode showOrphans = ShowMode::Yes;
};
