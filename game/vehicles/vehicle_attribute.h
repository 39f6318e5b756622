#pragma once
// The vehicle catalogue of base speeds and rider poses: one VehicleAttribute per vehicle type,
// listed in a VehicleAttributeParent data asset and looked up by type.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/component_type.h"
#include "core/fields.h"
#include "game/racers/player_enums.h"
#include "game/vehicles/vehicle_type.h"

namespace Players::VehicleFolder {

struct VehicleAttribute {
  VehicleType vehicleType = VehicleType::None;
  float baseSpeed = 0;
  // The rider's pose on this vehicle.
  bool isPlayerOpen = true;
  glm::vec3 playerPosition{0.0f};
  AnimState currentState = AnimState::Idle;

  static void DeclareFields(engine::FieldList<VehicleAttribute>& f) {
    f.Add("vehicleType", &VehicleAttribute::vehicleType, VehicleType::None);
    f.Add("baseSpeed", &VehicleAttribute::baseSpeed, 0.0f);
    f.Add("isPlayerOpen", &VehicleAttribute::isPlayerOpen, true);
    f.Add("playerPosition", &VehicleAttribute::playerPosition, glm::vec3(0.0f));
    f.Add("currentState", &VehicleAttribute::currentState, AnimState::Idle);
  }
};

struct VehicleAttributeParent {
  std::vector<VehicleAttribute> vehicleAttributeList;

  static void DeclareFields(engine::FieldList<VehicleAttributeParent>& f) {
    f.Add("vehicleAttributeList", &VehicleAttributeParent::vehicleAttributeList);
  }

  // The first entry of the type, in list order; null when there is none.
  const VehicleAttribute* GetVehicleAttributeByType(VehicleType type) const {
    for (const VehicleAttribute& a : vehicleAttributeList) {
      if (a.vehicleType == type) return &a;
    }
    return nullptr;
  }

  // Rules of the data, reported against the field of the component that uses the asset.
  void Validate(const std::string& field, std::vector<engine::FieldIssue>& issues) const;
};

}  // namespace Players::VehicleFolder
