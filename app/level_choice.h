#pragma once
// --level N is saved before the game manager starts and picks its first level, so this run
// plays level N and later runs start there. A store that cannot keep the choice (another program
// holds its write lock past the busy timeout, a read-only file) must not make the run play the
// saved level instead: the run goes on with a copy in memory of what the game keeps (level,
// money balance, settings) that holds N, and the caller warns that nothing of this run is saved.
#include <memory>
#include <string>

#include "storage/storage.h"

namespace app {

// Saves `level` through the main scene's save manager. Returns null when `store` kept it;
// otherwise the in-memory store the run is to use instead, with `warning` saying so.
std::unique_ptr<engine::Storage> SaveLevelChoice(int level, engine::Storage& store, std::string& warning);

}  // namespace app
