/*
 * Passes items from the current racer's tower to the tank's columns, one for each ThrowStack call,
 * and pays for those the tank accepts. The racer comes from PlayerBase, which may be null, so each
 * step checks it again. The item is popped from the tower first, then offered to the columns, and
 * only then paid for.
 */
#include "game/collectables/stack/player_stack_taker.h"

#include "game/collectables/currency.h"
#include "game/collectables/stack/stack_manager.h"
#include "game/core/field_rules.h"
#include "game/flow/game_trace.h"
#include "game/flow/save_manager.h"
#include "game/racers/player_base.h"
#include "game/racers/user_player.h"

namespace Collectables::Stack {

void PlayerStackTaker::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  StackTakerBase::ValidateFields(issues);
  Utilities::RequireSet(stackPointManager, "stackPointManager", issues);
  // More items than slots could never be placed, so a tank of 12 over columns with 10 slots is
  // reported.
  if (stackPointManager && tankCapacity > stackPointManager->SlotCount()) {
    issues.push_back({"tankCapacity", "is " + std::to_string(tankCapacity) + " but the columns hold only " +
                                          std::to_string(stackPointManager->SlotCount()) + " items"});
  }
}

int PlayerStackTaker::GetStackCountOfPlayer() {
  StackManager* manager = PlayerBase ? PlayerBase->StackManager() : nullptr;
  return manager ? manager->GetStackCount() : 0;  // a racer without a tower has nothing to give
}

void PlayerStackTaker::ThrowStack() {
  StackManager* manager = PlayerBase ? PlayerBase->StackManager() : nullptr;
  if (!manager || !stackPointManager) return;
  // Popping lowers the tower's count even when it yields no item, so a count larger than the list
  // still runs down to 0.
  PlayerStack* item = manager->PopStack();
  if (!item) return;  // counted but taken by another racer meanwhile
  if (stackPointManager->GiveStack(item, false)) Pay(*item);
}

void PlayerStackTaker::Pay(PlayerStack& item) {
  // typeid compares the exact dynamic type, so a class derived from UserPlayer would not be paid,
  // unlike with a component lookup or a cast.
  if (moneyPerStack <= 0 || !PlayerBase || typeid(*PlayerBase) != typeid(Players::UserPlayer)) return;
  Managers::SaveManager* save = Managers::SaveManager::Instance();
  const int balance = save ? save->AddCurrency(moneyPerStack) : 0;
  if (Managers::GameTrace::On()) {
    Managers::GameTrace::Emit("pay " + PlayerBase->Name() + " " + entity().Name() + " " + std::to_string(moneyPerStack) +
                              " " + std::to_string(balance));
  }
  // The item's own transform is passed as the place the money starts from.
  Currency::FireOnMoneyCollectForUIMove(&item.transform(), moneyPerStack);
}

}  // namespace Collectables::Stack
