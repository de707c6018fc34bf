/*
 * Holds the options, the help categories and the usage texts as constant data, with the linear
 * lookups that read them. The three arrays are joined by numbers: an option's category selects its
 * help heading, and its quantity and type requirements together select its usage row. The parsers
 * refer to an option by its 64-bit code, and the lookups turn that code into the long and short
 * spelling to compare or print. A failed lookup shows as a null pointer, false, the argument count
 * or a message text, depending on the function.
 */
#include "cli/OptionTable.h"

#include "support/Format.h"

// Help texts with backslashes are raw strings, so the paths in them read as they print.
const std::array<Option, 36> optionTable = {{
    {"--alias", "-a", 0x1, TaskId(0), 1, 2, 1, 1, 0,
     "For supplying a text file with shorthand names for file paths that can be used in a command or commands. Path aliases allow you to reference files by shorthand names prefixed by a '@' when specifying a source or destination for an operation, e.g. \"--source @airport\". Here are some sample lines in a path alias file:"
         "\n"
         R"(      winr C:\path\to\Installations\Windows retail\GameDataFolder)"
         "\n"
         R"(      airport C:\path\to\Installations\Mac retail\GameDataFolder\level4_Final.dat)"
         "\n"
         "   If an alias points to a GameDataFolder directory, as with \"winr\" above, you can append a level number to the alias when you call Pellim, e.g. \"--source @winr8\", to have it resolve to the level data file for that level. Folder expansion works for the PS2's GDF as well, i.e. \"/1\" in the disc directory. Make sure not to end an alias name in the file with a number, e.g. \"airport2\", or Pellim will assume it's a reference to level 2 within a GameDataFolder pointed to by an alias called \"airport\".",
     "For supplying a text file with shorthand names for file paths."},
    {"--batch", "-b", 0x2000000, TaskId(0), 0, 2, 1, 2, 0,
     "Runs a series of commands listed in a text file. Each command must be separated by a newline. If specifying an alias file to use with your commands, you must do it on the command line alongside the --batch option. You must specify a destination as part of each command if the command produces file output.",
     "Runs a series of commands listed in a text file."},
    {"--compliance", "-c", 0x10000000, TaskId(1), 0, 0, 0, 0, 0,
     "Prints information on which templates Pellim has been certified as understanding on a field by field level. Templates in this list can have their field values displayed, filtered by, etc. and can be exported smartly.",
     "Prints information on which templates Pellim has been certified for."},
    {"--dest", "-d", 0x100, TaskId(0), 0, 2, 3, 1, 0,
     "Specifies the location to which files should be outputted, or the game data file or folder of game data files to create.",
     "Specifies the location to which files should be outputted."},
    {"--display-scale", "-ds", 0x1000, TaskId(0), 0, 2, 4, 4, 0x4000000000,
     "Sets the scale factor for image display with --display (default: 2x on Retina displays, 1x otherwise). Only takes integer values.",
     "Sets the scale factor to use with --display."},
    {"--display", "-di", 0x4000000000, TaskId(11), 1, 0, 0, 2, 0,
     "Displays an instance on the command line using a graphics protocol, if the user is in a graphics-capable terminal (currently supported: kitty on macOS, WezTerm on Windows). Falls back to writing a temporary file and opening it with the default image viewer if the terminal does not support a graphics protocol. Supported types: TXMP and TXAN (textures/animations), TSFT and TSFF (font/font family). Must be used with the --filter-name option to limit the instances to be displayed. Note that displaying a TXAN will omit the first frame of the animation because this is found in the initial TXMP; you should display the texture using the name of the animated TXMP to see the full animation.",
     "Displays an instance visually if possible."},
    {"--export", "-e", 0x2000000000, TaskId(0), 7, 2, 4, 2, 0,
     "Exports the desired instances from a game data file. Requires an option value with the intended format: \"onix\" exports OniSplit-compatible .onix files; \"png\" exports PNG/APNG images (assuming template support). Must be used with a filter option to specify which instances to export.",
     "Exports instances from a game data file as .onix files or PNG."},
    {"--filter-case-insens", "-fci", 0x10000, TaskId(0), 0, 0, 0, 4, 0x2,
     "Tells the name filter to be case-insensitive.",
     "Tells the name filter to be case-insensitive."},
    {"--filter-field", "-ff", 0x10, TaskId(0), 0, 2, 4, 4, 0x20000,
     "Adds onto the --list-fields modifier to the --list command, telling it to only show the field whose name matches the value you supply to this option. Note that --list-fields requires a filter option to limit the templates shown, regardless of whether you use this filter modifier.",
     "Limits --list-fields output to only the named field."},
    {"--filter-index", "-fi", 0x4, TaskId(0), 1, 2, 4, 3, 0x4000000000 | 0x2000000000 | 0x400000000,
     "Limits the results of a task to instances which match this index number or range of numbers. Specify a range with the '-' character.",
     "Limits the results of a task to instances matching an index number or range."},
    {"--filter-name", "-fn", 0x2, TaskId(0), 1, 2, 4, 3, 0x4000000000 | 0x2000000000 | 0x400000000,
     "Limits the results of a task to instances which fully match this name. Searching for \"TRAMKON\" will not return any results because there are no resources by that name. You must add the wildcard operator, '-': \"TRAMKON-\"; this will show all resources beginning with TRAMKON. You could also search for \"-KON-\" to see all resources with that string somewhere in their name. See the filter arguments under Modifiers for additional options.",
     "Limits the results of a task to instances fully matching this name."},
    {"--filter-name-partial", "-fnp", 0x4000, TaskId(0), 0, 0, 0, 4, 0x2,
     "Tells the name filter to validate on a partial match. This means you do not need to use the wildcard operator with the name filter in order to find resources that contain a partial string.",
     "Tells the name filter to validate on a partial match without the wildcard."},
    {"--filter-size", "-fs", 0x40, TaskId(0), 0, 2, 4, 3, 0x400000000,
     "Limits the instance list to instances whose total size (including aux data) matches the given expression. Use a comparison operator (e.g. \">100\", \"<=512\"), a range (e.g. \"100-200\", inclusive), or an exact value (e.g. \"256\" or \"=256\"). All values are in bytes. Remember to use quotes around option values that use '<' or '>' or your shell may intercept them.",
     "Limits the instance list to instances of a certain size."},
    {"--filter-tag", "-ft", 0x8, TaskId(0), 1, 2, 4, 3, 0x4000000000 | 0x2000000000 | 0x20000000 | 0x400000000 | 0x800000000 | 0x1000000000,
     "Limits the results of a task to instances with the supplied tag. For BINA and OBJC subtypes, you can search with either the qualified or unqualified name, e.g. \"TRIG\" would show both TRIG and BINA/OBJC/TRIG, but \"BINA/OBJC/TRIG\" will only show the latter.",
     "Limits the results of a task to instances with the supplied tag."},
    {"--filter-value", "-fv", 0x20, TaskId(0), 0, 2, 4, 3, 0x10,
     "Filters the instance list to only show instances where the field specified by --filter-field contains the given value. Your input must align with the kind of data the field holds: for numeric fields, use a comparison operator (e.g. \">0\", \"<=10\"), a range (e.g. \"10-20\" or \"-5.0-5.0\", inclusive), or an exact value (floats are compared with tolerance); you can also use a \"!=\" prefix to negate the match, e.g. \"!=60\" to find fields whose value is not 60, or \"!=60-90\" to find fields outside that range. For boolean fields, use \"true\"/\"false\" or \"yes\"/\"no\". For flag set fields, use \"has:FlagName\" to match when the named flag is set, \"has no:FlagName\" to match when it is not set, or \"has none\" to match when no flags are set; multiple flag conditions can be combined in one filter (e.g. \"has:FlagA has no:FlagB\") and all must be satisfied. For type code fields, use \"type:TypeName\" to match by type name, \"type not:TypeName\" to match any type other than the given name, or a numeric value to match by raw code. For textual fields, the match is exact and case-sensitive. Filtering using a syntax incompatible with the field's type will produce no results for that field.",
     "Filters the instance list to instances with a certain field value."},
    {"--filter-value-whole", "-fvw", 0x8000, TaskId(0), 0, 0, 0, 4, 0x20,
     "Modifies --filter-value to show all fields of each matching instance rather than only the field that matched.",
     "Modifies --filter-value to show all fields of each matching instance."},
    {"--flags", "-f", 0x40000000, TaskId(3), 0, 0, 0, 0, 0,
     "Lists the names of all flags defined across all certified templates. Useful as a reference when using the --filter-value option on a flag set field.",
     "Lists the names of all flags defined across all certified templates."},
    {"--help", "-h", 0x4000000, TaskId(0), 0, 1, 4, 0, 0,
     "Prints this help message. Use '--help <option name without leading hyphens>' for detailed help on a specific option.",
     "Prints this help message. Use '--help <option name>' for detailed help."},
    {"--info", "-i", 0x200000000, TaskId(5), 1, 0, 0, 2, 0,
     "Gives basic information about a game data file.",
     "Gives basic information about a game data file."},
    {"--knowledge", "-k", 0x20000000, TaskId(2), 0, 0, 0, 0, 0,
     "Prints Pellim's knowledge of each certified template, showing the address of each field for all known game data formats, plus the template's total size. The --filter-tag option will work with this operation to only show the desired template.",
     "Prints Pellim's knowledge of each certified template's fields and sizes."},
    {"--list", "-l", 0x400000000, TaskId(6), 1, 0, 0, 2, 0,
     "Lists the instances in a game data file.",
     "Lists the instances in a game data file."},
    {"--list-fields", "-lf", 0x20000, TaskId(0), 0, 0, 0, 4, 0x400000000,
     "Tells the instance list command to show the names and values of each field in each instance. Outputs a large amount of text, so a filter must also be used with this option.",
     "Tells the instance list command to show an instance's field names and values."},
    {"--list-tables", "-tab", 0x800000000, TaskId(7), 1, 0, 0, 2, 0,
     "Prints the raw descriptor tables in a game data file: template descriptors, name descriptors and instance descriptors. Use the tag filter if you only want to see one template.",
     "Prints the raw descriptor tables in a game data file."},
    {"--list-templates", "-tem", 0x1000000000, TaskId(8), 1, 0, 0, 2, 0,
     "Scans the game data file(s) or folder(s) of data files and prints a sorted list of the template tags and their checksums across all files. If the checksum for a given template differs across the files specified, all checksums will be printed. Use the tag filter if you only want to see one template.",
     "Compiles a list of template tags and checksums in some data file(s)."},
    {"--output", "-o", 0x200, TaskId(0), 0, 2, 4, 1, 0x2000000000,
     "Overrides the default output file name for an exported file (which would be the name of the resource being exported). Do not include the file suffix when using this option, as the suffix will be determined by Pellim.",
     "Overrides the default output file name for an exported file."},
    {"--overwrite-policy", "-op", 0x400, TaskId(0), 0, 2, 4, 4, 0x2000000000,
     "Sets the name collision policy when performing an export operation. Use \"overwrite\" (or \"o\") to overwrite an existing file without asking, \"skip\" (or \"s\") to automatically pass over the file, or \"unique\" (or \"u\") to automatically generate a unique file name for the new export.",
     "Sets the name collision policy when performing an export operation."},
    {"--sanitize-policy", "-sp", 0x800, TaskId(0), 0, 2, 4, 4, 0x2000000000,
     "Sets the policy for how illegal characters in file names are encoded when exporting an instance. Use \"unicode\" (or \"u\") to replace illegal characters with their Unicode full-width equivalents (the default), or \"html\" (or \"h\") to replace them with HTML percent-encodings.",
     "Sets the policy for encoding illegal characters in file names when exporting."},
    {"--show-field-offsets", "-sfo", 0x40000, TaskId(0), 0, 0, 0, 4, 0x20000,
     "Tells the instance list command to show the byte offset of each field within its instance. Use this alongside the option to list fields, otherwise it will have no effect.",
     "Shows the byte offset of each field with the instance list command."},
    {"--show-linkees", "-sle", 0x100000, TaskId(0), 0, 2, 4, 4, 0x400000000,
     "Controls whether the instance list command shows the instances which are linked to by filter-matched instances. Use \"yes\" to show matching instances followed by their linkees or \"only\" to show only the linkees rather than the matching instances themselves. Pellim's default behavior is to not show linked-to instances, so using \"no\" with this option produces the same behavior as not using it at all. The search for linked-to instances is recursive: Pellim shows instances linked to by the matching instance's linkees, and so on. When this option is set to anything other than \"no\", --list will require at least one filter option to be supplied. Cannot be used together with --show-linkers.",
     "Shows instances linked to by filter-matched instances."},
    {"--show-linkers", "-slr", 0x80000, TaskId(0), 0, 2, 4, 4, 0x400000000,
     "Controls whether the instance list command shows the instances which link to filter-matched instances. Use \"yes\" to show matching instances followed by their linkers or \"only\" to show only the linkers rather than the matching instances themselves. Pellim's default behavior is to not show linking instances, so using \"no\" with this option produces the same behavior as not using it at all. The search for linking instances is recursive: Pellim shows instances that link to the matching instance's linkers, and so on. When this option is set to anything other than \"no\", --list will require at least one filter option to be supplied. Cannot be used together with --show-linkees.",
     "Shows instances that link to filter-matched instances."},
    {"--show-placeholders", "-spl", 0x200000, TaskId(0), 0, 2, 4, 4, 0x400000000,
     "Controls whether placeholder instances are shown in the instance list. Use \"no\" to hide them or \"only\" to show only the placeholders. Pellim's default behavior is to show placeholders, so using \"yes\" with this option produces the same behavior as not using it at all.",
     "Controls whether placeholder instances are shown in the instance list."},
    {"--show-unnamed", "-sun", 0x400000, TaskId(0), 0, 2, 4, 4, 0x400000000,
     "Controls whether unnamed instances are shown in the instance list. Use \"no\" to hide them or \"only\" to show only the unnamed instances. Pellim's default behavior is to show unnamed instances, so using \"yes\" with this option produces the same behavior as not using it at all.",
     "Controls whether unnamed instances are shown in the instance list."},
    {"--show-orphans", "-sor", 0x800000, TaskId(0), 0, 2, 4, 4, 0x400000000,
     "Controls whether orphan instances are shown in the instance list. An orphan is an unnamed instance that has no linkers (no other instance links to it). Use \"only\" to show only orphans or \"no\" to hide them. Pellim's default behavior is to show orphans, so using \"yes\" with this option produces the same behavior as not using it at all. Cannot be used together with --show-linkers or --show-linkees.",
     "Controls whether orphan instances are shown in the instance list."},
    {"--source", "-s", 0x80, TaskId(0), 0, 3, 3, 1, 0,
     "Specifies the game data file(s) or folder(s) of game data files to draw from.",
     "Specifies the game data file(s) or folder(s) to draw from."},
    {"--typecodes", "-t", 0x80000000, TaskId(4), 0, 0, 0, 0, 0,
     "Lists the names of all type codes defined across all certified templates. Useful as a reference when using the --filter-value option on a type code field.",
     "Lists the names of all type codes defined across all certified templates."},
    {"--version", "-v", 0x8000000, TaskId(0), 0, 0, 0, 0, 0,
     "Prints the program version.",
     "Prints the program version."},
}};

// The general help goes down this list and, for each id, through optionTable, so the order here
// sets the order of the headings, and the table's own order sets that of the options below a
// heading. The id is compared by value and is not an index. An option whose category has no row
// here would be left out of the general help, though its detailed help would still print. For
// example, "--alias" has category 1 and appears under "[Input/Output]", while "--batch" has 2 and
// appears under "[Tasks]".
const std::array<HelpCategory, 5> helpCategories = {{
    {0, "[About]", "Information about Pellim."},
    {1, "[Input/Output]", "How to specify source data and destinations for tasks."},
    {2, "[Tasks]", "Operations you can perform on Oni game data."},
    {3, "[Filters]", "How to limit the scope of a task."},
    {4, "[Modifiers]", "Additional settings for I/O, tasks, filters or other modifiers."},
}};

// The first two numbers of a row are its key, the quantity requirement and then the type
// requirement; the placeholder for the help and a description in words follow. "--source" has 3
// and 3 and so shows two numbered paths and "(...)", while "--help" has 1 and 4, the row for an
// optional value. Every pair used in optionTable has a row here. A new option with a new pair,
// such as 1 and 1, needs a row as well, or its help prints a failure text. Write paths with "/",
// which PrintUsage turns into backslashes.
const std::array<UsageText, 10> usageTexts = {{
    {0, 0, "N/A", "N/A"},
    {1, 4, "[option name]", "an option's name (optional)"},
    {2, 1, "[path/to/file]", "a path to a file"},
    {2, 2, "[path/to/folder]", "a path to a folder"},
    {2, 3, "[path/to/file_or_folder]", "a path to a file or folder"},
    {2, 4, "[data for this option]", "one value with option-specific data"},
    {3, 1, "[path/to/file1] [path/to/file2] (...)", "a path to at least one file (or more, separated by spaces)"},
    {3, 2, "[path/to/folder1] [path/to/folder2] (...)", "a path to at least one folder (or more, separated by spaces)"},
    {3, 3, "[path/to/file_or_folder1] [path/to/file_or_folder2] (...)",
     "a path to at least one file or folder (or more, separated by spaces)"},
    {3, 4, "[data 1 for this option] [data 2 for this option] (...)",
     "one or more arguments with option-specific data, separated by spaces"},
}};

// Finds the row whose code equals the given one exactly. Each row has a different single bit, from
// 0x1 up to 0x4000000000, so at most one row can match, and the highest codes need more than 32
// bits. 0x1000 gives the "--display-scale" row. Zero matches nothing, and neither does a
// combination such as the 0x4000000000 | 0x2000000000 | 0x400000000 in the "--filter-index" row;
// whoever holds such a mask has to look up its bits one by one. The pointer leads into the
// constant table, so the caller must not delete it.
const Option* FindOptionByCode(std::uint64_t code)
{
    // Visits all 36 rows. The size in the array's type has to grow with each added row: one row
    // too many does not compile, while a size set too large compiles and leaves value-initialized
    // rows at the end, which this loop and the help would visit too.
    for (const Option& option : optionTable)
        if (option.optionCode == code)
            return &option;
    // The callers below test for this null before they read a name: optionNames answers with a
    // message, isOption with false and findOption with the argument count.
    return nullptr;
}

// Compares the whole argument, with case, to the long and the short spelling of each row. A prefix
// test would pick wrong rows, because some spellings begin with others: "-f", "-fn" and "-fnp" are
// three options, as "--list" and "--list-fields" are two. Both "--list" and "-l" give the row with
// code 0x400000000, while "--List" and "list" give null. No two rows share a spelling, so the
// first hit is the only one. New rows have to keep it so, or the later of two equal spellings
// could not be found here.
const Option* FindOptionNamedBy(std::string_view argument)
{
    for (const Option& option : optionTable)
        if (argument == option.name || argument == option.alias)
            return &option;
    // Null means that the text is no option name. A leading hyphen alone does not make it one: the
    // name pattern "-KON-" ends up here as well.
    return nullptr;
}

// Both requirements are needed to find the row, since quantity 2 occurs with types 1 to 4. For
// "--batch", which has 2 and 1, the search passes the rows 0/0 and 1/4 and stops at
// "[path/to/file]".
const UsageText* FindUsage(const Option& option)
{
    for (const UsageText& usage : usageTexts)
        if (usage.quantityReq == option.quantityReq && usage.typeReq == option.typeReq)
            return &usage;
    // Both callers, PrintUsage in the help and usageDescription below, put the two numbers into a
    // failure text, so the output itself tells which row is lacking.
    return nullptr;
}

// Builds the text that names an option in the help, long form first: 0x2 gives
// "--filter-name/-fn". Since the names come from the row, the result follows when an option is
// renamed in the table. The help texts that mention other options do not, and have to be edited by
// hand. Every call makes a new string, which the caller may keep or extend.
std::string optionNames(std::uint64_t code)
{
    if (const Option* option = FindOptionByCode(code))
        return txt::format("{}/{}", option->name, option->alias);
    // An unknown code gives a bracketed text in place of the names, so callers can put the result
    // into a sentence without testing it first.
    return txt::format("(lookup of option code {} failed!)", static_cast<std::int32_t>(code));
}

// Describes in words the value that an option takes. "--source", with 3 and 3, gives "a path to at
// least one file or folder (or more, separated by spaces)". Apart from "N/A", the descriptions
// start in lower case and have no full stop, so that they fit inside a sentence; new rows should
// keep that form. An option without a value, such as "--list", gives "N/A".
std::string usageDescription(const Option& option)
{
    if (const UsageText* usage = FindUsage(option))
        return std::string(usage->description);
    // For a pair without a row, such as 1 and 2, the caller gets "(lookup of usage for quantity
    // req 1 and type req 2 failed!)". It is an ordinary string, and nothing but its wording marks
    // the failure.
    return txt::format("(lookup of usage for quantity req {} and type req {} failed!)", option.quantityReq,
                       option.typeReq);
}

// Tells whether the argument is one of the two spellings of this one option. With code 0x2,
// "--filter-name" and "-fn" give true, while "--filter-name-partial" gives false although it
// begins the same way. The function sees the text alone and not its place in the command, so a
// value spelled like an option also gives true; which arguments to test is up to the caller.
bool isOption(std::string_view argument, std::uint64_t code)
{
    const Option* option = FindOptionByCode(code);
    // The null test has to stay in front: && stops there for an unknown code, which then matches
    // no argument instead of being read through a null pointer.
    return option != nullptr && (argument == option->name || argument == option->alias);
}

// Returns the index of the first argument, from `from` on, that spells the option, or
// arguments.size() if there is none, so the result must be compared with the size before it is
// used as an index. It counts from the start of the vector, not from `from`: with {"--list",
// "-ds", "2"} and code 0x1000, starting at 0 gives 1, and starting at 2 gives 3, the size.
// Removing an argument makes earlier results out of date for whatever stood behind it.
std::size_t findOption(const std::vector<std::string>& arguments, std::uint64_t code, std::size_t from)
{
    // The row is looked up once, before the loop, so the scan compares two spellings per argument.
    // Calling isOption in the loop would search the table again for each of them.
    const Option* option = FindOptionByCode(code);
    // An unknown code gives the same answer as an absent option, and the caller cannot tell the
    // two apart. A code without a row in the table therefore shows up as an option that is not
    // recognized, with no message from here.
    if (option == nullptr)
        return arguments.size();
    // A start at or beyond the end is allowed: the loop does not run and the size is returned. A
    // caller looking for repeats can thus go on from the last hit plus 1 without testing it, even
    // when that hit was the final argument.
    for (std::size_t i = from; i < arguments.size(); ++i)
        if (arguments[i] == option->name || arguments[i] == option->alias)
            return i;
    return arguments.size();
}
