/*
 * Turns contact with a part into a hit and a hit into flying car pieces. A racer entering the
 * trigger is listed with the part group, which decides whether the hit counts and then calls back
 * into Impact here. Impact takes pieces from the racer's spawner and launches them from randomly
 * chosen visual pieces, which are hidden as they are used. _thrown and _usedVehiclePieces record
 * the same set and must change together until Refit empties both.
 */
#include "game/vehicles/vehicle_part.h"

#include "core/random.h"
#include "game/collectables/collectable_car_piece.h"
#include "game/collectables/collectable_car_piece_spawner.h"
#include "game/racers/player_base.h"
#include "game/vehicles/vehicle_part_parent.h"
#include "game/vehicles/vehicle_piece.h"
#include "render/renderer.h"

namespace Players::VehicleFolder {

void VehiclePart::OnCreate() {
  _vehiclePartParent = entity().FindComponentUpward<VehiclePartParent>();
  _vehiclePieces.clear();
  entity().FindComponentsInDescendants(_vehiclePieces);
  _thrown.assign(_vehiclePieces.size(), 0);
  // A visual piece is used at most once between refits, so this capacity suffices and throwing
  // does not grow the list.
  _usedVehiclePieces.reserve(_vehiclePieces.size());
}

void VehiclePart::OnTriggerEnter(engine::Collider& other) {
  Players::PlayerBase* p = other.entity().FindComponentUpward<Players::PlayerBase>();
  // CanTrigger is false for a racer already listed, so touching a second part of the same vehicle
  // adds no further hit.
  if (!p || !_vehiclePartParent || !_vehiclePartParent->CanTrigger(p)) return;
  SetParentTrigger(p);
}

void VehiclePart::OnTriggerExit(engine::Collider& other) {
  Players::PlayerBase* p = other.entity().FindComponentUpward<Players::PlayerBase>();
  // Here the test is reversed: a racer that CanTrigger accepts is not listed, and there is nothing
  // to remove.
  if (!p || !_vehiclePartParent || _vehiclePartParent->CanTrigger(p)) return;
  _vehiclePartParent->RemovePlayerFromTriggerList(p);
}

// Needs a part group, which OnTriggerEnter has checked. The racer is listed even if the group then
// refuses the hit, so a refused contact is not tried again at the next part.
void VehiclePart::SetParentTrigger(Players::PlayerBase* otherPlayerBase) {
  _vehiclePartParent->AddPlayerToTriggerList(otherPlayerBase);
  _vehiclePartParent->Impact(*this, otherPlayerBase);
}

void VehiclePart::ResetParentTrigger(Players::PlayerBase* otherPlayerBase) {
  if (_vehiclePartParent) _vehiclePartParent->RemovePlayerFromTriggerList(otherPlayerBase);
}

void VehiclePart::Impact(int multiplier) {
  SpawnRandomCollectablePieces(multiplier);
  if (hitEffect) hitEffect->Play();
}

int VehiclePart::GetRandomIndex() const {
  const int left = static_cast<int>(_vehiclePieces.size() - _usedVehiclePieces.size());
  if (left <= 0) return -1;
  // k counts unthrown pieces, not indexes. With _thrown = {1, 0, 1, 0} two are left; k = 1 passes
  // over index 1, skips the thrown index 2 and returns 3.
  int k = engine::Random::Range(0, left);
  for (size_t i = 0; i < _vehiclePieces.size(); ++i) {
    if (_thrown[i]) continue;
    if (k-- == 0) return static_cast<int>(i);
  }
  return -1;
}

// Unit vector from the piece toward the group's centre: a piece at (3, 0, 0) with the centre at
// the origin gives (-1, 0, 0). It is zero when there is no centre or the two points coincide,
// which avoids dividing by a zero length.
glm::vec3 VehiclePart::CalculateDirection(const engine::Transform& pieceTransform) const {
  if (!_vehiclePartParent || !_vehiclePartParent->centerTransform) return glm::vec3(0.0f);
  const glm::vec3 v = _vehiclePartParent->centerTransform->transform().Position() - pieceTransform.Position();
  const float length = glm::length(v);
  return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

void VehiclePart::SpawnRandomCollectablePieces(int multiplier) {
  // With the default dropCount of 30, a normal hit asks for 30 pieces and the breaking hit for 60.
  const int n = multiplier * dropCount;
  auto* spawner = entity().FindComponentUpward<Collectables::CollectableCarPieceSpawner>();
  Players::PlayerBase* owner = entity().FindComponentUpward<Players::PlayerBase>();
  if (!spawner || n <= 0) return;
  spawner->SpawnCarPieces(n);
  // With no visual piece left, pieces leave from the part in its first piece's colour.
  const engine::Renderer* firstLook =
      _vehiclePieces.empty() ? nullptr : _vehiclePieces.front()->entity().FindComponent<engine::Renderer>();
  int thrown = 0;
  for (int i = 0; i < n; ++i) {
    Collectables::CollectableCarPiece* c = spawner->GetPiece(i);
    // Skipped before a visual piece is chosen, so no visual piece disappears without a car piece
    // to replace it.
    if (!c) continue;
    const int k = GetRandomIndex();
    VehiclePiece* v = k >= 0 ? _vehiclePieces[static_cast<size_t>(k)] : nullptr;
    const engine::Transform& from = v ? v->transform() : transform();
    const engine::Renderer* look = v ? v->entity().FindComponent<engine::Renderer>() : firstLook;
    c->PlayerBase = owner;
    c->transform().SetPosition(from.Position());
    c->OnImpact(CalculateDirection(from), look ? &look->Material() : nullptr);
    // Marking the piece takes it out of the next draw. With 10 visual pieces left and 30 to throw,
    // the first 10 leave from those and the other 20 from the part itself.
    if (v) {
      _thrown[static_cast<size_t>(k)] = 1;
      _usedVehiclePieces.push_back(v);
      v->entity().SetActive(false);
    }
    ++thrown;
  }
  // Reports the pieces really launched, which can be fewer than n.
  if (owner && thrown > 0) owner->Notify({.kind = RacerEventKind::Throw, .count = thrown});
}

void VehiclePart::Refit() {
  // Touches just the pieces this part hid.
  for (VehiclePiece* v : _usedVehiclePieces) v->entity().SetActive(true);
  _usedVehiclePieces.clear();
  std::fill(_thrown.begin(), _thrown.end(), 0);
}

}  // namespace Players::VehicleFolder
