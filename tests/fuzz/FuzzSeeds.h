// Seed inputs for each fuzz target, written with the fixture writer: a level of each variant
// with named, unnamed and placeholder instances, links between them and placed-object and
// particle containers; instance files of each suffix; companion files alone; and typical
// command lines, listings and filter texts. The robustness test replays the same inputs.
#pragma once

#include "fuzz/FuzzHarness.h"

#include <string>
#include <vector>

struct FuzzSeed {
    std::string name;
    FuzzBytes bytes;
};

// Loader seeds keep their files apart, so that a test can cut or change one file at a time.
struct LoaderSeed {
    std::string name;
    LoaderKind kind;
    std::vector<FuzzBytes> files; // in the order of loaderFileNames(kind)
    FuzzBytes input() const;
};

std::vector<LoaderSeed> LoaderSeeds();
std::vector<FuzzSeed> CommandLineSeeds();
std::vector<FuzzSeed> ListingSeeds();
std::vector<FuzzSeed> FilterTextSeeds();
