#pragma once
// Two small behaviours: LookAtToCamera keeps its entity facing the main camera;
// SetStateWhenPlayerTouch switches the game state the first time a "Player" touches it.
#include "core/component.h"
#include "core/fields.h"
#include "game/flow/game_states.h"

namespace engine {
class Camera;
}

namespace Utilities {

class LookAtToCamera : public engine::Component {
 public:
  void OnUpdate() override;

 private:
  engine::Ref<engine::Camera> _cam;
};

class SetStateWhenPlayerTouch : public engine::Component {
 public:
  GameStates stateToSet = GameStates::MENU;
  static void DeclareFields(engine::FieldList<SetStateWhenPlayerTouch>& f) {
    f.Add("stateToSet", &SetStateWhenPlayerTouch::stateToSet);
  }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  bool AlreadyTouched() const { return _alreadyTouched; }

 private:
  void Touched(engine::Entity& other);
  bool _alreadyTouched = false;
};

}  // namespace Utilities
