#pragma once
// One slot of a tank's column: the item placed in it.
#include "core/fields.h"
#include "game/collectables/stack/player_stack.h"

namespace Collectables::Stack {

class StackHolder : public engine::Component {
 public:
  engine::Ref<PlayerStack> playerStack;

  static void DeclareFields(engine::FieldList<StackHolder>&) {}

  // Keeps the item and hears when a racer takes it.
  void AttachMeal(PlayerStack* stack);
  // A racer took the item: the holder stops listening; it still names the item.
  void OnCollect(PlayerStack* stack);

 private:
  engine::Delegate<void(PlayerStack*)> CollectCallback() {
    return engine::Delegate<void(PlayerStack*)>::Bind<&StackHolder::OnCollect>(this);
  }
};

}  // namespace Collectables::Stack
