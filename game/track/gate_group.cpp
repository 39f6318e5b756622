#include "game/track/gate_group.h"

#include <algorithm>

#include "core/random.h"
#include "game/racers/player_base.h"
#include "game/track/vehicle_gate.h"

void GateGroup::OnCreate() {
  std::vector<VehicleGate*> gates;
  entity().FindComponentsInDescendants(gates);
  _gates.assign(gates.begin(), gates.end());
  _players.reserve(8);
}

bool GateGroup::IsPlayerOnList(const Players::PlayerBase* playerBase) const {
  return std::any_of(_players.begin(), _players.end(),
                     [playerBase](const engine::Ref<Players::PlayerBase>& p) { return p.Get() == playerBase; });
}

void GateGroup::AddPlayerToList(Players::PlayerBase* playerBase) { _players.emplace_back(playerBase); }

bool GateGroup::AreThereAnyAvailableGate() const {
  return std::any_of(_gates.begin(), _gates.end(), [](const engine::Ref<VehicleGate>& g) { return g && !g->IsBusy(); });
}

// One draw among the open gates: the same odds as drawing among all and drawing again on a busy
// one, without drawing for ever when none is open.
VehicleGate* GateGroup::GetRandomGate() const {
  int open = 0;
  for (const auto& g : _gates) open += g && !g->IsBusy() ? 1 : 0;
  if (open == 0) return nullptr;
  int k = engine::Random::Range(0, open);
  for (const auto& g : _gates) {
    if (g && !g->IsBusy() && k-- == 0) return g.Get();
  }
  return nullptr;
}
