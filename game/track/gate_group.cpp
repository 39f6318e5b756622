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

VehicleGate* GateGroup::GetRandomGate() const {
  for (;;) {
    VehicleGate* g = _gates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_gates.size())))].Get();
    if (g && !g->IsBusy()) return g;
  }
}
