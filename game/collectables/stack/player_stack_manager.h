/*
 * Sets up the base stack manager as a single tower whose height comes from a field.
 */
#pragma once
// A racer's stack manager: one tower of stackCapacity items.
#include "game/collectables/stack/stack_manager.h"

namespace Collectables::Stack {

class PlayerStackManager : public StackManager {
 public:
  static constexpr int kMaxCapacity = 1000;

  int stackCapacity = 0;

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    StackManager::DeclareFields(f);
    f.Add("stackCapacity", &PlayerStackManager::stackCapacity, 0).Within(0, kMaxCapacity);
  }

 protected:
  // A stackCapacity of 0 means no room at all: 1 × 0 - 0 is not above 0, unless capacity is added.
  void CreationStep() override {
    StackManager::CreationStep();
    _stackTowerCount = 1;
    _stackTowerCapacity = stackCapacity;
  }
};

}  // namespace Collectables::Stack
