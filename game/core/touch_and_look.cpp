/*
 * Turns an entity towards a camera that it looks up once and keeps while it exists, and switches
 * the game state on the first contact with an entity tagged Player, by trigger or collision.
 */
#include "game/core/touch_and_look.h"

#include "core/entity.h"
#include "game/flow/game_manager.h"
#include "physics/collider.h"
#include "physics/collision.h"
#include "render/camera.h"

namespace Utilities {

void LookAtToCamera::OnUpdate() {
  if (engine::Camera* cam = _cam.Get()) {
    transform().LookAt(cam->transform().Position());
  } else {
    // The update that finds the camera does not turn the entity; turning starts with the next one.
    _cam = engine::Camera::Main(world());
  }
}

void SetStateWhenPlayerTouch::OnTriggerEnter(engine::Collider& other) { Touched(other.entity()); }

void SetStateWhenPlayerTouch::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider) Touched(collision.collider->entity());
}

void SetStateWhenPlayerTouch::Touched(engine::Entity& other) {
  if (other.Tag() != "Player" || _alreadyTouched) return;
  // Set before the state change and never cleared, so later contacts are ignored.
  _alreadyTouched = true;
  Managers::GameManager::Instance()->SetState(stateToSet);
}

}  // namespace Utilities
