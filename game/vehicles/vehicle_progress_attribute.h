#pragma once
// The evolution chain: per vehicle type, its successor, how many collected pieces lead there and
// how the racer's scale and the camera offset grow on the way. A VehicleProgressAttribute data
// asset holds one VehicleProgressStruct per type; lookups copy the record.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/assets.h"
#include "core/component_type.h"
#include "core/fields.h"
#include "game/vehicles/vehicle_type.h"
#include "render/sprite.h"

namespace Players::VehicleFolder {

struct VehicleProgressStruct {
  VehicleType vehicleType = VehicleType::None;
  VehicleType nextVehicleType = VehicleType::None;
  float nextVehicleCount = 0;
  glm::vec3 minScale{0.0f};
  glm::vec3 maxScale{0.0f};
  glm::vec3 startCamOffset{0.0f};
  glm::vec3 maxCamOffset{0.0f};
  engine::AssetRef<engine::Sprite> vehicleIcon;

  static void DeclareFields(engine::FieldList<VehicleProgressStruct>& f) {
    f.Add("vehicleType", &VehicleProgressStruct::vehicleType, VehicleType::None);
    f.Add("nextVehicleType", &VehicleProgressStruct::nextVehicleType, VehicleType::None);
    f.Add("nextVehicleCount", &VehicleProgressStruct::nextVehicleCount, 0.0f);
    f.Add("minScale", &VehicleProgressStruct::minScale, glm::vec3(0.0f));
    f.Add("maxScale", &VehicleProgressStruct::maxScale, glm::vec3(0.0f));
    f.Add("startCamOffset", &VehicleProgressStruct::startCamOffset, glm::vec3(0.0f));
    f.Add("maxCamOffset", &VehicleProgressStruct::maxCamOffset, glm::vec3(0.0f));
    f.Add("vehicleIcon", &VehicleProgressStruct::vehicleIcon);
  }
};

struct VehicleProgressAttribute {
  std::vector<VehicleProgressStruct> vehicleProgressStructs;

  static void DeclareFields(engine::FieldList<VehicleProgressAttribute>& f) {
    f.Add("vehicleProgressStructs", &VehicleProgressAttribute::vehicleProgressStructs);
  }

  // A copy of the first record of the type; all zero (successor None, count 0) when none.
  VehicleProgressStruct GetVehicleStructByType(VehicleType type) const {
    if (const VehicleProgressStruct* r = Find(type)) return *r;
    return {};
  }
  float GetNextCarCountByType(VehicleType type) const {
    const VehicleProgressStruct* r = Find(type);
    return r ? r->nextVehicleCount : 0.0f;
  }
  // The record itself, for per-piece reads that need no copy.
  const VehicleProgressStruct* Find(VehicleType type) const {
    for (const VehicleProgressStruct& r : vehicleProgressStructs) {
      if (r.vehicleType == type) return &r;
    }
    return nullptr;
  }

  void Validate(const std::string& field, std::vector<engine::FieldIssue>& issues) const;
};

}  // namespace Players::VehicleFolder
