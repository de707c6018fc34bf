// Loads the instances of a fixture as an instance file (".oni", with an aux block in place of
// companion files), which opens the same way in every variant, PlayStation 2 included.
#pragma once

#include "fixtures/FixtureWriter.h"
#include "fixtures/OpenGameData.h"

inline OpenedGameData LoadInstanceFile(TempFolder& temp, GameDataFixture fixture)
{
    fixture.withAux = true;
    if (fixture.aux.empty())
        fixture.aux = {0};
    return OpenGameData(temp.write("instances.oni", fixture.build()), 9);
}
