#pragma once
// One part of a vehicle body, a trigger volume: a racer driving into it hits the vehicle (its
// group counts the hit), and the part throws car pieces onto the track built from its own
// visual pieces, which it hides one by one as they fly off (dropCount per hit, twice as many on
// the hit that breaks the vehicle). A part whose visual pieces are all gone still throws: the
// pieces leave from the part itself in the colour of its first visual piece.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/entity.h"
#include "core/fields.h"
#include "physics/collider.h"
#include "render/particle_effect.h"

namespace Players {
class PlayerBase;
}

namespace Players::VehicleFolder {

class VehiclePartParent;
class VehiclePiece;

class VehiclePart final : public engine::Component {
 public:
  engine::Ref<engine::ParticleEffect> hitEffect;
  int dropCount = 30;

  static void DeclareFields(engine::FieldList<VehiclePart>& f) {
    f.Add("hitEffect", &VehiclePart::hitEffect);
    f.Add("dropCount", &VehiclePart::dropCount, 30);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (dropCount < 0) issues.push_back({"dropCount", "must not be negative"});
  }
  static void DescribeFieldRules(std::vector<engine::FieldIssue>& rules) {
    rules.push_back({"dropCount", "must not be negative"});
  }

  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void Impact(int multiplier);
  void SpawnRandomCollectablePieces(int multiplier);
  // An unthrown visual piece, uniformly among those left; -1 when every one was thrown.
  int GetRandomIndex() const;
  glm::vec3 CalculateDirection(const engine::Transform& pieceTransform) const;
  void SetParentTrigger(Players::PlayerBase* otherPlayerBase);
  void ResetParentTrigger(Players::PlayerBase* otherPlayerBase);

  const std::vector<VehiclePiece*>& VehiclePieces() const { return _vehiclePieces; }
  const std::vector<VehiclePiece*>& UsedVehiclePieces() const { return _usedVehiclePieces; }
  // Every visual piece back in place.
  void Refit();

 private:
  std::vector<VehiclePiece*> _vehiclePieces;
  std::vector<VehiclePiece*> _usedVehiclePieces;
  std::vector<uint8_t> _thrown;  // per visual piece
  VehiclePartParent* _vehiclePartParent = nullptr;
};

}  // namespace Players::VehicleFolder
