/*
 * Turns short tokens in the arguments into real paths. Aliases are read from a text file into a
 * map in FrontEndState, and an argument that starts with "@" is later overwritten in place with
 * the path found there. loadPathAliases has to run before expandPathTokens, which only reads the
 * map. A token ending in digits goes further: the digits pick a level file inside the folder that
 * the alias names.
 */
#include "cli/PathAliases.h"

#include "cli/ArgumentText.h"
#include "support/FileHandle.h"
#include "support/Format.h"
#include "tasks/PS2DiscFolder.h"

#include <filesystem>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The separator the alias's own path uses, so the level file is spelled the same way.
char SeparatorOf(const std::string& path)
{
    // Searching from the end makes the last separator decide in a mixed path:
    // "D:/Games\GameDataFolder" gives "\". A path without one gets the platform's own.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if (IsSeparator(*it))
            return *it;
    return static_cast<char>(std::filesystem::path::preferred_separator);
}

// The pointer leads into the alias map, so it holds only while that entry stays there; null means
// an unknown alias.
const std::string* LookUp(const FrontEndState& state, const std::string& alias)
{
    const auto found = state.pathAliases.find(alias);
    return found == state.pathAliases.end() ? nullptr : &found->second;
}

}  // namespace

bool loadPathAliases(FrontEndState& state)
{
    std::vector<std::string>& args = state.arguments;
    // An absent option gives args.size(), so the bounds test below covers both that case and an
    // option with no value after it.
    const size_t option = findOption(args, OptionCode::Alias);
    if (option + 1 >= args.size())
        return true;

    // The file layer reports a file that is missing or empty; the run goes on without aliases.
    FileHandle file(args[option + 1], 2, 1);
    if (file.isOpen()) {
        std::string line;
        for (size_t number = 1; file.readLine(line); ++number) {
            if (line.empty() || line.front() == '#')
                continue;
            // Only the first space splits the line, so "maps D:/My Games/x" keeps the space in its
            // path. A later line with the same alias replaces the earlier one.
            const size_t space = line.find(' ');
            if (space == std::string::npos) {
                ReportError(txt::format("Line {} has no spaces. Each line in this file should contain an alias "
                                        "followed by a file path.", number));
                continue;
            }
            state.pathAliases[line.substr(0, space)] = line.substr(space + 1);
        }
    }
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(option),
               args.begin() + static_cast<std::ptrdiff_t>(option) + 2);
    return true;
}

bool expandPathTokens(FrontEndState& state)
{
    // loadPathAliases has already taken out the command line's own option and value, and RunBatch
    // refills the arguments from each batch line.
    if (state.runMode == RunMode::Batch && findOption(state.arguments, OptionCode::Alias) != state.arguments.size()) {
        ReportError("The " + QuotedNames(OptionCode::Alias) + " option cannot be used inside a batch file. "
                    "Supply it on the command line alongside " + QuotedNames(OptionCode::Batch) + " instead.");
        return false;
    }

    for (std::string& token : state.arguments) {
        if (token.empty() || token.front() != '@')
            continue;
        if (state.pathAliases.empty()) {
            ReportError("You supplied a path token, " + Quote(token) + ", but did not supply a path alias file with the " +
                        QuotedNames(OptionCode::Alias) + " option.");
            return false;
        }
        const std::string name = token.substr(1);
        size_t digitsStart = name.size();
        // Walks back over the trailing digits: "@maps12" gives base "maps" and digits "12". A name
        // that is all digits, such as "@42", is looked up whole below.
        while (digitsStart > 0 && name[digitsStart - 1] >= '0' && name[digitsStart - 1] <= '9')
            --digitsStart;
        const std::string digits = name.substr(digitsStart);

        if (digits.empty() || digitsStart == 0) {
            const std::string* path = LookUp(state, name);
            if (path == nullptr) {
                ReportError("You supplied a path token, " + Quote(token) +
                            ", but it was not found in the supplied path alias file.");
                return false;
            }
            token = *path;
            continue;
        }

        const std::string base = name.substr(0, digitsStart);
        const std::string* path = LookUp(state, base);
        if (path == nullptr) {
            ReportError("You supplied a path token, " + Quote(token) + ", but the alias " + Quote(base) +
                        " derived from it was not found in the supplied path alias file.");
            return false;
        }
        // Trailing separators go first, so that "D:/Games/GameDataFolder/" still has
        // "GameDataFolder" as its last component in the test below.
        std::string folder = *path;
        while (!folder.empty() && IsSeparator(folder.back()))
            folder.pop_back();
        size_t lastSeparator = folder.size();
        while (lastSeparator > 0 && !IsSeparator(folder[lastSeparator - 1]))
            --lastSeparator;

        // With digits "8" the result is "D:/Games/GameDataFolder/level8_Final.dat". The digits are
        // kept as typed, and this branch does not check that the file exists.
        if (folder.compare(lastSeparator, std::string::npos, "GameDataFolder") == 0) {
            token = folder + SeparatorOf(*path) + "level" + digits + "_Final.dat";
        } else if (PS2DiscFolder::isPS2Folder(folder)) {
            const auto levelFile = PS2DiscFolder::findPS2LevelFile(folder, digits);
            if (!levelFile) {
                ReportError("You supplied a path token, " + Quote(token) + ", but level " + digits +
                            " could not be found in the PS2 directory pointed to by alias " + Quote(base) + ".");
                return false;
            }
            token = *levelFile;
        } else {
            ReportError("You supplied a path token, " + Quote(token) + ", but the alias " + Quote(base) +
                        " does not point to a GameDataFolder directory. Folder expansion by appending a level "
                        "number to an alias name is only supported for aliases that point to a GameDataFolder.");
            return false;
        }
    }
    return true;
}
