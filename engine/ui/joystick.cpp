#include "ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "core/entity.h"
#include "input/input.h"

namespace engine::ui {
namespace {

glm::vec2 ClampLength(glm::vec2 v, float max) {
  const float len = glm::length(v);
  return len > max && len > 0 ? v * (max / len) : v;
}

// Moves an element so that its pivot sits at a local point of its parent element; the next
// layout takes the anchored position from there.
void PlaceAt(RectTransform& element, glm::vec2 pointInParent) {
  Transform& t = element.transform();
  t.SetLocalPosition({pointInParent, t.LocalPosition().z});
}

// The parent element through the hierarchy: the background may never have been laid out
// (it hides until the first press).
RectTransform* ParentOf(const RectTransform& element) {
  const Entity* parent = element.entity().Parent();
  return parent ? RectTransform::Of(*parent) : nullptr;
}

}  // namespace

void Joystick::OnPointerDown(const PointerEvent& e) {
  if (pointerId_ >= 0) return;
  RectTransform* bg = background.Get();
  if (RectTransform* area = bg ? ParentOf(*bg) : nullptr) {
    // Shown first, placed second: a ring that was never active is created by its showing, and
    // its creation takes the position it finds as the designer's; placing it before would
    // leave the first layout to put it back where the designer had it.
    if (!bg->entity().ActiveSelf()) bg->entity().SetActive(true);
    glm::vec2 at;
    if (area->ScreenToLocal(e.position, at)) PlaceAt(*bg, at);
  }
  pointerId_ = e.pointerId;
  axes_ = glm::vec2(0.0f);
  if (RectTransform* h = handle.Get()) PlaceAt(*h, bg ? bg->Rect().Center() : glm::vec2(0.0f));
}

void Joystick::OnDrag(const PointerEvent& e) {
  if (e.pointerId == pointerId_) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEvent& e) {
  if (e.pointerId == pointerId_) Release();
}

void Joystick::Follow(glm::vec2 screen) {
  RectTransform* bg = background.Get();
  if (!bg) return;
  glm::vec2 local;
  if (!bg->ScreenToLocal(screen, local)) return;
  const UiRect& r = bg->Rect();
  const float radius = std::min(r.size.x, r.size.y) * 0.5f * std::max(handleRange, 0.0f);
  if (radius <= 0) return;
  const glm::vec2 offset = ClampLength(local - r.Center(), radius);
  if (RectTransform* h = handle.Get()) PlaceAt(*h, r.Center() + offset);
  axes_ = offset / radius;
  if (glm::length(axes_) < deadZone) axes_ = glm::vec2(0.0f);
}

void Joystick::Release() {
  pointerId_ = -1;
  axes_ = glm::vec2(0.0f);
  RectTransform* bg = background.Get();
  if (RectTransform* h = handle.Get()) PlaceAt(*h, bg ? bg->Rect().Center() : glm::vec2(0.0f));
  if (bg && bg->entity().ActiveSelf()) bg->entity().SetActive(false);
}

void Joystick::OnLayout() {
  // Hidden while idle, whoever showed it.
  if (RectTransform* bg = background.Get(); bg && pointerId_ < 0 && bg->entity().ActiveSelf()) {
    bg->entity().SetActive(false);
  }
}

void Joystick::OnInputStep(const Input& input) {
  if (pointerId_ >= 0) return;
  glm::vec2 v(0.0f);
  if (keyboardInput) {
    auto held = [&](Key a, Key b) { return input.KeyHeld(a) || input.KeyHeld(b); };
    v.x += (held(Key::D, Key::Right) ? 1.0f : 0.0f) - (held(Key::A, Key::Left) ? 1.0f : 0.0f);
    v.y += (held(Key::W, Key::Up) ? 1.0f : 0.0f) - (held(Key::S, Key::Down) ? 1.0f : 0.0f);
  }
  if (gamepadInput) {
    glm::vec2 stick = input.GamepadStick();
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) stick = glm::vec2(0.0f);
    if (glm::length(stick) > gamepadDeadZone) v += stick;
  }
  axes_ = ClampLength(v, 1.0f);
}

}  // namespace engine::ui
