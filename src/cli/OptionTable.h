// The option table: every command-line option with its value rules, companions, task and help
// texts, plus the help categories, the usage texts and the lookups the command line uses.
#pragma once

#include "tasks/TaskSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Option {
    std::string_view name;      // long form, "--list"
    std::string_view alias;     // short form, "-l"
    std::uint64_t optionCode;   // a power of two, unique per row
    TaskId taskId;              // the task number, for the task options that have one
    std::uint8_t taskNeeds;     // bit 0 sources, bit 1 destination, bit 2 task values
    std::uint8_t quantityReq;   // 0 none, 1 one optional, 2 exactly one, 3 one or more
    std::uint8_t typeReq;       // 0 none, 1 file, 2 folder, 3 file or folder, 4 option data
    std::uint8_t category;      // HelpCategory::id
    std::uint64_t companions;   // at least one of these must be given too (0: none needed)
    std::string_view longHelp;
    std::string_view shortHelp;
};

// Codes below SingleUseLimit may be given once; from TaskFloor up they are tasks, and above
// OpensSourcesFloor tasks that open their sources.
namespace OptionCode {
inline constexpr std::uint64_t Alias = 0x1;
inline constexpr std::uint64_t FilterName = 0x2;
inline constexpr std::uint64_t FilterIndex = 0x4;
inline constexpr std::uint64_t FilterTag = 0x8;
inline constexpr std::uint64_t FilterField = 0x10;
inline constexpr std::uint64_t FilterValue = 0x20;
inline constexpr std::uint64_t FilterSize = 0x40;
inline constexpr std::uint64_t Source = 0x80;
inline constexpr std::uint64_t Dest = 0x100;
inline constexpr std::uint64_t Output = 0x200;
inline constexpr std::uint64_t OverwritePolicy = 0x400;
inline constexpr std::uint64_t SanitizePolicy = 0x800;
inline constexpr std::uint64_t DisplayScale = 0x1000;
inline constexpr std::uint64_t SingleUseLimit = 0x2000;
inline constexpr std::uint64_t FilterNamePartial = 0x4000;
inline constexpr std::uint64_t FilterValueWhole = 0x8000;
inline constexpr std::uint64_t FilterCaseInsens = 0x10000;
inline constexpr std::uint64_t ListFields = 0x20000;
inline constexpr std::uint64_t ShowFieldOffsets = 0x40000;
inline constexpr std::uint64_t ShowLinkers = 0x80000;
inline constexpr std::uint64_t ShowLinkees = 0x100000;
inline constexpr std::uint64_t ShowPlaceholders = 0x200000;
inline constexpr std::uint64_t ShowUnnamed = 0x400000;
inline constexpr std::uint64_t ShowOrphans = 0x800000;
inline constexpr std::uint64_t TaskFloor = 0x1000000;
inline constexpr std::uint64_t Batch = 0x2000000;
inline constexpr std::uint64_t Help = 0x4000000;
inline constexpr std::uint64_t Version = 0x8000000;
inline constexpr std::uint64_t Compliance = 0x10000000;
inline constexpr std::uint64_t Knowledge = 0x20000000;
inline constexpr std::uint64_t Flags = 0x40000000;
inline constexpr std::uint64_t TypeCodes = 0x80000000;
inline constexpr std::uint64_t OpensSourcesFloor = 0x100000000;
inline constexpr std::uint64_t Info = 0x200000000;
inline constexpr std::uint64_t List = 0x400000000;
inline constexpr std::uint64_t ListTables = 0x800000000;
inline constexpr std::uint64_t ListTemplates = 0x1000000000;
inline constexpr std::uint64_t Export = 0x2000000000;
inline constexpr std::uint64_t Display = 0x4000000000;
}  // namespace OptionCode

struct HelpCategory {
    std::int32_t id;
    std::string_view name;
    std::string_view description;
};

struct UsageText {
    std::uint8_t quantityReq;
    std::uint8_t typeReq;
    std::string_view placeholder;
    std::string_view description;
};

// The order of the rows is behaviour: help order, the order of names in messages, and lookups
// stop at the first match.
extern const std::array<Option, 36> optionTable;
extern const std::array<HelpCategory, 5> helpCategories;
extern const std::array<UsageText, 10> usageTexts;
inline constexpr std::string_view programVersion = "1.3.27.0";

// The row with this code; null when no row has it.
const Option* FindOptionByCode(std::uint64_t code);
// The first row that the argument names (exact long or short name); null when none.
const Option* FindOptionNamedBy(std::string_view argument);
// The usage row for the option's quantity and type of value; null when none.
const UsageText* FindUsage(const Option& option);

// "--list/-l", or the lookup-failure text when no row has the code.
std::string optionNames(std::uint64_t code);
// The words for the option's value in the value errors.
std::string usageDescription(const Option& option);
// Whether the argument names the option with this code.
bool isOption(std::string_view argument, std::uint64_t code);
// Index of the first argument, from `from` on, that names the option; arguments.size() if none.
std::size_t findOption(const std::vector<std::string>& arguments, std::uint64_t code, std::size_t from = 0);
