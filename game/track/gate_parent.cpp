/*
 * Collects the gate rows below it once, at creation, and picks the row a racer should head for.
 */
#include "game/track/gate_parent.h"

#include "game/racers/player_base.h"
#include "game/track/gate_group.h"

void GateParent::OnCreate() {
  std::vector<GateGroup*> groups;
  entity().FindComponentsInDescendants(groups);
  _gateGroups.assign(groups.begin(), groups.end());
}

GateGroup* GateParent::GetGateGroup(const Players::PlayerBase& playerBase) const {
  const float z = playerBase.transform().Position().z;
  for (const auto& ref : _gateGroups) {
    GateGroup* g = ref.Get();
    // The first match in list order wins, not the nearest. For a racer at z 100, a row at 169 is
    // passed over and one at 170 qualifies.
    if (g && g->AreThereAnyAvailableGate() && g->transform().Position().z >= z + kLookAhead) return g;
  }
  for (const auto& ref : _gateGroups) {
    if (GateGroup* g = ref.Get(); g && g->isFinish) return g;
  }
  return nullptr;
}
