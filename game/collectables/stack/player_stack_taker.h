#pragma once
// The tank that empties a racer's tower into its stackPointManager's columns. Each item the
// user's racer delivers pays moneyPerStack into the saved balance at once; the money flies to
// the money counter like a coin's. Rivals' deliveries fill the tank but pay nobody.
#include "game/collectables/stack/stack_point_manager.h"
#include "game/collectables/stack/stack_taker_base.h"

namespace Collectables::Stack {

class PlayerStackTaker : public StackTakerBase {
 public:
  static constexpr int kMaxMoney = 1000000;

  engine::Ref<StackPointManager> stackPointManager;
  int moneyPerStack = 0;

  static void DeclareFields(engine::FieldList<PlayerStackTaker>& f) {
    StackTakerBase::DeclareFields(f);
    f.Add("stackPointManager", &PlayerStackTaker::stackPointManager);
    f.Add("moneyPerStack", &PlayerStackTaker::moneyPerStack, 0).Within(0, kMaxMoney);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

 protected:
  void ThrowStack() override;
  bool CheckPlayerStack() override { return GetStackCountOfPlayer() > 0; }
  int GetStackCountOfPlayer() override;
  bool HasSlotFree() override { return stackPointManager && stackPointManager->HasFreeSlot(); }

 private:
  void Pay(PlayerStack& item);
};

}  // namespace Collectables::Stack
