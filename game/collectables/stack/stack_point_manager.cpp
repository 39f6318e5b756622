/*
 * Spreads delivered items over several columns and takes them back. A delivery first claims a slot
 * through GetHolderPoint, which raises that column's count, and then attaches the item and sends
 * it jumping there. Ordinary deliveries take turns by way of _index, while the isAiTank path
 * compares counts and leaves _index alone.
 */
#include "game/collectables/stack/stack_point_manager.h"

namespace Collectables::Stack {

void StackPointManager::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (stackPoints.empty()) issues.push_back({"stackPoints", "needs at least one column"});
  for (size_t i = 0; i < stackPoints.size(); ++i) {
    if (!stackPoints[i]) issues.push_back({"stackPoints[" + std::to_string(i) + "]", "must be set"});
  }
}

bool StackPointManager::HasFreeSlot() const {
  for (const auto& column : stackPoints) {
    if (column && !column->IsFull()) return true;
  }
  return false;
}

StackHolder* StackPointManager::GetHolderPoint(bool isAiTank) {
  if (isAiTank) {
    StackPoint* lowest = GetLowestStackPoint();
    // The columns share one limit, so a full lowest column means the others are full too, and
    // GetTargetPoint gives null.
    return lowest ? lowest->GetTargetPoint() : nullptr;
  }
  const int n = static_cast<int>(stackPoints.size());
  for (int tried = 0; tried < n; ++tried) {
    // Starting from -1, the first delivery tries column 0; _index stays on the column served, so
    // the next search begins one further.
    _index += 1;
    if (_index >= n) _index = 0;
    StackPoint* column = stackPoints[static_cast<size_t>(_index)].Get();
    if (column && !column->IsFull()) return column->GetTargetPoint();
  }
  return nullptr;
}

StackPoint* StackPointManager::GetLowestStackPoint() const {
  StackPoint* lowest = nullptr;
  for (const auto& column : stackPoints) {
    if (column && (!lowest || column->GetStackCount() < lowest->GetStackCount())) lowest = column.Get();
  }
  return lowest;
}

bool StackPointManager::GiveStack(PlayerStack* playerStack, bool isAiTank, std::function<void()> onStacked) {
  if (!playerStack) return false;
  StackHolder* holder = GetHolderPoint(isAiTank);
  if (!holder) return false;
  holder->AttachMeal(playerStack);
  playerStack->SetCanCollect(false);  // a delivered item stays in its tank
  playerStack->Jump(holder->transform(), true, true, std::move(onStacked));
  return true;
}

std::stack<PlayerStack*> StackPointManager::PullAllStacks() {
  std::stack<PlayerStack*> out;
  for (const auto& column : stackPoints) {
    if (!column) continue;
    // n is read beforehand because each removal lowers the count. Items are pushed top first, so
    // the first one popped is the bottom item of the last filled column.
    const int n = column->GetStackCount();
    for (int i = 0; i < n; ++i) out.push(column->RemoveAndDontAddedPool());
  }
  return out;
}

void StackPointManager::Remove() {
  StackPoint* largest = nullptr;
  for (const auto& column : stackPoints) {
    // On a tie the earlier column wins: counts 3, 5, 5 lower the second.
    if (column && (!largest || column->GetStackCount() > largest->GetStackCount())) largest = column.Get();
  }
  if (largest) largest->RemoveOrder();
}

}  // namespace Collectables::Stack
