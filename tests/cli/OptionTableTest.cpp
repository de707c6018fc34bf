/*
 * Checks the table of command-line options and the texts the tool prints about them and about
 * itself. The first tests walk the table row by row and try the lookups by code, name and
 * position; the Help tests then run the printing functions and compare what reached standard
 * output and standard error. The comparisons are mostly of whole strings, so a new option or a
 * changed wording has to be matched here. Each captured case builds its own CaptureStreams, so
 * that its text is not mixed with that of the case before.
 */
#include "cli/Help.h"
#include "cli/OptionTable.h"

#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <regex>
#include <set>

// Long names and aliases go into one set, so an alias may not repeat another alias or any long
// name either. Each row must own exactly one bit that no other row uses, because task codes and
// companion masks combine and look up options by bit.
TEST(OptionTable, RowsAreConsistent)
{
    std::set<std::string_view> names;
    std::uint64_t allCodes = 0;
    for (const Option& option : optionTable) {
        EXPECT_TRUE(names.insert(option.name).second) << option.name;
        EXPECT_TRUE(names.insert(option.alias).second) << option.alias;
        EXPECT_EQ(std::popcount(option.optionCode), 1) << option.name;
        // allCodes holds the bits of the rows already visited, so a shared bit is reported at the
        // second row that uses it.
        EXPECT_EQ(allCodes & option.optionCode, 0u) << option.name;
        allCodes |= option.optionCode;
        // Without a usage entry for its pair of quantity and type requirements, a row could only
        // show the "lookup of usage" failure text in the help.
        EXPECT_NE(FindUsage(option), nullptr) << option.name;
        // Companions name rows of the table.
        for (std::uint64_t bit = 1; bit != 0; bit <<= 1) {
            // The loop tries all 64 bits and ends when the shift pushes the last one out and
            // leaves zero. A companion bit without a row would be an option that no user could
            // supply.
            if ((option.companions & bit) != 0) {
                EXPECT_NE(FindOptionByCode(bit), nullptr) << option.name;
            }
        }
    }
    // These codes lie among the option codes but belong to no row, so the lookup has to answer
    // null for them.
    for (std::uint64_t unused : {OptionCode::SingleUseLimit, OptionCode::TaskFloor, OptionCode::OpensSourcesFloor})
        EXPECT_EQ(FindOptionByCode(unused), nullptr);
}

// Covers the lookups both when they succeed and when they fail. A failed text lookup gives a
// readable message in parentheses instead of an empty string, and a failed search in the arguments
// gives the argument count.
TEST(OptionTable, NamesAndLookups)
{
    EXPECT_EQ(optionNames(0x80), "--source/-s");
    EXPECT_EQ(optionNames(OptionCode::ListTemplates), "--list-templates/-tem");
    EXPECT_EQ(optionNames(0), "(lookup of option code 0 failed!)");
    EXPECT_EQ(usageDescription(*FindOptionByCode(OptionCode::Alias)), "a path to a file");
    EXPECT_EQ(usageDescription(*FindOptionByCode(OptionCode::Source)),
              "a path to at least one file or folder (or more, separated by spaces)");
    // A copy of a row is changed, so the shared table stays as it is for the other tests.
    Option odd = optionTable[0];
    odd.quantityReq = 0;
    odd.typeReq = 3;
    EXPECT_EQ(usageDescription(odd), "(lookup of usage for quantity req 0 and type req 3 failed!)");

    EXPECT_TRUE(isOption("-l", OptionCode::List));
    EXPECT_TRUE(isOption("--list", OptionCode::List));
    // Option names are matched with their case, so "--List" is not "--list".
    EXPECT_FALSE(isOption("--List", OptionCode::List));
    EXPECT_FALSE(isOption("--list", 0));

    const std::vector<std::string> args = {"x", "-l", "--list"};
    // The result is an index into the arguments and the optional third parameter is where the
    // search starts. From the default start "-l" at 1 is found; from 2 only "--list" at 2 is left.
    // An absent option gives the size, 3 here and 0 for an empty list, so callers must compare
    // with the size before they index.
    EXPECT_EQ(findOption(args, OptionCode::List), 1u);
    EXPECT_EQ(findOption(args, OptionCode::List, 2), 2u);
    EXPECT_EQ(findOption(args, OptionCode::Info), 3u);
    EXPECT_EQ(findOption({}, OptionCode::List), 0u);
}

TEST(Help, OptionHelp)
{
    struct Case { std::string_view text; std::string out; };
    // The option may be given by long name or alias, with or without hyphens: "list" and "l" give
    // the same text, and "--di" leads to --display. The heading uses the long name in each case.
    // An option without a value still has a space after its names, as in "--list/-l ".
    const Case cases[] = {
        {"source",
         "Printing detailed help for --source.\n"
         R"(--source/-s [path\to\file_or_folder1] [path\to\file_or_folder2] (...))"
         "\n   Specifies the game data file(s) or folder(s) of game data files to draw from.\n"},
        {"list", "Printing detailed help for --list.\n--list/-l \n   Lists the instances in a game data file.\n"},
        {"l", "Printing detailed help for --list.\n--list/-l \n   Lists the instances in a game data file.\n"},
        {"--di", "Printing detailed help for --display.\n--display/-di \n   Displays an instance on the command line "
                 "using a graphics protocol, if the user is in a graphics-capable terminal (currently supported: "
                 "kitty on macOS, WezTerm on Windows). Falls back to writing a temporary file and opening it with the "
                 "default image viewer if the terminal does not support a graphics protocol. Supported types: TXMP "
                 "and TXAN (textures/animations), TSFT and TSFF (font/font family). Must be used with the "
                 "--filter-name option to limit the instances to be displayed. Note that displaying a TXAN will omit "
                 "the first frame of the animation because this is found in the initial TXMP; you should display the "
                 "texture using the name of the animated TXMP to see the full animation.\n"},
        {"help", "Printing detailed help for --help.\n--help/-h [option name]\n   Prints this help message. Use "
                 "'--help <option name without leading hyphens>' for detailed help on a specific option.\n"},
        {"alias",
         "Printing detailed help for --alias.\n--alias/-a [path\\to\\file]\n   For supplying a text file with "
         "shorthand names for file paths that can be used in a command or commands. Path aliases allow you to "
         "reference files by shorthand names prefixed by a '@' when specifying a source or destination for an "
         "operation, e.g. \"--source @airport\". Here are some sample lines in a path alias file:\n"
         R"(      winr C:\path\to\Installations\Windows retail\GameDataFolder)" "\n"
         R"(      airport C:\path\to\Installations\Mac retail\GameDataFolder\level4_Final.dat)" "\n"
         "   If an alias points to a GameDataFolder directory, as with \"winr\" above, you can append a level number "
         "to the alias when you call Pellim, e.g. \"--source @winr8\", to have it resolve to the level data file "
         "for that level. Folder expansion works for the PS2's GDF as well, i.e. \"/1\" in the disc directory. Make "
         "sure not to end an alias name in the file with a number, e.g. \"airport2\", or Pellim will assume it's a "
         "reference to level 2 within a GameDataFolder pointed to by an alias called \"airport\".\n"},
        {"filter-size",
         "Printing detailed help for --filter-size.\n--filter-size/-fs [data for this option]\n   Limits the instance "
         "list to instances whose total size (including aux data) matches the given expression. Use a comparison "
         "operator (e.g. \">100\", \"<=512\"), a range (e.g. \"100-200\", inclusive), or an exact value (e.g. \"256\" "
         "or \"=256\"). All values are in bytes. Remember to use quotes around option values that use '<' or '>' or "
         "your shell may intercept them.\n"},
    };
    for (const auto& c : cases) {
        CaptureStreams capture;
        printOptionHelp(c.text);
        EXPECT_EQ(capture.out(), c.out) << c.text;
        EXPECT_EQ(capture.err(), "") << c.text;
    }
}

TEST(Help, UnknownOptionGivesAnAdvisory)
{
    // "List" fails through its capital letter alone, and the empty text checks that no row matches
    // an empty name.
    for (std::string_view text : {"bogus", "--bogus", "List", ""}) {
        CaptureStreams capture;
        printOptionHelp(text);
        // The advisory shows the name without its leading hyphens: for "--bogus" the first other
        // character is at 2, which leaves "bogus". For an empty text the search gives npos, and
        // the minimum brings it down to the size 0, since substr throws for a start beyond the
        // end.
        std::string shown(text.substr(std::min(text.find_first_not_of('-'), text.size())));
        EXPECT_EQ(capture.out(), "");
        EXPECT_EQ(capture.err(), "Advisory: Unknown option \"" + shown +
                                     "\"; use '--help' with no option value to list all options.\n");
    }
}

// Compares the beginning, one category heading and the end of the output exactly, then counts the
// entries of each category. The count catches an option that is missing or listed under another
// heading without repeating the whole help text here.
TEST(Help, GeneralHelpListsEveryOptionUnderItsCategory)
{
    CaptureStreams capture;
    printHelp();
    const std::string out = capture.out();

    const std::string opening =
        "Pellim is a tool for analyzing and manipulating data for the Oni game engine.\n"
        "It examines, alters and repacks game resources in all known binary file formats.\n"
        "Use '--help <option>' (without leading hyphens) for detailed help on any option.\n"
        "You can also find the detailed documentation at " + std::string(documentationAddress) + ".\n"
        "\n[About]\nInformation about Pellim.\n"
        "   --compliance/-c \n   Prints information on which templates Pellim has been certified for.\n"
        "\n   --flags/-f \n   Lists the names of all flags defined across all certified templates.\n"
        "\n   --help/-h [option name]\n";
    EXPECT_EQ(out.substr(0, opening.size()), opening);
    EXPECT_NE(out.find("\n[Input/Output]\nHow to specify source data and destinations for tasks.\n"
                       "   --alias/-a [path\\to\\file]\n"),
              std::string::npos);
    EXPECT_TRUE(out.ends_with("\n   --show-orphans/-sor [data for this option]\n"
                              "   Controls whether orphan instances are shown in the instance list.\n"));

    // Entries per heading: six, four, seven, five and fourteen.
    const std::string headings[] = {"[About]", "[Input/Output]", "[Tasks]", "[Filters]", "[Modifiers]"};
    const int expected[] = {6, 4, 7, 5, 14};
    for (size_t h = 0; h < 5; ++h) {
        const size_t start = out.find("\n" + headings[h] + "\n");
        ASSERT_NE(start, std::string::npos) << headings[h];
        // A section runs up to the next heading, and the last one to the end of the output. This
        // relies on the headings being printed in the order of the array.
        const size_t end = h + 1 < 5 ? out.find("\n" + headings[h + 1] + "\n") : out.size();
        const std::string section = out.substr(start, end - start);
        int entries = 0;
        // An entry begins with a line break, three spaces and two hyphens. Description lines have
        // the same indent but no hyphens there, so they are not counted.
        for (size_t at = section.find("\n   --"); at != std::string::npos; at = section.find("\n   --", at + 1))
            ++entries;
        EXPECT_EQ(entries, expected[h]) << headings[h];
    }
}

TEST(Help, VersionLineAndSessionBanner)
{
    {
        CaptureStreams capture;
        printVersionLine();
        EXPECT_EQ(capture.out(), "Pellim v1.3.27.0\n");
    }
    {
        CaptureStreams capture;
        FrontEndState state;
        state.taskCode = OptionCode::Version;
        // The version task prints its own line, so the banner stays silent and still reports
        // success.
        EXPECT_TRUE(printSessionBanner(state));
        EXPECT_EQ(capture.out(), "");
    }
    {
        CaptureStreams capture;
        FrontEndState state;
        EXPECT_TRUE(printSessionBanner(state));
        // The time is matched by pattern because it is the real clock's: a twelve-hour clock with
        // AM or PM, and seconds that may reach 60 for a leap second.
        EXPECT_TRUE(std::regex_match(capture.out(),
                                     std::regex("--Pellim v1\\.3\\.27\\.0--\nSession start: "
                                                "\\d{4}-\\d\\d-\\d\\d (0\\d|1[0-2]):[0-5]\\d:[0-6]\\d [AP]M\n")))
            << capture.out();
    }
    {
        CaptureStreams capture;
        FrontEndState state;
        // std::time returns -1 when it fails, so passing that value stands for a clock that cannot
        // be read.
        EXPECT_FALSE(printSessionBanner(state, static_cast<std::time_t>(-1)));
        EXPECT_EQ(capture.out(), "");
        EXPECT_EQ(capture.err(), "Error: Failed to obtain the current time.\n");
    }
    {
        // A time too far ahead for the calendar conversion, and a year too long for the banner.
        const std::string localTimeError = "Error: Failed to obtain the local time.\n";
        const std::string convertError = "Error: Failed to convert the time.\n";
        FrontEndState state;
        {
            CaptureStreams capture;
            EXPECT_FALSE(printSessionBanner(state, std::numeric_limits<std::time_t>::max()));
            EXPECT_EQ(capture.err(), localTimeError);
            EXPECT_EQ(capture.out(), "");
        }
        {
            CaptureStreams capture;
            // The factor is the mean Gregorian year in seconds, 365.2425 x 86400, so the time lies
            // about a billion years ahead and its year has ten digits. Some platforms already
            // refuse such a time in the calendar conversion, hence either message will do.
            EXPECT_FALSE(printSessionBanner(state, static_cast<std::time_t>(31556952) * 1000000000));
            EXPECT_TRUE(capture.err() == convertError || capture.err() == localTimeError) << capture.err();
            EXPECT_EQ(capture.out(), "");
        }
    }
}
