/*
 * Links a slot to its item and listens for the item being taken, dropping the subscription at the
 * first OnCollect.
 */
#include "game/collectables/stack/stack_holder.h"

namespace Collectables::Stack {

void StackHolder::AttachMeal(PlayerStack* stack) {
  playerStack = stack;
  if (stack) stack->OnCollect.Subscribe(CollectCallback());
}

void StackHolder::OnCollect(PlayerStack* stack) {
  if (stack) stack->OnCollect.Unsubscribe(CollectCallback());
}

}  // namespace Collectables::Stack
