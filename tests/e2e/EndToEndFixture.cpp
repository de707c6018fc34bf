#include "e2e/EndToEndFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sys/wait.h>

namespace {

GameDataFixture FourInstances(Variant variant)
{
    GameDataFixture level;
    level.variant = variant;
    level.instances = {
        {"TXMP", "TXMPbrick", 0, FixtureBytes(24, 0x11)},
        {"TXMP", "TXMPlater", kPlaceholder, {}},
        {"ONCC", "ONCCkonoko", 0, FixtureBytes(56, 0x22)},
        {"AKEV", "", kUnnamed, FixtureBytes(8, 0x33)},
    };
    return level;
}

void WriteLevel(const std::string& base, Variant variant)
{
    WriteFixtureFile(base + ".dat", FourInstances(variant).build());
    WriteFixtureFile(base + ".raw", FixtureBytes{0});
    WriteFixtureFile(base + ".sep", FixtureBytes{0});
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The argument in single quotes for the shell.
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

EndToEndFiles::EndToEndFiles()
{
    const std::string root = folder_.path();
    WriteLevel(folder_.file("win"), Variant::WinA6);
    WriteLevel(folder_.file("pc10"), Variant::PC10);
    WriteLevel(folder_.file("mac"), Variant::MacB4);
    WriteLevel(folder_.file("pc11"), Variant::PC11);
    WriteLevel(folder_.file("GameDataFolder/level2_Final"), Variant::PC11);
    WriteLevel(folder_.file("GameDataFolder/level10_Final"), Variant::PC11);
    WriteFixtureFile(folder_.file("GameDataFolder/notes.txt"), std::string_view("not a level"));
    WriteFixtureFile(folder_.file("GameDataFolder/x.DAT"), FourInstances(Variant::PC11).build());

    WriteDiscFolder(folder_.file("disc"), {
        DiscFile("level1_Final", "dat", FourInstances(Variant::PS2).build()),
        DiscFile("level1_Final", "raw", {0}),
        DiscFile("level1_Final", "sep", {0}),
        DiscFile("level1_palette", "pal", {0}),
        DiscFile("readme", "txt", {0}),
    });
    WriteFixtureFile(folder_.file("disc/SOUNDS/LEVEL1/SOUND.DAT"), SoundTable({}));

    GameDataFixture instanceFile = FourInstances(Variant::PC11);
    instanceFile.instances.resize(1);
    instanceFile.withAux = true;
    WriteFixtureFile(folder_.file("one.oni"), instanceFile.build());

    write("aliases.txt", "# aliases for the tests\ngdf GameDataFolder\ndisc disc\n");
}

std::string EndToEndFiles::write(const std::string& name, const std::string& text) const
{
    WriteFixtureFile(folder_.file(name), std::string_view(text));
    return folder_.file(name);
}

ToolRun RunTool(const std::string& folder, const std::vector<std::string>& arguments)
{
    const std::string out = folder + "/.stdout", err = folder + "/.stderr";
    std::string command = "cd " + ShellQuoted(folder) + " && " + ShellQuoted(PELLIM_BINARY);
    for (const std::string& argument : arguments)
        command += " " + ShellQuoted(argument);
    command += " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err) + " </dev/null";
    // The tool's choice of image display must not depend on the terminal the tests run in.
    command = "env -u WEZTERM_EXECUTABLE -u TERM_PROGRAM sh -c " + ShellQuoted(command);
    const int status = std::system(command.c_str());
    ToolRun run;
    run.out = ReadWhole(out);
    run.err = ReadWhole(err);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string WithoutTime(std::string text)
{
    static const std::regex banner("Session start: [^\n]*\n");
    return std::regex_replace(text, banner, "Session start: <time>\n");
}
