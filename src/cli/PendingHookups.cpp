/*
 * Both lookups give a fixed negative answer, whatever arguments they receive.
 */
#include "cli/PendingHookups.h"

namespace pending {

bool isPS2Folder(const std::string&)
{
    return false;
}

std::optional<std::string> findPS2LevelFile(const std::string&, const std::string&)
{
    return std::nullopt;
}

}  // namespace pending
