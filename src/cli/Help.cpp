/*
 * Prints the help texts from the option tables, and the banner that opens a command. The general
 * help goes through the categories and, for each, through the whole option table; the help of one
 * option finds its row by name. Both leave the usage part to PrintUsage. The one-argument banner
 * reads the clock and passes the time to the other, which formats it.
 */
#include "cli/Help.h"

#include "cli/OptionTable.h"
#include "support/Format.h"
#include "support/Messages.h"
#include "support/Platform.h"

#include <iostream>

namespace {

// The usage part of an option's names line, "/" shown as a backslash, ending the line.
void PrintUsage(const Option& option, std::string_view failureSubject)
{
    const UsageText* usage = FindUsage(option);
    if (usage == nullptr) {
        std::cout << txt::format("(lookup of {} for quantity req {} and type req {} failed!)\n", failureSubject,
                                 option.quantityReq, option.typeReq);
        return;
    }
    // Type 0 belongs to options without a value; their "N/A" text is left out and just the line
    // ending is printed.
    if (usage->typeReq != 0) {
        std::string placeholder(usage->placeholder);
        for (char& c : placeholder)
            if (c == '/')
                c = '\\';
        std::cout << placeholder;
    }
    std::cout << "\n";
}

}  // namespace

void printHelp()
{
    std::cout << "Pellim is a tool for analyzing and manipulating data for the Oni game engine.\n"
              << "It examines, alters and repacks game resources in all known binary file formats.\n"
              << "Use '--help <option>' (without leading hyphens) for detailed help on any option.\n"
              << "You can also find the detailed documentation at " << documentationAddress << ".\n";
    for (const HelpCategory& category : helpCategories) {
        // The heading is printed with the first option found, so a category without options prints
        // nothing.
        bool first = true;
        for (const Option& option : optionTable) {
            if (option.category != category.id)
                continue;
            if (first)
                std::cout << "\n" << category.name << "\n" << category.description << "\n";
            else
                std::cout << "\n";
            first = false;
            std::cout << "   " << optionNames(option.optionCode) << " ";
            PrintUsage(option, "help");
            std::cout << "   " << option.shortHelp << "\n";
        }
    }
}

void printOptionHelp(std::string_view text)
{
    // "--list" and "list" both become "list". Text made of hyphens alone becomes empty and then
    // matches no option.
    const size_t start = text.find_first_not_of('-');
    text.remove_prefix(start == std::string_view::npos ? text.size() : start);

    const std::string longForm = "--" + std::string(text);
    // For "l" the two forms are "--l" and "-l", and the second finds "--list" by its short name.
    const std::string shortForm = "-" + std::string(text);
    const Option* found = nullptr;
    for (const Option& option : optionTable) {
        if (option.name == longForm || option.alias == shortForm) {
            found = &option;
            break;
        }
    }
    if (found == nullptr) {
        ReportAdvisory("Unknown option " + Quote(text) + "; use '--help' with no option value to list all options.");
        return;
    }
    std::cout << "Printing detailed help for " << found->name << ".\n";
    std::cout << optionNames(found->optionCode) << " ";
    PrintUsage(*found, "long help");
    std::cout << "   " << found->longHelp << "\n";
}

void printVersionLine()
{
    std::cout << "Pellim v" << programVersion << "\n";
}

bool printSessionBanner(const FrontEndState& state)
{
    // Tested before the clock is read, so a clock failure cannot spoil "--version".
    if (state.taskCode == OptionCode::Version)
        return true;
    return printSessionBanner(state, std::time(nullptr));
}

bool printSessionBanner(const FrontEndState& state, std::time_t now)
{
    if (state.taskCode == OptionCode::Version)
        return true;
    // std::time returns -1 when it has no time to give.
    if (now == static_cast<std::time_t>(-1)) {
        ReportError("Failed to obtain the current time.");
        return false;
    }
    std::tm local {};
    if (!ToLocalTime(now, local)) {
        ReportError("Failed to obtain the local time.");
        return false;
    }
    // Year-month-day and the 12-hour time with seconds, spelled out because not every C
    // runtime knows the short forms "%F %r".
    char formatted[26];
    // A result of 0 means the text did not fit. A four-digit year and a two-letter AM or PM make
    // 22 characters, 23 with the terminator.
    if (std::strftime(formatted, sizeof formatted, "%Y-%m-%d %I:%M:%S %p", &local) == 0) {
        ReportError("Failed to convert the time.");
        return false;
    }
    std::cout << "--Pellim v" << programVersion << "--\n"
              << "Session start: " << formatted << "\n";
    return true;
}
