#pragma once
// A racer's stack tower: whether there is room for one more item, where it goes (which tower
// foot, how high), and the list of carried items, oldest first. Items fill tower 0 up to the
// capacity, then tower 1, and so on; the tower index is the count over the capacity.
//
// The tower index never reads past the tower feet: a count that would put the next item on a
// foot the racer does not have counts as a full tower. The count never goes below 0, so the
// index never goes below the first foot either.
//
// Jump targets. An item jumps to its slot from where it is: the jump reads the slot's place
// once, when it starts. So each foot has one target entity beside it, made when the racer
// starts, and AddStack puts it at the slot asked for; taking items in play makes no entities.
#include <vector>

#include "core/entity.h"
#include "core/fields.h"
#include "core/transform.h"

namespace Collectables::Stack {

class Point;
class PlayerStack;

class StackManager : public engine::Component {
 public:
  static constexpr double kMaxOffset = 100;  // world units
  static constexpr size_t kCarriedReserved = 64;  // room in the carried list, made at the start

  engine::Ref<engine::Entity> stackPointParent;
  float stackOffSetIncreaseHorizontal = 0;

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("stackPointParent", &StackManager::stackPointParent);
    f.Add("stackOffSetIncreaseHorizontal", &StackManager::stackOffSetIncreaseHorizontal, 0.0f).Within(-kMaxOffset, kMaxOffset);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  virtual bool CanTakeStack();
  void OnCreate() override { CreationStep(); }
  void OnStart() override { MakeJumpTargets(); }

  void SetStackTowerAdded(int amount) { _addedStackTowerCount = amount; }
  void ResetStackTowerAdded() { _addedStackTowerCount = 0; }
  void SetStackTowerCapacity(int amount) { _addedStackTowerCapacityCount = amount; }
  void ResetStackTowerCapacity() { _addedStackTowerCapacityCount = 0; }
  int GetStackCount() const { return _stackCount; }
  // The newest carried item, taken off the list; none when the list is empty.
  PlayerStack* PopStack();
  // Counts `stack` as carried and returns the jump target where it goes, good until the next
  // call (the jump reads it as it starts); null when the tower index has no foot (CanTakeStack()
  // is false then).
  engine::Transform* AddStack(PlayerStack* stack);
  void SetStackCountLimits(int stackTowerCount, int stackTowerCapacity);
  void OnPlayerDead();
  void ChangeStackCount(int value);

  // An item that left this tower for another racer's: off the list, still counted.
  void Forget(const PlayerStack* stack);
  bool Carries(const PlayerStack* stack) const;
  int TowerIndex() const { return _stackPointIndex; }
  int TowerFootCount() const { return static_cast<int>(_playerStackPoints.size()); }
  size_t CarriedListSize() const { return _stacks.size(); }

  // The room left, as CanTakeStack() counts it (without its label): towers times capacity less
  // the count, and none when the next item's tower has no foot.
  bool HasRoom() const;

 protected:
  virtual void CreationStep();
  void RecomputeTowerIndex();
  void MakeJumpTargets();

  std::vector<engine::Ref<Point>> _playerStackPoints;
  std::vector<engine::Ref<engine::Entity>> _jumpTargets;  // one per foot, beside it
  int _stackCount = 0;
  int _stackPointIndex = 0;
  std::vector<engine::Ref<PlayerStack>> _stacks;
  int _stackTowerCount = 1;
  int _stackTowerCapacity = 0;
  int _addedStackTowerCount = 0;
  int _addedStackTowerCapacityCount = 0;
};

}  // namespace Collectables::Stack
