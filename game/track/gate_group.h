#pragma once
// A row of vehicle gates across the track. A racer takes at most one gate of a row: the row
// lists the racers that passed one of its gates, for the whole level.
#include <vector>

#include "core/entity.h"
#include "core/fields.h"

namespace Players {
class PlayerBase;
}
class VehicleGate;

class GateGroup : public engine::Component {
 public:
  bool isFinish = false;  // the row that stands at the finish

  static void DeclareFields(engine::FieldList<GateGroup>& f) { f.Add("isFinish", &GateGroup::isFinish, false); }

  void OnCreate() override;

  bool IsPlayerOnList(const Players::PlayerBase* playerBase) const;
  void AddPlayerToList(Players::PlayerBase* playerBase);
  bool AreThereAnyAvailableGate() const;
  // A gate of the row that is not busy, drawn uniformly; none when every gate is busy.
  VehicleGate* GetRandomGate() const;

  const std::vector<engine::Ref<VehicleGate>>& Gates() const { return _gates; }

 private:
  std::vector<engine::Ref<VehicleGate>> _gates;
  std::vector<engine::Ref<Players::PlayerBase>> _players;
};
