/*
 * Keeps a racer's carried items as a count and a list, and turns the count into a tower foot and a
 * height. AddStack places the next slot from the count before it grows, and PopStack takes the
 * newest item back. The count and the list may differ, since Forget changes only the list and
 * ChangeStackCount only the count. The count decides room and position, so code that changes it or
 * the base capacity must call RecomputeTowerIndex afterwards.
 */
#include "game/collectables/stack/stack_manager.h"

#include <algorithm>

#include "core/world.h"
#include "game/collectables/stack/player_stack.h"
#include "game/collectables/stack/point.h"
#include "game/core/field_rules.h"

namespace Collectables::Stack {

void StackManager::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  Utilities::RequireSet(stackPointParent, "stackPointParent", issues);
  if (stackPointParent && !stackPointParent->FindComponentInDescendants<Point>(true)) {
    issues.push_back({"stackPointParent", "has no tower foot (Point) in or below it"});
  }
}

// Rebuilt from scratch, so a second run does not add the feet twice.
void StackManager::CreationStep() {
  _playerStackPoints.clear();
  if (!stackPointParent) return;
  std::vector<Point*> feet;
  stackPointParent->FindComponentsInDescendants<Point>(feet);
  for (Point* p : feet) _playerStackPoints.emplace_back(p);
}

void StackManager::MakeJumpTargets() {
  _stacks.reserve(kCarriedReserved);
  _jumpTargets.resize(_playerStackPoints.size());
  for (size_t i = 0; i < _playerStackPoints.size(); ++i) {
    // Targets already made are kept and missing feet skipped, which lets AddStack call this again
    // without creating duplicates.
    if (_jumpTargets[i] || !_playerStackPoints[i]) continue;
    engine::Entity& foot = _playerStackPoints[i]->entity();
    _jumpTargets[i] = world().CreateEntity(foot.Name() + " jump target", foot.Parent());
    // Carried items stand beside the feet, as children of the same entity.
    if (engine::Entity* tower = foot.Parent()) tower->ReserveChildren(tower->Children().size() + kCarriedReserved);
  }
}

bool StackManager::HasRoom() const {
  const long long towers = static_cast<long long>(_stackTowerCount) + _addedStackTowerCount;
  const long long capacity = static_cast<long long>(_stackTowerCapacity) + _addedStackTowerCapacityCount;
  // Two towers of 5 with 7 items leave 10 - 7 = 3. The product is made in long long to avoid int
  // overflow.
  if (towers * capacity - _stackCount <= 0) return false;
  // Room by number is not enough: with 2 towers of 5 but one foot, the sixth item would need foot
  // 1, so a count of 5 is already full.
  return _stackPointIndex >= 0 && _stackPointIndex < TowerFootCount();
}

bool StackManager::CanTakeStack() { return HasRoom(); }

// Integer division: with a capacity of 5, counts 0 to 4 give tower 0 and 5 to 9 tower 1. A
// capacity of 0 gives tower 0 instead of dividing by zero. Added capacity is not used here.
void StackManager::RecomputeTowerIndex() { _stackPointIndex = _stackTowerCapacity > 0 ? _stackCount / _stackTowerCapacity : 0; }

engine::Transform* StackManager::AddStack(PlayerStack* stack) {
  const int k = _stackCount;
  const int t = _stackPointIndex;
  if (t < 0 || t >= TowerFootCount() || !_playerStackPoints[static_cast<size_t>(t)]) return nullptr;
  engine::Entity& foot = _playerStackPoints[static_cast<size_t>(t)]->entity();
  const glm::vec3 p = foot.transform().LocalPosition();
  // OnStart normally made these; the call covers an item added before it.
  MakeJumpTargets();
  engine::Entity* target = _jumpTargets[static_cast<size_t>(t)].Get();
  if (!target) return nullptr;
  // Height within its own tower: item k = 7 with capacity 5 goes on tower 1 at level 7 - 5 = 2.
  const float level = static_cast<float>(k - t * _stackTowerCapacity);
  // The offset runs along the local y axis, whatever its name says: level 2 with an offset of 0.3
  // lies 0.6 above the foot.
  target->transform().SetLocalPosition(p + glm::vec3(0, 1, 0) * level * stackOffSetIncreaseHorizontal);
  target->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  _stacks.emplace_back(stack);
  _stackCount = k + 1;
  RecomputeTowerIndex();
  return &target->transform();
}

PlayerStack* StackManager::PopStack() {
  PlayerStack* last = nullptr;
  while (!_stacks.empty() && !last) {  // an item destroyed meanwhile is skipped, not handed out
    last = _stacks.back().Get();
    _stacks.pop_back();
  }
  // Lowered by one however many dead entries were skipped, and even if no item was found. Callers
  // must therefore accept null while the count was above 0.
  _stackCount = std::max(0, _stackCount - 1);
  RecomputeTowerIndex();
  return last;
}

// Moves only the index for the next item; items already placed stay where they are.
void StackManager::SetStackCountLimits(int stackTowerCount, int stackTowerCapacity) {
  _stackTowerCount = stackTowerCount;
  _stackTowerCapacity = stackTowerCapacity;
  RecomputeTowerIndex();
}

void StackManager::OnPlayerDead() {
  for (int i = 0; i < _stackCount; ++i) {
    if (!_stacks.empty()) _stacks.erase(_stacks.begin());
    --_stackCount;
    RecomputeTowerIndex();
  }
}

// A negative value stops at 0: a count of 3 changed by -5 becomes 0. The carried list is not
// touched.
void StackManager::ChangeStackCount(int value) {
  _stackCount = std::max(0, _stackCount + value);
  RecomputeTowerIndex();
}

void StackManager::Forget(const PlayerStack* stack) {
  std::erase_if(_stacks, [stack](const engine::Ref<PlayerStack>& s) { return s.Get() == stack; });
}

bool StackManager::Carries(const PlayerStack* stack) const {
  return std::any_of(_stacks.begin(), _stacks.end(), [stack](const engine::Ref<PlayerStack>& s) { return s.Get() == stack; });
}

}  // namespace Collectables::Stack
