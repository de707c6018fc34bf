// Stand-ins for components that are being built elsewhere in the tree. Each one is replaced by
// the real component when it lands: the callers use the same names, so the hook-up is a change
// of include and of the "pending::" qualifier.
#pragma once

#include <cstdint>
#include <locale>
#include <optional>
#include <string>
#include <vector>

namespace pending {

// Number punctuation that groups digits by three with ",".
class comma_numpunct : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

// Values of the file layer's two output policies.
using OverwritePolicy = std::uint8_t;
using SanitizePolicy = std::uint8_t;

// The lines of a text file as FileHandle::readLine gives them; none when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);

// PlayStation 2 disc folder lookups of GameDataManager. Until they land no folder is one.
bool isPS2Folder(const std::string& folder);
std::optional<std::string> findPS2LevelFile(const std::string& folder, const std::string& digits);

}  // namespace pending
