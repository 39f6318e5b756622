/*
 * Fills a column with cloned holders at creation and then runs it as a last-in, first-out stack on
 * one counter, which is both the number of slots in use and the index of the next free one.
 */
#include "game/collectables/stack/stack_point.h"

#include "core/world.h"

namespace Collectables::Stack {

void StackPoint::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (!stackHolder) {
    issues.push_back({"stackHolder", "must name the holder template"});
  } else if (!stackHolder->Root() || !stackHolder->Root()->FindComponent<StackHolder>()) {
    issues.push_back({"stackHolder", "the template's root has no StackHolder"});
  }
}

void StackPoint::OnCreate() { GenerateStackPoints(); }

void StackPoint::GenerateStackPoints() {
  if (!stackHolder || !stackHolder->Root()) return;
  for (int i = 0; i < kSlots; ++i) {
    engine::Entity* clone = world().Clone(*stackHolder->Root(), {.parent = &entity(), .keepLocalPlacement = true});
    // Slot 0 sits at the column's own origin; with an offset of 0.5, slot 3 sits at height 1.5.
    clone->transform().SetLocalPosition(glm::vec3(0, 1, 0) * (static_cast<float>(i) * stackOffSetIncrease));
    clone->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    _stackHolders[static_cast<size_t>(i)] = clone->FindComponent<StackHolder>();
  }
}

StackHolder* StackPoint::GetTargetPoint() {
  if (IsFull()) return nullptr;
  return _stackHolders[static_cast<size_t>(_stackCount++)].Get();
}

void StackPoint::RemoveOrder() {
  if (_stackCount > 0) --_stackCount;
}

PlayerStack* StackPoint::RemoveAndDontAddedPool() {
  if (_stackCount <= 0) return nullptr;
  // The count drops first, so a count of 5 reads slot 4; it drops even when that holder is gone.
  StackHolder* holder = _stackHolders[static_cast<size_t>(--_stackCount)].Get();
  return holder ? holder->playerStack.Get() : nullptr;
}

}  // namespace Collectables::Stack
