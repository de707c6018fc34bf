// The files the end-to-end tests run the tool over, and a runner for the tool's binary.
#pragma once

#include "fixtures/FixtureWriter.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// A folder (the working folder of every run) holding:
//   win.dat, pc10.dat, mac.dat, pc11.dat  one level of each PC and Mac variant, with companions
//   \xC3\xA9t\xC3\xA9.dat ("été.dat")   a PC 1.1 level with a name that is not ASCII, with companions
//   GameDataFolder/     level2_Final.dat and level10_Final.dat (PC 1.1), notes.txt and x.DAT
//   disc/               a PlayStation 2 disc folder with level1_Final.dat and its companions
//   one.oni             an instance file
//   aliases.txt         "gdf" for GameDataFolder, "disc" for the disc folder
// Every level holds the same four instances: TXMPbrick (a 2 x 2 texture whose pixels lie in the
// raw file, or in the aux block of one.oni), a placeholder TXMPlater, ONCCkonoko (a whole
// character class record of its variant) and an unnamed AKEV.
class EndToEndFiles {
public:
    EndToEndFiles();
    std::string folder() const { return folder_.path(); }
    std::string write(const std::string& name, const std::string& text) const;

private:
    TempFolder folder_;
};

struct ToolRun {
    std::string out, err;
    int exitCode = -1;
};

// Runs the tool with the arguments in the folder, with no standard input.
ToolRun RunTool(const std::string& folder, const std::vector<std::string>& arguments);

// Variables of the environment set (a value) or removed (none) for one run.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;
ToolRun RunTool(const std::string& folder, const std::vector<std::string>& arguments,
                const EnvironmentChanges& environment);

// Runs another program of the build (the sample level generator) the same way.
ToolRun RunProgram(const std::string& binary, const std::string& folder, const std::vector<std::string>& arguments,
                   const EnvironmentChanges& environment = {});

// The path with the platform's own separators, as the tool spells the paths it builds.
std::string NativePath(std::string path);

// The start banner's time replaced by "<time>", so that outputs can be compared.
std::string WithoutTime(std::string text);
