#include "e2e/EndToEndFixture.h"

#include "support/EnvironmentVariable.h"
#include "support/PathText.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

// Pixel data of the texture TXMPbrick: 2 x 2 "RGB555" pixels at offset 8 of the raw file (or of
// the aux block of an instance file).
constexpr uint32_t kBrickPixelsAt = 8;
const FixtureBytes kBrickPixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F};

FixtureBytes RawWithBrickPixels()
{
    Bytes raw;
    raw.zeros(kBrickPixelsAt).append(kBrickPixels);
    return raw.data;
}

// TXMPbrick's record after its 8-byte header, in the variant's layout, padded to a packet of
// 192 bytes as levels store them.
FixtureBytes BrickTexture(Variant variant)
{
    Bytes record;
    record.zeros(128).u32(0).u16(2).u16(2); // unused name, flags, width, height
    if (variant == kPS2)
        record.u32(0); // palette index
    record.u32(1).u32(0).u32(0).u32(kBrickPixelsAt).u32(0); // RGB555, no animation or envmap, raw offset
    if (variant != kWinA6 && variant != kPC10)
        record.u32(0); // material type
    record.u32(0).u32(0);
    return record.zeros(184 - record.size()).data;
}

GameDataFixture FourInstances(Variant variant)
{
    GameDataFixture level;
    level.variant = variant;
    // The character class: its record after the 8-byte header (the record is 2456 bytes in
    // Windows alpha 6, 3224 in the others), then the 8 bytes that pad its packet to a multiple
    // of 32, as the game's files do.
    const size_t recordAfterHeader = (variant == kWinA6 ? 2456 : 3224) - 8;
    const size_t characterData = recordAfterHeader + 8;
    level.instances = {
        {"TXMP", "TXMPbrick", 0, BrickTexture(variant)},
        {"TXMP", "TXMPlater", kPlaceholder, {}},
        {"ONCC", "ONCCkonoko", 0, FixtureBytes(characterData, 0x22)},
        {"AKEV", "", kUnnamed, FixtureBytes(8, 0x33)},
    };
    return level;
}

void WriteLevel(const std::string& base, Variant variant)
{
    WriteFixtureFile(base + ".dat", FourInstances(variant).build());
    WriteFixtureFile(base + ".raw", RawWithBrickPixels());
    WriteFixtureFile(base + ".sep", FixtureBytes{0});
}

// The file's text, with Windows line ends read as plain "\n".
std::string ReadText(const std::string& path)
{
    std::ifstream in(TextToPath(path).value_or(std::filesystem::path()), std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
#ifdef _WIN32
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
#endif
    return text;
}

// The argument quoted for the command interpreter (the tests' arguments hold no quotes).
std::string ShellQuoted(const std::string& text)
{
#ifdef _WIN32
    return "\"" + text + "\"";
#else
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
#endif
}

} // namespace

EndToEndFiles::EndToEndFiles()
{
    const std::string root = folder_.path();
    WriteLevel(folder_.file("win"), kWinA6);
    WriteLevel(folder_.file("pc10"), kPC10);
    WriteLevel(folder_.file("mac"), kMacB4);
    WriteLevel(folder_.file("pc11"), kPC11);
    WriteLevel(folder_.file("\xC3\xA9t\xC3\xA9"), kPC11);
    WriteLevel(folder_.file("GameDataFolder/level2_Final"), kPC11);
    WriteLevel(folder_.file("GameDataFolder/level10_Final"), kPC11);
    WriteFixtureFile(folder_.file("GameDataFolder/notes.txt"), std::string_view("not a level"));
    WriteFixtureFile(folder_.file("GameDataFolder/x.DAT"), FourInstances(kPC11).build());

    WriteDiscFolder(folder_.file("disc"), {
        DiscFile("level1_Final", "dat", FourInstances(kPS2).build()),
        DiscFile("level1_Final", "raw", RawWithBrickPixels()),
        DiscFile("level1_Final", "sep", {0}),
        DiscFile("level1_palette", "pal", FixtureBytes(1024, 0)), // one palette
        DiscFile("readme", "txt", {0}),
    });
    WriteFixtureFile(folder_.file("disc/SOUNDS/LEVEL1/SOUND.DAT"), SoundTable({}));

    GameDataFixture instanceFile = FourInstances(kPC11);
    instanceFile.instances.resize(1);
    instanceFile.withAux = true;
    instanceFile.aux = RawWithBrickPixels();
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
    return RunTool(folder, arguments, {});
}

ToolRun RunTool(const std::string& folder, const std::vector<std::string>& arguments,
                const EnvironmentChanges& environment)
{
    return RunProgram(PELLIM_BINARY, folder, arguments, environment);
}

ToolRun RunProgram(const std::string& binary, const std::string& folder, const std::vector<std::string>& arguments,
                   const EnvironmentChanges& environment)
{
    const std::string out = folder + "/.stdout", err = folder + "/.stderr";
    std::string command = ShellQuoted(binary);
    for (const std::string& argument : arguments)
        command += " " + ShellQuoted(argument);
#ifdef _WIN32
    command = "cd /d " + ShellQuoted(folder) + " && " + command + " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err) +
              " <NUL";
    // The command interpreter drops the outermost pair of quotes.
    command = "\"" + command + "\"";
#else
    command = "cd " + ShellQuoted(folder) + " && " + command + " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err) +
              " </dev/null";
#endif
    // The tool's choice of image display must not depend on the terminal the tests run in.
    const EnvironmentVariable wezterm("WEZTERM_EXECUTABLE", std::nullopt);
    const EnvironmentVariable program("TERM_PROGRAM", std::nullopt);
    std::vector<std::unique_ptr<EnvironmentVariable>> changes;
    for (const auto& [name, value] : environment)
        changes.push_back(std::make_unique<EnvironmentVariable>(name, value));
#ifdef _WIN32
    // The wide form, so that the command's UTF-8 names reach the tool whatever the code page.
    const auto wide = Utf8ToUtf16(command).value_or(std::u16string());
    const int status = _wsystem(std::wstring(wide.begin(), wide.end()).c_str());
#else
    const int status = std::system(command.c_str());
#endif
    ToolRun run;
    run.out = ReadText(out);
    run.err = ReadText(err);
#ifdef _WIN32
    run.exitCode = status;
#else
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return run;
}

std::string NativePath(std::string path)
{
#ifdef _WIN32
    for (char& c : path)
        if (c == '/')
            c = '\\';
#endif
    return path;
}

std::string WithoutTime(std::string text)
{
    static const std::regex banner("Session start: [^\n]*\n");
    return std::regex_replace(text, banner, "Session start: <time>\n");
}
