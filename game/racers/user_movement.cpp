#include "game/racers/user_movement.h"

#include <algorithm>

#include "core/world.h"
#include "game/ui/ui_manager.h"

namespace Players {

glm::vec3 UserMovement::Direction(glm::vec2 inputs) {
  glm::vec3 d(inputs.x, 0.0f, inputs.y);
  const float length = glm::length(d);
  return length > 0.00001f ? d / length : glm::vec3(0.0f);
}

float UserMovement::Pace() const { return std::max(0.0f, (speed + VehicleBaseSpeed) * SpeedMultiplier); }

glm::vec2 UserMovement::GetInputs() const {
  UI::UIManager* ui = UI::UIManager::Instance();
  if (!ui || !ui->ALWAYSONCANVAS || !ui->ALWAYSONCANVAS->joyStickCanvas) return {0, 0};
  const engine::ui::Joystick* stick = ui->ALWAYSONCANVAS->joyStickCanvas->joyStick.Get();
  return stick ? glm::vec2(stick->Horizontal(), stick->Vertical()) : glm::vec2(0.0f);
}

void UserMovement::OnUpdate() {
  if (!CanMove) return;
  _inputs = GetInputs();
  Move();
}

void UserMovement::Move() {
  if (!CanMove) return;
  const glm::vec3 d = Direction(_inputs);
  const float step = Pace() * world().time().DeltaTime();
  transform().Translate(d * step, engine::Space::Self);
}

void UserMovement::OnPhysicsStep() {
  if (CanMove) RotationIdle();
}

void UserMovement::RotationIdle() {
  const glm::vec3 d = Direction(_inputs);
  if (glm::dot(d, d) < 9.9999994e-11f || !childMesh) return;
  engine::Transform& body = childMesh->transform();
  body.LookAt(body.Position() + d);
}

}  // namespace Players
