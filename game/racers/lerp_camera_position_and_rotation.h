/*
 * Blends an entity's position and rotation towards a fixed pose by a fraction of the remaining gap
 * per physics step. A single flag gates the movement: Run() sets it in the plain form, and a
 * matching game state also sets it in the derived one. Nothing here clears it again, so the pose
 * keeps being enforced against other movement.
 */
#pragma once
// Glides its entity to a fixed camera pose, every physics step, once Run() is called (and holds
// it there from then on). The stated form starts itself when the game enters `stateToRun`.
#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/entity.h"
#include "core/event.h"
#include "core/fields.h"
#include "core/world.h"
#include "game/flow/game_state_event.h"

namespace CameraScripts {

class LerpCameraPositionAndRotation : public engine::Component {
 public:
  float smoothness = 3;
  glm::vec3 cameraPosition{0.0f};
  glm::vec3 cameraRotation{0.0f};  // Euler degrees

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("smoothness", &LerpCameraPositionAndRotation::smoothness, 3.0f);
    f.Add("cameraPosition", &LerpCameraPositionAndRotation::cameraPosition);
    f.Add("cameraRotation", &LerpCameraPositionAndRotation::cameraRotation);
  }

  // The angles are converted once, so a later change to cameraRotation has no effect, whereas
  // cameraPosition is read afresh at each step.
  void OnStart() override { _cameraRotationEuler = engine::Transform::QuatFromEuler(cameraRotation); }
  void Run() { _isActive = true; }
  bool IsActive() const { return _isActive; }

  void OnPhysicsStep() override {
    if (!_isActive) return;
    const float t = world().time().DeltaTime() * smoothness;
    engine::Transform& tr = transform();
    // Position and rotation share the same clamped fraction, so they close in together: at
    // smoothness 3 a step of 0.02 s covers 0.06 of both gaps.
    const glm::quat rotation = Nlerp(tr.Rotation(), _cameraRotationEuler, std::clamp(t, 0.0f, 1.0f));
    const glm::vec3 p = tr.Position();
    tr.SetPositionAndRotation(p + (cameraPosition - p) * std::clamp(t, 0.0f, 1.0f), rotation);
  }

 protected:
  bool _isActive = false;

  // Normalised linear interpolation along the shorter way round.
  static glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    // A quaternion and its negative are the same rotation. A negative dot product means b lies on
    // the far side, so flipping it avoids turning the long way round.
    if (glm::dot(a, b) < 0) b = -b;
    // Blending components shortens the result: halfway between two unit quaternions with dot
    // product 0 the length is about 0.71. Normalising makes it a valid rotation again.
    return glm::normalize(glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                    a.z + (b.z - a.z) * t));
  }

 private:
  // Identity until OnStart fills it in.
  glm::quat _cameraRotationEuler{1, 0, 0, 0};
};

class StatedLerpCameraPositionAndRotation : public LerpCameraPositionAndRotation {
 public:
  GameStates stateToRun = GameStates::MENU;

  static void DeclareFields(engine::FieldList<StatedLerpCameraPositionAndRotation>& f) {
    LerpCameraPositionAndRotation::DeclareFields(f);
    f.Add("stateToRun", &StatedLerpCameraPositionAndRotation::stateToRun);
  }

  void OnEnable() override { Managers::GameStateEvent::OnGameStateChange.Subscribe(Callback()); }
  void OnDisable() override { Managers::GameStateEvent::OnGameStateChange.Unsubscribe(Callback()); }

 private:
  // Leaving stateToRun does not stop the glide; only entering it matters.
  void StateChanged(GameStates state) {
    if (state == stateToRun) _isActive = true;
  }
  // Builds the delegate in one place, so that unsubscribing names exactly the binding that was
  // subscribed.
  engine::Delegate<void(GameStates)> Callback() {
    return engine::Delegate<void(GameStates)>::Bind<&StatedLerpCameraPositionAndRotation::StateChanged>(this);
  }
};

}  // namespace CameraScripts
