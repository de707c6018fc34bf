// Level files for the task tests: a level data file written with the fixture writer, with the
// raw and separate files its variant needs beside it.
#pragma once

#include "fixtures/FixtureWriter.h"
#include "support/FileHandle.h"
#include "support/OutputPolicies.h"

#include <string>

inline std::string JoinFixturePath(const std::string& folder, const std::string& name)
{
    return joinPath(folder, name);
}

// Writes folder/stem.dat and its companions; returns the level's path.
inline std::string WriteLevel(const std::string& folder, const std::string& stem, const GameDataFixture& fixture,
                              FixtureLayout* layout = nullptr)
{
    const std::string base = JoinFixturePath(folder, stem);
    WriteFixtureFile(base + ".dat", fixture.build(layout));
    WriteFixtureFile(base + ".raw", FixtureBytes{0});
    WriteFixtureFile(base + ".sep", FixtureBytes{0});
    return base + ".dat";
}

// A PC 1.1 level with one instance of each given tag, named tag + "one".
inline GameDataFixture LevelOf(std::initializer_list<const char*> tags, Variant variant = kPC11)
{
    GameDataFixture fixture;
    fixture.variant = variant;
    for (const char* tag : tags)
        fixture.instances.push_back({tag, std::string(tag) + "one", 0, FixtureBytes(24, 0)});
    return fixture;
}

// Sets the overwrite policy to overwrite for as long as it lives, then puts the old one back.
class OverwriteFiles {
public:
    OverwriteFiles() : previous_(overwritePolicy()) { setOverwritePolicy(OverwritePolicy::Overwrite); }
    ~OverwriteFiles() { setOverwritePolicy(previous_); }
    OverwriteFiles(const OverwriteFiles&) = delete;
    OverwriteFiles& operator=(const OverwriteFiles&) = delete;

private:
    OverwritePolicy previous_;
};
