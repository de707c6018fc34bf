#include "cli/PendingHookups.h"

#include <fstream>
#include <iterator>

namespace pending {

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty())
        return std::nullopt;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool isPS2Folder(const std::string&)
{
    return false;
}

std::optional<std::string> findPS2LevelFile(const std::string&, const std::string&)
{
    return std::nullopt;
}

}  // namespace pending
