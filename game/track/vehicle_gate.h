#pragma once
// A vehicle gate across the track: a racer driving through it is switched to the gate's vehicle
// (an empty gate switches nobody) and the gate folds away behind it, closed for everybody. A
// racer takes at most one gate of each group (GateGroup); a racer already riding the gate's
// vehicle passes through without using it. A rival that passes a gate picks a new destination.
#include "core/event.h"
#include "core/fields.h"
#include "game/track/player_interactable_base.h"
#include "game/vehicles/vehicle_type.h"
#include "tween/ease.h"

class GateGroup;

class VehicleGate : public PlayerInteractableBase {
 public:
  // Raised once per gate, when a racer is switched through it.
  static inline engine::Event<VehicleGate*, Players::PlayerBase*> OnVehicleGateTriggered;

  Players::VehicleFolder::VehicleType vehicleType = Players::VehicleFolder::VehicleType::None;
  engine::Ref<engine::Entity> gateUpperPart;  // the sign, hidden when the gate closes
  bool isEmptyGate = false;
  float closeTime = 0.5f;
  engine::EaseType closeEase = engine::EaseType::Linear;

  static void DeclareFields(engine::FieldList<VehicleGate>& f) {
    f.Add("vehicleType", &VehicleGate::vehicleType);
    f.Add("gateUpperPart", &VehicleGate::gateUpperPart);
    f.Add("isEmptyGate", &VehicleGate::isEmptyGate, false);
    f.Add("closeTime", &VehicleGate::closeTime, 0.5f).AtLeast(0);
    f.Add("closeEase", &VehicleGate::closeEase);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override;
  void OnPlayerTriggered(Players::PlayerBase* playerBase) override;
  void OnPlayerTriggeredExit(Players::PlayerBase*) override {}
  bool PreOnTriggerCondition() override { return true; }

  bool IsBusy() const { return _isBusy; }
  GateGroup* Group() const { return _gateGroup.Get(); }

 private:
  void CloseGate();

  engine::Ref<GateGroup> _gateGroup;
  bool _isBusy = false;
};
