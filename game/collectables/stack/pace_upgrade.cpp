/*
 * Reads and writes the saved pace upgrade through SaveManager, holding no state of its own.
 * Without a save manager the reads give 0 and the writes do nothing.
 */
#include "game/collectables/stack/pace_upgrade.h"

#include <algorithm>
#include <cmath>

#include "game/flow/save_manager.h"

namespace Collectables::Stack {
namespace {

SaveSystemType Store(const Managers::SaveManager& save) { return save.currency; }

}  // namespace

int PaceUpgrade::Level() {
  const Managers::SaveManager* save = Managers::SaveManager::Instance();
  return save ? std::max(0, save->GetInt(kLevelKey, 0, Store(*save))) : 0;
}

float PaceUpgrade::Pace() {
  const Managers::SaveManager* save = Managers::SaveManager::Instance();
  const float pace = save ? save->GetFloat(kPaceKey, 0.0f, Store(*save)) : 0.0f;
  // The lower bound alone would let an infinite value through, so a non-finite pace reads as 0, as
  // a negative one does.
  return std::isfinite(pace) ? std::max(0.0f, pace) : 0.0f;
}

int PaceUpgrade::Left() {
  const Managers::SaveManager* save = Managers::SaveManager::Instance();
  return save ? std::max(0, save->GetInt(kLeftKey, 0, Store(*save))) : 0;
}

void PaceUpgrade::SetLeft(int remaining) {
  Managers::SaveManager* save = Managers::SaveManager::Instance();
  if (save) save->SetInt(kLeftKey, std::max(0, remaining), Store(*save));
}

// Both values are saved before the event is raised, so a listener that reads Level() or Pace()
// gets the new step. A negative paceStep counts as 0.
void PaceUpgrade::Grant(float paceStep) {
  Managers::SaveManager* save = Managers::SaveManager::Instance();
  if (!save) return;
  const int level = Level() + 1;
  save->SetFloat(kPaceKey, Pace() + std::max(0.0f, paceStep), Store(*save));
  save->SetInt(kLevelKey, level, Store(*save));
  OnUpgraded.Raise(level);
}

}  // namespace Collectables::Stack
