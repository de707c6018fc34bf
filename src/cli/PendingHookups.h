// Stand-ins for the PlayStation 2 disc folder lookups of GameDataManager, which are being built
// elsewhere in the tree. The callers use the same names, so the hook-up is a change of include
// and of the "pending::" qualifier to "GameDataManager::".
#pragma once

#include <optional>
#include <string>

namespace pending {

// Until the real lookups land no folder counts as a disc folder.
bool isPS2Folder(const std::string& folder);
std::optional<std::string> findPS2LevelFile(const std::string& folder, const std::string& digits);

}  // namespace pending
