#pragma once
// What the inspector shows of the running game, read through the game's own managers: the
// game state, the level and money the save holds, what each pool holds, and the timers each
// timer runner ticks. Reading never makes anything: a manager or runner that does not exist
// reads as absent.
#include <optional>
#include <string>
#include <vector>

#include "core/world.h"
#include "game/core/pools_manager.h"

namespace app {

struct TimerStatus {
  float timeLeft = 0;
  float duration = 0;
  bool stopped = false;
  bool waiting = false;  // joins its runner at the runner's next frame step
};

struct TimerRunnerStatus {
  std::string name;    // "SimpleTimerRunner", "SimpleTimerConstantRunner"
  bool exists = false;
  std::vector<TimerStatus> timers;
};

struct GameStatus {
  std::string scene;                   // the scene loaded last
  std::optional<std::string> state;    // the game manager's state, by name
  std::optional<int> level;            // the saved level number
  std::optional<int> money;            // the saved balance
  bool hasPoolsManager = false;
  std::vector<Structure::Pool_Spawner::PoolsManager::PoolState> pools;
  std::vector<TimerRunnerStatus> timerRunners;
};

GameStatus ReadGameStatus(engine::World& world);

}  // namespace app
