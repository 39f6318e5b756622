#pragma once
// A car piece: thrown off a hit vehicle, it tumbles under physics onto the track; a racer
// other than its thrower that drives over it collects it, and it flies to that racer's collect
// point while shrinking, then returns to the level's piece pool.
//
// Pieces live in one pool of the main scene, so a thrown piece is not part of the level scene:
// the level context keeps a list of the pieces out of the pool and sends them all back when the
// level goes, so none is left lying on the next level's track.
#include <glm/glm.hpp>

#include "core/assets.h"
#include "core/entity.h"
#include "core/fields.h"
#include "game/collectables/collectable.h"
#include "game/core/pool_member.h"
#include "physics/rigid_body.h"
#include "render/material.h"
#include "render/renderer.h"

namespace Players {
class PlayerBase;
}
class LevelInfo;

namespace Collectables {

class CollectableCarPiece : public engine::Component,
                            public ICollectable,
                            public Structure::Pool_Spawner::IPoolMember {
 public:
  engine::Ref<engine::Renderer> currentRenderer;
  float forcePower = 100;
  float torqueValue = 20;
  float movementSmoothness = 10;
  // The racer whose vehicle threw the piece, and the racer collecting it.
  engine::Ref<Players::PlayerBase> PlayerBase;
  engine::Ref<Players::PlayerBase> TargetPlayerBase;

  static void DeclareFields(engine::FieldList<CollectableCarPiece>& f) {
    f.Add("currentRenderer", &CollectableCarPiece::currentRenderer);
    f.Add("forcePower", &CollectableCarPiece::forcePower, 100.0f);
    f.Add("torqueValue", &CollectableCarPiece::torqueValue, 20.0f);
    f.Add("movementSmoothness", &CollectableCarPiece::movementSmoothness, 10.0f);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override;
  void OnUpdate() override;

  void Collect() override;
  void OnEnterPool() override;
  void OnExitPool() override {}

  // Throws the piece along `direction` with a random spin, in `mat` (none: its own look).
  void OnImpact(const glm::vec3& direction, const engine::AssetRef<engine::Material>* mat);
  void UpdateComponents(bool on);

  bool CanCollect() const { return _canCollect; }
  // Back into the level's pool now, whatever it is doing.
  void ReturnToPool();

 private:
  friend class ::LevelInfo;
  engine::Ref<engine::RigidBody> _rb;
  bool _canCollect = true;
  // The level context that lists the piece as out of the pool, and its place in that list.
  engine::Ref<LevelInfo> _trackedBy;
  int _outIndex = -1;
};

}  // namespace Collectables
