// The include structure of src/: a folder includes only the folders below it, and no file
// includes itself through others. The build refuses most back includes already; this also
// catches a header that no source of its own layer includes, and include cycles, which include
// guards would hide.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kLayers = {"support", "model", "templates", "images", "tasks", "cli"};

// File path relative to src/ (as includes write it) to the paths it includes.
using IncludeGraph = std::map<std::string, std::vector<std::string>>;

// The layer a file belongs to: the folder it is in; -1 for a path outside the layers.
int LayerOf(const std::string& path)
{
    const std::string folder = path.substr(0, path.find('/'));
    const auto it = std::find(kLayers.begin(), kLayers.end(), folder);
    return it == kLayers.end() ? -1 : static_cast<int>(it - kLayers.begin());
}

IncludeGraph ReadIncludes(const fs::path& src)
{
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    IncludeGraph graph;
    for (const std::string& layer : kLayers)
        for (const auto& entry : fs::directory_iterator(src / layer)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp")
                continue;
            std::vector<std::string>& includes = graph[layer + "/" + entry.path().filename().string()];
            std::ifstream in(entry.path());
            std::smatch match;
            for (std::string line; std::getline(in, line);)
                if (std::regex_search(line, match, include))
                    includes.push_back(match[1]);
        }
    return graph;
}

// "file -> included" for every include of a higher layer.
std::vector<std::string> BackIncludes(const IncludeGraph& graph)
{
    std::vector<std::string> found;
    for (const auto& [file, includes] : graph)
        for (const std::string& included : includes)
            if (LayerOf(included) > LayerOf(file))
                found.push_back(file + " -> " + included);
    return found;
}

// One include cycle as "a -> b -> a", or empty when there is none.
std::string FindCycle(const IncludeGraph& graph)
{
    enum class Mark { Unseen, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::string cycle;
    auto visit = [&](auto& self, const std::string& file) -> bool {
        marks[file] = Mark::OnPath;
        path.push_back(file);
        if (const auto it = graph.find(file); it != graph.end())
            for (const std::string& next : it->second) {
                if (marks[next] == Mark::OnPath) {
                    for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at)
                        cycle += *at + " -> ";
                    cycle += next;
                    return true;
                }
                if (marks[next] == Mark::Unseen && self(self, next))
                    return true;
            }
        path.pop_back();
        marks[file] = Mark::Done;
        return false;
    };
    for (const auto& entry : graph)
        if (marks[entry.first] == Mark::Unseen && visit(visit, entry.first))
            return cycle;
    return {};
}

std::string Lines(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += item + "\n";
    return text;
}

} // namespace

TEST(IncludeStructure, NoFolderIncludesAFolderAboveIt)
{
    const IncludeGraph graph = ReadIncludes(fs::path(PELLIM_SOURCE_DIR) / "src");
    ASSERT_GT(graph.size(), 100u);
    EXPECT_EQ(Lines(BackIncludes(graph)), "");
}

TEST(IncludeStructure, NoFileIncludesItselfThroughOthers)
{
    const IncludeGraph graph = ReadIncludes(fs::path(PELLIM_SOURCE_DIR) / "src");
    EXPECT_EQ(FindCycle(graph), "");
}

TEST(IncludeStructure, TheChecksSeeBackIncludesAndCycles)
{
    const IncludeGraph graph = {
        {"model/A.h", {"support/B.h", "tasks/C.h"}},
        {"support/B.h", {}},
        {"tasks/C.h", {"model/D.h"}},
        {"model/D.h", {"tasks/C.h"}},
        {"images/E.cpp", {"templates/F.h", "cli/G.h"}},
    };
    EXPECT_EQ(Lines(BackIncludes(graph)),
              "images/E.cpp -> cli/G.h\n"
              "model/A.h -> tasks/C.h\n"
              "model/D.h -> tasks/C.h\n");
    EXPECT_EQ(FindCycle(graph), "tasks/C.h -> model/D.h -> tasks/C.h");
    EXPECT_EQ(FindCycle({{"a/X.h", {"a/Y.h"}}, {"a/Y.h", {}}}), "");
}
