/*
 * Builds a snapshot by asking each manager in turn; one that is absent leaves its fields at their
 * defaults, so an empty money differs from a saved balance of 0.
 */
#include "game_status.h"

#include "core/scene_manager.h"
#include "game/core/simple_timer.h"
#include "game/flow/game_manager.h"
#include "game/flow/save_manager.h"

namespace app {
namespace {

template <class Runner>
TimerRunnerStatus ReadRunner(const char* name) {
  TimerRunnerStatus status;
  status.name = name;
  // Tested first, so the dereference of Instance() below is reached only for a runner that exists.
  status.exists = Runner::Exists();  // Instance() would make one
  if (!status.exists) return status;
  const Runner& runner = *Runner::Instance();
  auto add = [&](const std::shared_ptr<Utilities::SimpleTimer>& t, bool waiting) {
    // Null entries are skipped, so the list may be shorter than the runner's own.
    if (t) status.timers.push_back({t->TimeLeft(), t->Duration(), t->IsStopped(), waiting});
  };
  for (const auto& t : runner.Timers()) add(t, false);
  for (const auto& t : runner.TimersToAdd()) add(t, true);
  return status;
}

}  // namespace

GameStatus ReadGameStatus(engine::World& world) {
  GameStatus status;
  status.scene = world.scenes().ActiveSceneName();
  if (const Managers::GameManager* game = Managers::GameManager::Instance()) {
    status.state = std::string(engine::EnumToString(game->GameState()));
  }
  if (const Managers::SaveManager* save = Managers::SaveManager::Instance()) {
    status.level = save->GetCurrentLevel();
    status.money = save->GetCurrency();
  }
  if (const auto* pools = Structure::Pool_Spawner::PoolsManager::Instance()) {
    status.hasPoolsManager = true;
    status.pools = pools->PoolStates();
  }
  // Both runners get an entry even when absent, in this fixed order; exists tells a missing runner
  // from one with no timers.
  status.timerRunners.push_back(ReadRunner<Utilities::SimpleTimerRunner>("SimpleTimerRunner"));
  status.timerRunners.push_back(ReadRunner<Utilities::SimpleTimerConstantRunner>("SimpleTimerConstantRunner"));
  return status;
}

}  // namespace app
