// The tasks of the manager that this build does not have yet: each says so with one error line
// per command and does nothing else.
#include "tasks/GameDataManager.h"

#include "support/Messages.h"

void GameDataManager::reportNotBuilt(std::string_view taskName)
{
    if (notBuiltReported)
        return;
    notBuiltReported = true;
    ReportError(std::string(taskName) + " is not available in this build of Pellim.");
}

int GameDataManager::exportBinary(GameData&, const std::string&, bool, const std::string&)
{
    reportNotBuilt("The \".onix\" export");
    return 0;
}
