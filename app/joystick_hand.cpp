#include "joystick_hand.h"

#include "core/entity.h"
#include "ui/joystick.h"
#include "ui/rect_transform.h"
#include "ui/ui_system.h"

namespace app {

bool JoystickHand::Steer(const engine::ui::Joystick& stick, glm::vec2 direction) {
  const float length = glm::length(direction);
  if (!(length > 1e-4f)) {
    Lift();
    return true;
  }
  bool landed = false;
  if (!holding_) {
    const engine::ui::RectTransform* area = engine::ui::RectTransform::Of(stick.entity());
    glm::vec2 centre;
    if (!area || !engine::ui::ScriptedPointer::CenterOf(*area, centre)) return false;
    // Something in front of the area (a screen fading in) would take the touch.
    const engine::ui::RectTransform* hit = ui_.HitTest(centre);
    if (!hit || (hit != area && !hit->entity().IsDescendantOf(&area->entity()))) return false;
    landing_ = centre;
    pointer_.Press(landing_);
    holding_ = true;
    landed = true;
  }
  // Screen y grows downward; the joystick's up is the racer's forward.
  const glm::vec2 unit = direction / length;
  const glm::vec2 aim = landing_ + glm::vec2(unit.x, -unit.y) * kReachPixels;
  if (landed || glm::length(aim - aim_) > 0.25f) {
    pointer_.MoveTo(aim, 1);
    aim_ = aim;
  }
  return true;
}

void JoystickHand::Lift() {
  if (!holding_) return;
  pointer_.Release();
  holding_ = false;
}

}  // namespace app
