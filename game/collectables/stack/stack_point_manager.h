#pragma once
// The columns beside a tank. Delivered items go to the columns in turn (0, 1, ... last, 0, ...),
// skipping a full column; a rival's tank would fill the lowest column first. When every column
// is full there is no slot, and the tank counts as full.
#include <stack>
#include <vector>

#include "core/fields.h"
#include "game/collectables/stack/stack_point.h"

namespace Collectables::Stack {

class StackPointManager : public engine::Component {
 public:
  static constexpr size_t kMaxColumns = 100;

  std::vector<engine::Ref<StackPoint>> stackPoints;

  static void DeclareFields(engine::FieldList<StackPointManager>& f) {
    f.Add("stackPoints", &StackPointManager::stackPoints).MaxCount(kMaxColumns);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  // Puts the item into the next slot and makes it jump there; false (nothing moves) when every
  // column is full.
  bool GiveStack(PlayerStack* playerStack, bool isAiTank, std::function<void()> onStacked = {});
  StackHolder* GetHolderPoint(bool isAiTank);
  StackPoint* GetLowestStackPoint() const;
  std::stack<PlayerStack*> PullAllStacks();
  void Remove();

  bool HasFreeSlot() const;
  int SlotCount() const { return static_cast<int>(stackPoints.size()) * StackPoint::kSlots; }
  int LastColumn() const { return _index; }

 private:
  int _index = -1;
};

}  // namespace Collectables::Stack
