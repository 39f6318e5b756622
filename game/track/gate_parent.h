#pragma once
// Every row of gates of a level (the level context holds it as gateParent). It answers which
// row lies ahead of a racer: the first row with a gate still open at least kLookAhead units
// further along the track (+Z), else the finish row.
#include <vector>

#include "core/entity.h"

namespace Players {
class PlayerBase;
}
class GateGroup;

class GateParent : public engine::Component {
 public:
  static constexpr float kLookAhead = 70.0f;

  void OnCreate() override;

  GateGroup* GetGateGroup(const Players::PlayerBase& playerBase) const;
  const std::vector<engine::Ref<GateGroup>>& GateGroups() const { return _gateGroups; }

 private:
  std::vector<engine::Ref<GateGroup>> _gateGroups;
};
