/*
 * Runs option lists through the front end and compares the text printed, the success flag and the
 * resulting FrontEndState with fixed expectations. RunChain does the work for the two table tests
 * and the batch test: it prepares a state, runs the callbacks that ValidationSteps trims, and
 * returns the state together with the captured streams. The fixture supplies an alias file and a
 * disc folder on disk, because path tokens such as "@winr8" are resolved through them. The exit
 * code test goes through RunProgram instead, so there the final step runs as well.
 */
#include "cli/Arguments.h"
#include "cli/CommandChain.h"
#include "cli/Program.h"
#include "cli/OptionTable.h"
#include "cli/PathAliases.h"

#include "support/TempFolder.h"
#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

namespace {

using Args = std::vector<std::string>;

// Stands for the two start-banner lines, whose time differs from run to run.
const std::string banner = "<banner>\n";

// Picks the route in RunChain. CommandLine goes through collectArguments and may print the banner;
// BatchLine starts at the chain with the mode forced to Batch, and the batch rows expect no
// banner.
enum class Kind { CommandLine, BatchLine };

// Everything a test can observe about one run. The state is kept after the chain ends, so a check
// can read what the steps stored in it as well as what they printed.
struct Outcome {
    bool result = false;
    // Standard output with the two banner lines already replaced by the placeholder, so it can be
    // compared as a whole string.
    std::string out;
    std::string err;
    FrontEndState state;
};

// The chain without its last step, which runs the task.
CommandCallbacks ValidationSteps(FrontEndState& state)
{
    // runCommand receives the steps but no state, so the steps themselves have to reach this one.
    // It must therefore outlive them.
    CommandCallbacks steps = buildCommandCallbacks(state);
    // Relies on the task step being the last entry. If another step were added after it, this
    // would drop the wrong one and the tables below would start running real tasks on files like
    // "a.dat". The list must not be empty, as pop_back on an empty container is undefined.
    steps.pop_back();
    return steps;
}

// Runs a command line (without the program path) as the program does, up to the end of the
// validation chain; a batch line runs the chain alone, with the aliases already loaded.
Outcome RunChain(Kind kind, Args args, const std::string& aliasFile)
{
    // Swaps the placeholder for the real path, which differs per fixture. Only an argument equal
    // to the whole word is replaced. The change is made to this function's own copy, so failure
    // messages printed from the table still show "{aliases}".
    for (std::string& argument : args)
        if (argument == "{aliases}")
            argument = aliasFile;
    Outcome outcome;
    // The steps write straight into the object that is returned, so nothing has to be copied out
    // afterwards.
    FrontEndState& state = outcome.state;
    // Has to exist before the first front end call, since collecting can already print an error.
    // Messages from loading the aliases are captured too, on both routes.
    CaptureStreams capture;
    if (kind == Kind::CommandLine) {
        // collectArguments expects the program path first and leaves it out of the remaining
        // arguments. An empty table row thus becomes {"pellim"}, which yields the "No options
        // received" advisory.
        args.insert(args.begin(), "pellim");
        outcome.result = collectArguments(state, args);
        // When collecting fails the chain is not entered, which is why those rows expect an empty
        // standard output instead of the banner.
        if (outcome.result) {
            // Must come before the chain, which looks up path tokens in the loaded aliases. The
            // result of the run is still decided by the chain alone.
            loadPathAliases(state);
            outcome.result = runCommand(ValidationSteps(state)) == CommandOutcome::Done;
        }
    } else {
        // A separate state loads the aliases, because a batch line that contains "--alias" itself
        // is rejected. Just the alias table is carried over, so the loader's own arguments never
        // reach the chain.
        FrontEndState loader;
        loader.arguments = {"--alias", aliasFile};
        loadPathAliases(loader);
        state.pathAliases = loader.pathAliases;
        // Must be set before the chain runs: the mode decides whether "--alias" is refused and
        // whether a missing destination falls back to ".".
        state.runMode = RunMode::Batch;
        // These words skip collectArguments, so they carry no program path and their quotes are
        // still split. The row with "\"out" and "folder\"" passes only because the chain joins
        // them; two separate values for "--dest" would be an error.
        state.arguments = args;
        outcome.result = runCommand(ValidationSteps(state)) == CommandOutcome::Done;
    }
    // Static, so the pattern is compiled once for all rows. The version is matched literally: when
    // it changes, this pattern and the prefix in the ExitCodes test must change together, or the
    // raw banner stays in the text and the comparisons fail.
    static const std::regex bannerLines("--Pellim v1\\.3\\.27\\.0--\nSession start: \\d{4}-\\d\\d-\\d\\d "
                                        "\\d\\d:\\d\\d:\\d\\d [AP]M\n");
    // Each match is replaced, so a banner printed twice would show up as two placeholders and fail
    // the row.
    outcome.out = std::regex_replace(capture.out(), bannerLines, banner);
    outcome.err = capture.err();
    return outcome;
}

// GoogleTest builds a new fixture for each test, so each one gets its own folder and files, while
// the rows inside one test share them.
class CommandChain : public testing::Test {
protected:
    // Must stay the first member. Members are initialised in declaration order, and both strings
    // below write into this folder while they are being initialised.
    TempFolder folder;
    // A PlayStation 2 disc folder whose listing has no level files.
    const std::string disc = (folder.write("INDEX.DIR", "heading\n"), folder.path());
    // One alias per line: a name, a space, then the path. The three cover the token outcomes:
    // "winr" ends in GameDataFolder, so "@winr8" can expand to a level file; "plain" is a file, so
    // "@plain2" is refused; "disc" is a disc folder without levels, so "@disc4" finds nothing. The
    // Windows paths are never created here.
    const std::string aliases =
        folder.write("aliases.txt", "winr D:\\Oni\\GameDataFolder\\\nplain C:\\plain.dat\ndisc " + disc + "\n");
};

}  // namespace

// Compares the complete error text, the output and the result for each row, so an additional
// message fails as surely as a missing one. To add a rule, add a row that breaks just that rule,
// or choose a row with two faults on purpose to fix which rule speaks first.
TEST_F(CommandChain, MessagesOfEveryRule)
{
    // The tasks that accept "--filter-tag", in the order and punctuation of the message: commas,
    // then "or" before the last. "--filter-index" has a shorter list of three, so its row spells
    // the names out.
    const std::string six = R"("--display/-di", "--export/-e", "--knowledge/-k", "--list/-l", "--list-tables/-tab" or "--list-templates/-tem")";
    // Shared start of the message for anything that is not a plain positive number, including "+2"
    // and a value too large such as 99999999999. A well-formed 5 gets a different message, because
    // the upper limit is 4.
    const std::string positive = "Error: Display scale must be a positive integer, but the value ";
    // Expected when the value is absent, which includes a next word that starts with a hyphen,
    // such as "-x". A word that is present but wrong, such as "Skip", gets the "not a valid
    // overwrite policy" message instead; the match is case-sensitive.
    const std::string overwriteNeeds = "Error: The overwrite policy option requires a value of \"overwrite\" (\"o\" for "
                                       "short), \"skip\" (\"s\"), or \"unique\" (\"u\").\n";
    const std::string sanitizeNeeds = "Error: The sanitize policy option requires a value of \"unicode\" (\"u\" for "
                                      "short) or \"html\" (\"h\").\n";
    // The three bases are accepted as they stand on a command line, so the fault in a row comes
    // from what is appended. Display and export need the filter in them, since both refuse to run
    // without one.
    const Args display = {"--display", "--source", "a.dat", "--filter-name", "X"};
    const Args exportTxmp = {"--export", "onix", "--source", "a.dat", "--filter-tag", "TXMP"};
    const Args list = {"--list", "--source", "a.dat"};
    // Takes the base by value, so the shared constants stay unchanged. The extra words go at the
    // very end, so a row can finish on an option that lacks its value, or repeat one: exportTxmp
    // plus "--export png" gives export two values, "onix" and "png".
    const auto with = [](Args base, const Args& more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    const Kind line = Kind::CommandLine;

    // An empty expected output means the run stopped before the banner, was a plain "--version",
    // or was a batch line.
    struct Case { Kind kind; Args args; std::string out; std::string err; bool result; };
    // Some rows break several rules and so pin their order: "--list extra" also lacks a source,
    // yet only the stray value is reported. "--list --info --list" counts 2 tasks, not 3, and
    // names them in a fixed order instead of the typed one. In the list modes, "--show-orphans"
    // clashes with linkers or linkees when it is "no" or "only"; with "yes" the check moves on to
    // the missing filter.
    const Case cases[] = {
        // Collecting the arguments.
        {line, {}, "", "Advisory: No options received. Run Pellim with the \"--help/-h\" option.\n", false},
        {line, {"--version", "--list"}, "",
         "Advisory: When asking for the version, you should not pass Pellim any other arguments.\n", false},
        {line, {"--version"}, "", "", true},
        {line, {"--batch"}, "", "Error: Did not receive a path to the batch file you want to run.\n", false},
        {line, {"--batch", "-x"}, "", "Error: Did not receive a path to the batch file you want to run.\n", false},
        {line, {"--batch", "cmds.txt", "--list"}, "",
         "Error: When using batch mode, you should only pass Pellim the batch option, the path of the batch file you "
         "want to run, and optionally the \"--alias/-a\" option with a path alias file.\n", false},
        {line, {"--list", "--source", "\"my", "-x"}, "",
         "Error: Could not process arguments because this value did not end before another option was reached: "
         "\"-x\"\n", false},

        // Path tokens.
        {Kind::BatchLine, {"--alias", "p.txt", "--list"}, "",
         "Error: The \"--alias/-a\" option cannot be used inside a batch file. Supply it on the command line "
         "alongside \"--batch/-b\" instead.\n", false},
        {line, {"--list", "--source", "@winr"}, banner,
         "Error: You supplied a path token, \"@winr\", but did not supply a path alias file with the \"--alias/-a\" "
         "option.\n", false},
        {line, {"--alias", "{aliases}", "--list", "--source", "@nope"}, banner,
         "Error: You supplied a path token, \"@nope\", but it was not found in the supplied path alias file.\n", false},
        {line, {"--alias", "{aliases}", "--list", "--source", "@nope8"}, banner,
         "Error: You supplied a path token, \"@nope8\", but the alias \"nope\" derived from it was not found in the "
         "supplied path alias file.\n", false},
        {line, {"--alias", "{aliases}", "--list", "--source", "@plain2"}, banner,
         "Error: You supplied a path token, \"@plain2\", but the alias \"plain\" does not point to a GameDataFolder "
         "directory. Folder expansion by appending a level number to an alias name is only supported for aliases "
         "that point to a GameDataFolder.\n", false},
        {line, {"--alias", "{aliases}", "--list", "--source", "@disc4"}, banner,
         "Error: You supplied a path token, \"@disc4\", but level 4 could not be found in the PS2 directory pointed to "
         "by alias \"disc\".\n", false},
        {line, {"--alias", "{aliases}", "--list", "--source", "@winr8"}, banner, "", true},
        {line, {"--list", "--alias"}, banner,
         "Error: You didn't pass a value to the option \"--alias/-a\" but it requires a path to a file.\n", false},

        // Single-use options and companions.
        {line, with(list, {"--source", "b.dat"}), banner,
         "Error: The option \"--source/-s\" was passed more than once.\n", false},
        {line, with(list, {"-fn", "a", "--filter-name", "b"}), banner,
         "Error: The option \"--filter-name/-fn\" was passed more than once.\n", false},
        {line, {"--filter-tag", "TXMP"}, banner,
         "Error: The option \"--filter-tag/-ft\" can only be used together with " + six + ".\n", false},
        {line, {"--info", "--source", "a.dat", "--filter-index", "5"}, banner,
         "Error: The option \"--filter-index/-fi\" can only be used together with \"--display/-di\", "
         "\"--export/-e\" or \"--list/-l\".\n", false},
        {line, with(list, {"--filter-value", "5"}), banner,
         "Error: The option \"--filter-value/-fv\" can only be used together with \"--filter-field/-ff\".\n", false},

        // Filter index.
        {line, with(list, {"--filter-index", "-3"}), banner,
         "Error: The value \"-3\" passed to \"--filter-index/-fi\" is not valid. Negative numbers are not accepted; "
         "if supplying a range, make sure a start index precedes the hyphen.\n", false},
        {line, with(list, {"--filter-index", "12a"}), banner,
         "Error: The value \"12a\" passed to \"--filter-index/-fi\" is not a valid index. Please supply a "
         "non-negative integer or a range of integers separated by a hyphen, e.g. \"100-110\".\n", false},
        {line, with(list, {"--filter-index", "1234567890"}), banner,
         "Error: The value \"1234567890\" passed to \"--filter-index/-fi\" is not a valid index. Please supply a "
         "non-negative integer or a range of integers separated by a hyphen, e.g. \"100-110\".\n", false},
        {line, with(list, {"--filter-index", "1-2-3"}), banner,
         "Error: The value \"1-2-3\" passed to \"--filter-index/-fi\" is not a valid range. Please supply a range of "
         "non-negative integers separated by a hyphen, e.g. \"100-110\".\n", false},
        {line, with(list, {"--filter-index", "5-"}), banner,
         "Error: The value \"5-\" passed to \"--filter-index/-fi\" is not a valid range. Please supply a range of "
         "non-negative integers separated by a hyphen, e.g. \"100-110\".\n", false},
        {line, with(list, {"--filter-index", "7-3"}), banner,
         "Error: The range \"7-3\" passed to \"--filter-index/-fi\" is not valid because the end index is lower than "
         "the start index.\n", false},

        // List options.
        {line, with(list, {"--show-unnamed", "maybe"}), banner,
         "Error: The value \"maybe\" passed to \"--show-unnamed/-sun\" is not valid. Use \"yes\", \"no\", or "
         "\"only\".\n", false},
        {line, with(list, {"--show-unnamed", "Yes"}), banner,
         "Error: The value \"Yes\" passed to \"--show-unnamed/-sun\" is not valid. Use \"yes\", \"no\", or "
         "\"only\".\n", false},
        {line, with(list, {"--show-unnamed"}), banner,
         "Error: You didn't pass a value to the option \"--show-unnamed/-sun\" but it requires one value with "
         "option-specific data.\n", false},

        // Display scale.
        {line, with(display, {"--display-scale", "0"}), banner, positive + "\"0\" was received.\n", false},
        {line, with(display, {"--display-scale", "+2"}), banner, positive + "\"+2\" was received.\n", false},
        {line, with(display, {"--display-scale", "2x"}), banner, positive + "\"2x\" was received.\n", false},
        {line, with(display, {"--display-scale", "-3"}), banner, positive + "\"-3\" was received.\n", false},
        {line, with(display, {"--display-scale", "99999999999"}), banner,
         positive + "\"99999999999\" was received.\n", false},
        {line, with(display, {"--display-scale", "5"}), banner, "Error: Display scale exceeded safety value of 4.\n",
         false},

        // Policies.
        {line, with(exportTxmp, {"--overwrite-policy", "-x"}), banner, overwriteNeeds, false},
        {line, with(exportTxmp, {"--overwrite-policy"}), banner, overwriteNeeds, false},
        {line, with(exportTxmp, {"--overwrite-policy", "Skip"}), banner,
         "Error: The value \"Skip\" is not a valid overwrite policy. Use \"overwrite\" (\"o\" for short), \"skip\" "
         "(\"s\"), or \"unique\" (\"u\").\n", false},
        {line, with(exportTxmp, {"--sanitize-policy", "-h"}), banner, sanitizeNeeds, false},
        {line, with(exportTxmp, {"--sanitize-policy"}), banner, sanitizeNeeds, false},
        {line, with(exportTxmp, {"--sanitize-policy", "HTML"}), banner,
         "Error: The value \"HTML\" is not a valid sanitize policy. Use \"unicode\" (\"u\" for short) or \"html\" "
         "(\"h\").\n", false},

        // Task and values.
        {line, {"--list", "--info", "--list"}, banner,
         "Error: You requested 2 different tasks with the following arguments: --info/-i, --list/-l. Error: Only one "
         "task can be requested in a single invocation of Pellim unless you use the batch script task to pass a list "
         "of tasks in a text file.\n", false},
        {line, {"--list", "extra"}, banner,
         "Error: You passed a value to the option \"--list/-l\" but it takes no value.\n", false},
        {line, {"extra", "--list"}, banner, "Error: Unrecognized option \"extra\". Exiting.\n", false},
        {line, {"--List"}, banner, "Error: Unrecognized option \"--List\". Exiting.\n", false},
        {line, {"--list", "--source"}, banner,
         "Error: You didn't pass a value to the option \"--source/-s\" but it requires a path to at least one file or "
         "folder (or more, separated by spaces).\n", false},
        {line, with(list, {"--dest", "a", "b"}), banner,
         "Error: You passed multiple values to the option \"--dest/-d\" but it requires a path to a file or "
         "folder.\n", false},

        // Sources, destinations, task values and filters.
        {line, with(exportTxmp, {"--export", "png"}), banner,
         "Error: You passed 2 values to the \"--export/-e\" option, but it only takes 1 value.\n", false},
        {line, {"--compliance", "--source", "a.dat"}, banner,
         "Error: You supplied a source, but the \"--compliance/-c\" option does not use a source.\n", false},
        {line, {"--source", "a.dat"}, banner,
         "Error: You supplied a source, but the \"(lookup of option code 0 failed!)\" option does not use a "
         "source.\n", false},
        {line, {"--flags", "--dest", "out"}, banner,
         "Error: You supplied a destination, but the \"--flags/-f\" option does not use a destination.\n", false},
        {line, {"--list"}, banner,
         "Error: No source paths were passed in. You need to supply one or more paths to files/folders with "
         "\"--source/-s\" in order to use the \"--list/-l\" option.\n", false},
        {Kind::BatchLine, exportTxmp, "",
         "Error: No destination path was passed in. You need to supply a path to a file/folder with \"--dest/-d\" in "
         "order to use the \"--export/-e\" option.\n"
         "Error: Normally Pellim will use the working directory as your default destination path if you don't "
         "specify one, but you are running in Batch mode so the destination needs to be specified on each command "
         "line within your batch file.\n", false},
        {line, {"--export", "png", "--source", "a.dat"}, banner,
         "Error: When using \"--export/-e\", you must supply at least one option from the filter category to limit "
         "the output.\n", false},
        {line, {"--display", "--source", "a.dat", "--filter-name-partial", "--filter-name"}, banner,
         "Error: You didn't pass a value to the option \"--filter-name/-fn\" but it requires one value with "
         "option-specific data.\n", false},
        {line, {"--display", "--source", "a.dat", "--filter-field", "x", "--list-fields"}, banner,
         "Error: The option \"--list-fields/-lf\" can only be used together with \"--list/-l\".\n", false},
        {line, {"--display", "--source", "a.dat"}, banner,
         "Error: When using \"--display/-di\", you must supply at least one option from the filter category to limit "
         "the output.\n", false},

        // List modes.
        {line, with(list, {"--show-linkers", "yes", "--show-linkees", "only", "--filter-tag", "X"}), banner,
         "\"--show-linkers/-slr\" and \"--show-linkees/-sle\" cannot be used together.\n", false},
        {line, with(list, {"--show-linkers", "yes", "--filter-name", "X", "--show-orphans", "no"}), banner,
         "\"--show-orphans/-sor\" cannot be used together with \"--show-linkers/-slr\".\n", false},
        {line, with(list, {"--show-linkees", "only", "--show-orphans", "only"}), banner,
         "\"--show-orphans/-sor\" cannot be used together with \"--show-linkees/-sle\".\n", false},
        {line, with(list, {"--show-linkers", "yes"}), banner,
         "\"--show-linkers/-slr\" requires at least one filter option to be supplied.\n", false},
        {line, with(list, {"--show-linkees", "only", "--show-orphans", "yes"}), banner,
         "\"--show-linkees/-sle\" requires at least one filter option to be supplied.\n", false},

        // Commands that pass every check.
        {line, {"--show-linkers", "yes", "--filter-name", "X", "--list", "--source", "a.dat"}, banner, "", true},
        {line, with(list, {"--show-linkers", "no", "--show-orphans", "no"}), banner, "", true},
        {line, with(list, {"--filter-index", "0", "--show-linkees", "yes", "--show-orphans", "yes"}), banner, "", true},
        {line, {"--filter-name", "--list"}, banner, "", true},
        {line, {"--help", "source"}, banner, "", true},
        {line, {"--help"}, banner, "", true},
        {line, with(list, {"--filter-size", ">100"}), banner, "", true},
        {Kind::BatchLine, with(exportTxmp, {"--dest", "\"out", "folder\""}), "", "", true},
    };
    for (const auto& c : cases) {
        // A fresh state per row, so no setting leaks from one command into the next.
        const Outcome outcome = RunChain(c.kind, c.args, aliases);
        const std::string shown = testing::PrintToString(c.args);
        EXPECT_EQ(outcome.err, c.err) << shown;
        EXPECT_EQ(outcome.out, c.out) << shown;
        EXPECT_EQ(outcome.result, c.result) << shown;
    }
}

// Looks at what accepted commands leave in the state, since the text output says nothing about how
// the options were parsed. Each row pairs a command line with a function that checks the fields it
// is about.
TEST_F(CommandChain, SettingsOfAnAcceptedCommand)
{
    using Check = std::function<void(const FrontEndState&)>;
    struct Case { Args args; Check check; };
    const Case cases[] = {
        {{"--list", "--source", "a.dat", "b.dat", "--filter-index", "5"},
         [](const FrontEndState& s) {
             EXPECT_EQ(s.taskCode, OptionCode::List);
             EXPECT_EQ(s.sources, (Args {"a.dat", "b.dat"}));
             // No "--dest" was passed: outside batch mode the working directory is filled in.
             EXPECT_EQ(s.destination, ".");
             EXPECT_TRUE(s.filterSettings.filterGiven);
             EXPECT_TRUE(s.filterSettings.indexGiven);
             // A single index is stored as a range of one, so 5 becomes start 5 and end 5.
             EXPECT_EQ(s.filterSettings.indexStart, 5);
             EXPECT_EQ(s.filterSettings.indexEnd, 5);
             // Filter options and their values are taken out of the arguments once read; the task
             // and the sources remain.
             EXPECT_EQ(s.arguments, (Args {"--list", "--source", "a.dat", "b.dat"}));
         }},
        {{"--list", "--source", "a.dat", "--filter-index", "0"},
         [](const FrontEndState& s) {
             EXPECT_TRUE(s.filterSettings.filterGiven);
             // Zero is a valid index, so the flag, not the number, tells whether an index was
             // given.
             EXPECT_TRUE(s.filterSettings.indexGiven);
             EXPECT_EQ(s.filterSettings.indexStart, 0);
             EXPECT_EQ(s.filterSettings.indexEnd, 0);
         }},
        {{"--list", "--source", "a.dat", "--filter-index", "100-999999999"},
         [](const FrontEndState& s) {
             EXPECT_EQ(s.filterSettings.indexStart, 100);
             // Nine digits are accepted here, while the ten-digit 1234567890 is refused in the
             // message table, although it would fit a signed 32-bit integer.
             EXPECT_EQ(s.filterSettings.indexEnd, 999999999);
         }},
        {{"-l", "-s", "a.dat", "-fn", "-KON-", "-fnp", "-fci", "-ft", "TRAM", "-lf", "-sfo", "-ff", "x", "-fv", "!=60",
          "-fvw", "-fs", "<=512", "-spl", "only", "-sun", "no", "-sor", "no"},
         [](const FrontEndState& s) {
             const FilterSettings& f = s.filterSettings;
             EXPECT_TRUE(f.filterGiven);
             // The leading hyphen does not turn this value into an option.
             EXPECT_EQ(f.name, "-KON-");
             EXPECT_TRUE(f.partial);
             EXPECT_TRUE(f.caseInsensitive);
             EXPECT_FALSE(f.indexGiven);
             EXPECT_EQ(f.tag, "TRAM");
             // The comparison sign stays in the stored text; the chain does not split it from the
             // number. The same holds for the size below.
             EXPECT_EQ(f.fieldValue, "!=60");
             EXPECT_EQ(f.sizeExpr, "<=512");
             const ListSettings& l = s.listSettings;
             EXPECT_TRUE(l.listFields);
             EXPECT_TRUE(l.showFieldOffsets);
             // The field options are spread over two structures: the field's name is kept with the
             // list settings, its value with the filter settings.
             EXPECT_EQ(l.fieldName, "x");
             EXPECT_TRUE(l.valueWhole);
             // Neither linkers nor linkees were passed, so these two lines check the defaults.
             EXPECT_EQ(l.showLinkers, ShowMode::No);
             EXPECT_EQ(l.showLinkees, ShowMode::No);
             EXPECT_EQ(l.showPlaceholders, ShowMode::Only);
             EXPECT_EQ(l.showUnnamed, ShowMode::No);
             EXPECT_EQ(l.showOrphans, ShowMode::No);
             EXPECT_EQ(s.arguments, (Args {"-l", "-s", "a.dat"}));
         }},
        // A value of the filter options is taken whatever it looks like, even an option name.
        {{"--filter-size", "--list", "--help"},
         [](const FrontEndState& s) {
             // The word after "--filter-size" is consumed before the task is determined, so
             // "--list" ends up as the size and "--help" is the sole task. It also shows that the
             // chain does not check whether the text is a usable size.
             EXPECT_EQ(s.filterSettings.sizeExpr, "--list");
             EXPECT_EQ(s.taskCode, OptionCode::Help);
             EXPECT_TRUE(s.taskValues.empty());
         }},
        {{"--display", "-s", "a.dat", "-fn", "X", "-ds", "4"},
         [](const FrontEndState& s) { EXPECT_EQ(s.displayScale, 4); }},
        {{"--display", "-s", "a.dat", "-fn", "X"}, [](const FrontEndState& s) { EXPECT_EQ(s.displayScale, -1); }},
        {{"--export", "onix", "-s", "a.dat", "-ft", "TXMP", "-op", "u", "-sp", "html", "-o", "name", "-d", "out"},
         [](const FrontEndState& s) {
             EXPECT_EQ(s.taskCode, OptionCode::Export);
             EXPECT_EQ(s.taskValues, (Args {"onix"}));
             EXPECT_EQ(s.outputName, "name");
             EXPECT_EQ(s.destination, "out");
             EXPECT_TRUE(s.overwritePolicyGiven);
             // The letter "u" depends on its option: here it selects Unique, while for the
             // sanitize policy it selects FullWidth, as the next row shows.
             EXPECT_EQ(s.overwritePolicyValue, OverwritePolicy::Unique);
             EXPECT_TRUE(s.sanitizePolicyGiven);
             // "html" is stored as PercentCodes, the counterpart of FullWidth for "unicode".
             EXPECT_EQ(s.sanitizePolicyValue, SanitizePolicy::PercentCodes);
         }},
        {{"--export", "png", "-s", "a.dat", "-ft", "TXMP", "-op", "overwrite", "-sp", "u"},
         [](const FrontEndState& s) {
             EXPECT_EQ(s.overwritePolicyValue, OverwritePolicy::Overwrite);
             EXPECT_EQ(s.sanitizePolicyValue, SanitizePolicy::FullWidth);
             EXPECT_TRUE(s.sanitizePolicyGiven);
         }},
        {{"--export", "png", "-s", "a.dat", "-ft", "TXMP", "-op", "skip"},
         [](const FrontEndState& s) {
             EXPECT_EQ(s.overwritePolicyValue, OverwritePolicy::Skip);
             EXPECT_FALSE(s.sanitizePolicyGiven);
         }},
        {{"--help", "list"},
         [](const FrontEndState& s) {
             EXPECT_EQ(s.taskCode, OptionCode::Help);
             // A bare word after "--help" is its value, not a second task, so "list" does not
             // trigger the one-task rule.
             EXPECT_EQ(s.taskValues, (Args {"list"}));
         }},
        {{"--alias", "{aliases}", "--list", "--source", "@winr8", "@plain"},
         [](const FrontEndState& s) {
             // The trailing digit is split off the token: "winr" gives the folder and 8 selects
             // level8_Final.dat in it. "@plain" has no digit and is replaced by its path
             // unchanged. The order of the sources is kept.
             EXPECT_EQ(s.sources, (Args {R"(D:\Oni\GameDataFolder\level8_Final.dat)", R"(C:\plain.dat)"}));
         }},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunChain(Kind::CommandLine, c.args, aliases);
        // The checks sit in lambdas that do not know their row, so without this trace a failure
        // would not show which command caused it.
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_TRUE(outcome.result);
        EXPECT_EQ(outcome.err, "");
        c.check(outcome.state);
    }
}

// Uses "--flags" because that task needs no destination, so the batch line is accepted and the
// empty value can be seen. A batch export without "--dest" fails instead, as the message table
// shows.
TEST_F(CommandChain, BatchDestinationHasNoDefault)
{
    const Outcome single = RunChain(Kind::CommandLine, {"--flags"}, aliases);
    EXPECT_EQ(single.state.destination, ".");
    const Outcome batch = RunChain(Kind::BatchLine, {"--flags"}, aliases);
    EXPECT_TRUE(batch.result);
    EXPECT_EQ(batch.state.destination, "");
    EXPECT_EQ(batch.out, "");
}

// Runs the whole program, including the step that the other tests remove, so the rows are limited
// to commands that fail early or just print. The code is 0 for success and 1 for a refused
// command. An entirely empty list also gives 1 but prints no advisory, unlike a list holding only
// the program path.
TEST(Program, ExitCodes)
{
    struct Case { Args args; int code; std::string err; bool banner; };
    const Case cases[] = {
        {{}, 1, "", false},
        {{"pellim"}, 1, "Advisory: No options received. Run Pellim with the \"--help/-h\" option.\n", false},
        {{"pellim", "--version"}, 0, "", false},
        {{"pellim", "--help", "list"}, 0, "", true},
        {{"pellim", "--list"}, 1,
         "Error: No source paths were passed in. You need to supply one or more paths to files/folders with "
         "\"--source/-s\" in order to use the \"--list/-l\" option.\n", true},
    };
    for (const auto& c : cases) {
        CaptureStreams capture;
        EXPECT_EQ(RunProgram(c.args), c.code) << testing::PrintToString(c.args);
        EXPECT_EQ(capture.err(), c.err);
        // Checks just the beginning, as the time and any help text that follows are not fixed.
        // Comparing with the flag also proves that the banner is absent where it should be, for
        // example with "--version".
        EXPECT_EQ(capture.out().starts_with("--Pellim v1.3.27.0--\nSession start: "), c.banner);
    }
}
