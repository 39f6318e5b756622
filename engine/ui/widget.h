#pragma once
// The base of every UI component: canvases, canvas groups, drawables (image, text), controls
// (button, toggle, slider) and the joystick.
//
// Widgets do no work in the frame loop of their own: the UI system lays out every canvas,
// routes pointers and builds the draw list, calling the hooks below. A widget lives on an
// entity with a RectTransform (one is added when missing); the entity hierarchy under a canvas
// is the UI hierarchy, and its order is the draw order.
#include <cstdint>

#include <glm/glm.hpp>

#include "core/component.h"
#include "core/object.h"

namespace engine {
class Input;
}

namespace engine::ui {

class RectTransform;
class DrawContext;
class Drawable;

struct PointerEvent {
  int pointerId = 0;
  glm::vec2 position{0.0f};       // screen pixels, top-left origin, y down
  glm::vec2 pressPosition{0.0f};  // where this pointer went down
  glm::vec2 delta{0.0f};          // movement since the previous event of this pointer
};

enum PointerEventBits : uint32_t {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerClick = 1u << 2,
  kPointerDrag = 1u << 3,  // begin drag, drag, end drag
};

class Widget : public Component {
 public:
  // The element's rect transform; null only before creation or after it was destroyed.
  RectTransform* rectTransform() const { return rect_.Get(); }

  // --- drawing: quads appended in hierarchy order ---
  virtual void Emit(DrawContext&) {}
  virtual Drawable* AsDrawable() { return nullptr; }

  // --- hit testing: whether the element's rect catches pointers ---
  virtual bool IsRaycastArea() const { return false; }

  // --- pointer events, delivered by the UI system's pointer routing ---
  virtual uint32_t PointerEvents() const { return 0; }
  // Whether the widget takes pointer events now. A hit on a widget that refuses is swallowed:
  // it does not pass to the widgets behind.
  virtual bool AcceptsPointer() const;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}

  // --- the UI frame ---
  // During layout, once the element's own rect is known and before its children are laid out.
  virtual void OnLayout() {}
  // Once per frame after pointer routing, for widgets that read other input (the joystick).
  virtual bool WantsInputStep() const { return false; }
  virtual void OnInputStep(const Input&) {}

  void OnCreate() override;
  void OnDestroy() override;
  // A widget turning on or off is a change to the laid-out UI (ActivityVersion); a widget hears
  // it through OnWidgetEnable / OnWidgetDisable.
  void OnEnable() final;
  void OnDisable() final;
  virtual void OnWidgetEnable() {}
  virtual void OnWidgetDisable() {}

  // Changes whenever a widget or rect transform is created or destroyed; rect transforms
  // refresh their cached widget lists when it moves.
  static uint64_t StructureVersion();
  static void BumpStructureVersion();
  // Changes whenever a widget or rect transform is enabled or disabled, its entity's activation
  // included.
  static uint64_t ActivityVersion();
  static void BumpActivityVersion();

 private:
  Ref<RectTransform> rect_;
};

}  // namespace engine::ui
