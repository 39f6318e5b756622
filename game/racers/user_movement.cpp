#include "game/racers/user_movement.h"

#include <algorithm>

#include "core/world.h"
#include "nav/navigation_world.h"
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
  if (!(step > 0) || glm::dot(d, d) == 0) return;
  engine::Transform& t = transform();
  glm::vec3 to = t.Position() + t.Rotation() * (d * step);
  KeepOnRoad(to);
  t.SetPosition(to);
}

void UserMovement::KeepOnRoad(glm::vec3& to) const {
  // The nearest point of the walkable mesh: on the road it is the point itself; beyond the edge
  // it is the edge point beside it, so the racer slides along the edge with the share of its
  // step that runs along it. Without a mesh (or far off it, thrown there) the racer moves freely.
  const engine::NavigationWorld* nav = engine::NavigationWorld::Find(world());
  if (!nav || !nav->HasMesh()) return;
  const std::optional<glm::vec3> on = nav->NearestPoint(to, kRoadReach);
  if (!on) return;
  to.x = on->x;
  to.z = on->z;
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
