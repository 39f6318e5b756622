/*
 * Pays out a coin once: the trigger filters out rivals and remembers the racer, then Collect
 * saves, traces, announces and hides.
 */
#include "game/collectables/currency.h"

#include "game/flow/game_trace.h"
#include "game/flow/save_manager.h"
#include "game/racers/player_base.h"
#include "game/rivals/enemy_ai.h"

namespace Collectables {

void Currency::OnPlayerTriggered(Players::PlayerBase* playerBase) {
  if (typeid(*playerBase) == typeid(Players::EnemyFolder::EnemyAI)) return;
  _collector = playerBase;
  Collect();
}

void Currency::Collect() {
  // Guards the balance against a second payment.
  if (_collected) return;
  _collected = true;
  Managers::SaveManager* save = Managers::SaveManager::Instance();
  const int balance = save ? save->AddCurrency(coinValue) : 0;
  if (Managers::GameTrace::On()) {
    const Players::PlayerBase* who = _collector.Get();
    Managers::GameTrace::Emit("coin " + (who ? who->Name() : std::string("-")) + " " + std::to_string(coinValue) + " " +
                              std::to_string(balance));
  }
  // Raised before the coin is deactivated, so listeners receive the transform of a still active
  // entity.
  FireOnMoneyCollectForUIMove(&transform(), coinValue);
  entity().SetActive(false);
}

}  // namespace Collectables
