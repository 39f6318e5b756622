/*
 * Sells pace steps by moving money from the saved balance into the step under way. PayTick charges
 * and saves the remainder, UpgradeDone grants the step and sets the next price, and CreationStep
 * restores the price from the saved level. The cached _price must match that level, because the
 * remainder is capped and judged against it.
 */
#include "game/collectables/stack/pace_upgrade_counter.h"

#include <algorithm>

#include "game/collectables/currency.h"
#include "game/collectables/stack/pace_upgrade.h"
#include "game/flow/game_trace.h"
#include "game/flow/save_manager.h"
#include "game/racers/user_player.h"

namespace Collectables::Stack {

// With the defaults, 3 bought steps give 50 + 25 × 3 = 125. The sum is made in long long so it
// cannot overflow before the clamp to 1..kMaxPrice.
int PaceUpgradeCounter::PriceOf(int bought) const {
  const long long price = static_cast<long long>(basePrice) + static_cast<long long>(priceIncrease) * std::max(0, bought);
  return static_cast<int>(std::clamp<long long>(price, 1, kMaxPrice));
}

void PaceUpgradeCounter::CreationStep() {
  // Set first, since GetMoneyAmountForUpgrade caps the remainder at _price and would return 0
  // while it is 0.
  _price = PriceOf(PaceUpgrade::Level());
  moneySize = _price;
  UpgradeCounter::CreationStep();
  // The level is saved, so the limit may already be reached at load.
  if (PaceUpgrade::Level() >= maxLevel) ShowMax();
}

// A remainder above the price (the price was lowered since) is the price.
int PaceUpgradeCounter::GetMoneyAmountForUpgrade() { return std::min(PaceUpgrade::Left(), _price); }

void PaceUpgradeCounter::SaveMoneyLeftForUpgrade(int remainingMoney) {
  // The full price is no payment at all: kept as "nothing paid", so a later price change applies.
  PaceUpgrade::SetLeft(remainingMoney >= _price ? 0 : remainingMoney);
}

bool PaceUpgradeCounter::Admits(engine::Collider& other) {
  return other.entity().FindComponentUpward<Players::UserPlayer>() != nullptr;
}

int PaceUpgradeCounter::PayTick(int amount) {
  Managers::SaveManager* save = Managers::SaveManager::Instance();
  const int balance = save ? save->GetCurrency() : 0;
  // The smallest of the three wins: a tick of 10 with 4 left to pay and a balance of 100 pays 4.
  const int pay = std::min({amount, Counter(), balance});
  if (pay <= 0) {
    if (upgradeCounter) upgradeCounter->SetText(noMoneyText);
    return 0;
  }
  // A null save cannot get here: it makes the balance 0, which returns above.
  save->TryCharge(pay);
  const int left = Counter() - pay;
  PaceUpgrade::SetLeft(left);  // saved at once: the money has left the balance
  Currency::FireOnCurrencyChange(-pay);
  if (Managers::GameTrace::On()) {
    Managers::GameTrace::Emit("upgrade " + std::to_string(PaceUpgrade::Level() + 1) + " " + std::to_string(_price - left) +
                              "/" + std::to_string(_price));
  }
  return pay;
}

void PaceUpgradeCounter::UpgradeDone() {
  // Granting comes first because the next price follows from the raised level.
  PaceUpgrade::Grant(paceStep);
  const int level = PaceUpgrade::Level();
  if (Managers::GameTrace::On()) Managers::GameTrace::Emit("upgrade-done " + std::to_string(level));
  _price = PriceOf(level);
  SetUpgradeCount(_price);
  if (level >= maxLevel) ShowMax();
}

void PaceUpgradeCounter::ShowMax() {
  if (upgradeCounter) upgradeCounter->SetText(maxText);
  DeActiveScript(false);
}

}  // namespace Collectables::Stack
