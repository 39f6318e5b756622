#pragma once
// One column of a tank: kSlots holders cloned from the stackHolder template when it is made,
// stackOffSetIncrease apart upwards, handed out bottom first. A full column hands out nothing.
#include <array>

#include "core/assets.h"
#include "core/fields.h"
#include "game/collectables/stack/stack_holder.h"

namespace Collectables::Stack {

class StackPoint : public engine::Component {
 public:
  static constexpr int kSlots = 30;
  static constexpr double kMaxOffset = 100;  // world units

  engine::AssetRef<engine::EntityTemplate> stackHolder;
  float stackOffSetIncrease = 0;

  static void DeclareFields(engine::FieldList<StackPoint>& f) {
    f.Add("stackHolder", &StackPoint::stackHolder);
    f.Add("stackOffSetIncrease", &StackPoint::stackOffSetIncrease, 0.0f).Within(-kMaxOffset, kMaxOffset);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override;

  int GetStackCount() const { return _stackCount; }
  bool IsFull() const { return _stackCount >= kSlots; }
  // The next free slot (counted as handed out), or null when the column is full.
  StackHolder* GetTargetPoint();
  void RemoveOrder();
  // The top slot's item, no longer counted; none when nothing is counted.
  PlayerStack* RemoveAndDontAddedPool();
  StackHolder* Slot(int i) const { return i >= 0 && i < kSlots ? _stackHolders[static_cast<size_t>(i)].Get() : nullptr; }

 private:
  void GenerateStackPoints();

  std::array<engine::Ref<StackHolder>, kSlots> _stackHolders;
  int _stackCount = 0;
};

}  // namespace Collectables::Stack
