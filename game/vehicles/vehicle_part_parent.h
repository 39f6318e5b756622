#pragma once
// The part group of one vehicle body: counts the hits the vehicle takes against its maximum,
// shows the remaining health on the racer's bar, breaks the racer down at the maximum and knocks
// it back from the hitter. Racers touching any part of the group are listed while they touch,
// so one contact counts one hit however many parts it touches. A contact in which either racer
// has finished, or after the level is over, is no hit at all.
#include <vector>

#include "core/entity.h"
#include "core/fields.h"

namespace Players {
class PlayerBase;
}

namespace Players::VehicleFolder {

class VehiclePart;

class VehiclePartParent final : public engine::Component {
 public:
  int maxCollisionCount = 1;
  engine::Ref<engine::Entity> centerTransform;
  bool IsBusy = false;

  static void DeclareFields(engine::FieldList<VehiclePartParent>& f) {
    f.Add("maxCollisionCount", &VehiclePartParent::maxCollisionCount, 1);
    f.Add("centerTransform", &VehiclePartParent::centerTransform);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;
  // ValidateFields in words, for the field reference.
  static void DescribeFieldRules(std::vector<engine::FieldIssue>& rules);

  void OnCreate() override;

  void Impact(VehiclePart& part, Players::PlayerBase* otherPlayerBase);
  // Counts one hit by `hitter`; breaks the racer down at the maximum.
  void CheckVehicleHealth(const Players::PlayerBase* hitter = nullptr);
  bool CanTrigger(const Players::PlayerBase* playerBase) const;
  void AddPlayerToTriggerList(Players::PlayerBase* playerBase);
  void RemovePlayerFromTriggerList(const Players::PlayerBase* pLayerBase);
  float GetHealthPer() const;

  int CurrentCollisionCount() const { return _currentCollisionCount; }
  Players::PlayerBase* Player() const { return _playerBase; }
  // No hits, nobody listed, not busy: as a fresh copy of the body.
  void Refit();

 private:
  Players::PlayerBase* _playerBase = nullptr;
  std::vector<engine::Ref<Players::PlayerBase>> _triggerPlayerList;
  int _currentCollisionCount = 0;
};

}  // namespace Players::VehicleFolder
