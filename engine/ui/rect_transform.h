#pragma once
// The placement of a UI element inside its parent's rect.
//
// Layout space is the designers' one: canvas units, y up, anchors (0,0) at the parent's
// bottom-left and (1,1) at its top-right. The anchors pick a point or a box of the parent's
// rect; `sizeDelta` is the element's size beyond that box; `pivot` is the point of the
// element that sits at `anchoredPosition` from the anchors' reference point.
//
// The element's entity Transform is the truth for where it is: layout writes the pivot's
// position into the local position, and when something else moves the Transform (a tween of
// the world position, SetPosition), the next read or layout takes the anchored position back
// from it. So "world position" of an element in a screen-space canvas is its Transform's
// Position(): screen pixels, top-left origin, y down, the space of the camera's
// world-to-screen projection.
#include <vector>

#include <glm/glm.hpp>

#include "core/component.h"
#include "core/component_type.h"
#include "core/fields.h"
#include "ui/ui_rect.h"

namespace engine {
class Entity;
}

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Widget;

class RectTransform final : public Component {
 public:
  static constexpr double kMaxSize = 1000000;  // canvas units, either way

  static void DeclareFields(FieldList<RectTransform>& f);
  void ValidateFields(std::vector<FieldIssue>& issues) const;
  // The rect transform of an entity, or null.
  static RectTransform* Of(const Entity& entity);

  // Designer fields; changes take effect at the next layout.
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};

  glm::vec2 AnchoredPosition() const;
  // Moves the element at once (its Transform follows) when it has been laid out before.
  void SetAnchoredPosition(glm::vec2 position);
  void SetAnchoredX(float x) { SetAnchoredPosition({x, AnchoredPosition().y}); }
  void SetAnchoredY(float y) { SetAnchoredPosition({AnchoredPosition().x, y}); }
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  // --- results of the last layout ---
  bool IsLaidOut() const { return laidOut_; }
  // The element's rect in its own space (relative to its pivot).
  const UiRect& Rect() const { return rect_; }
  glm::vec2 Size() const { return rect_.size; }
  // Screen-pixel corners: top-left, top-right, bottom-right, bottom-left (as seen on screen).
  const glm::vec2* ScreenCorners() const { return corners_; }
  glm::vec2 ScreenCenter() const { return (corners_[0] + corners_[2]) * 0.5f; }
  // False while the element is off-screen behind the camera (world-space canvases).
  bool OnScreen() const { return onScreen_; }
  // Local to world (screen pixels for screen-space canvases) at the last layout.
  const glm::mat4& LocalToWorldMatrix() const { return world_; }
  // The point of the element's space under a screen point. Screen-space canvases only.
  bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;
  // Local point -> screen pixels (through the camera for world-space canvases).
  bool LocalToScreen(glm::vec2 local, glm::vec2& screen) const;

  // The root canvas above (or on) this element, the parent element, and the combined state of
  // every canvas group on the path from the canvas down to this element.
  Canvas* RootCanvas() const { return canvas_; }
  RectTransform* ParentElement() const { return parentElement_; }
  float GroupAlpha() const { return groupAlpha_; }
  bool GroupInteractable() const { return groupInteractable_; }
  bool GroupBlocksRaycasts() const { return groupBlocks_; }

  // The widgets on this element's entity, in component order (refreshed when widgets come
  // or go).
  const std::vector<Widget*>& Widgets() const;
  CanvasGroup* Group() const;

  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  glm::vec2 Reference(const UiRect& parent) const;
  void RefreshWidgets() const;
  // Layout steps, run by the UI system top-down.
  // `sameParent`: laid out under the same parent element last time.
  void LayoutUnder(const UiRect& parentRect, bool sameParent);
  void LayoutAsScreenRoot(glm::vec2 screenSize, float scale);
  void LayoutAsWorldRoot();

  // anchoredPosition is kept with the Transform (see the note above).
  mutable glm::vec2 anchoredPosition_{0.0f};
  mutable glm::vec2 written_{0.0f};  // the local position as layout last left it
  UiRect parentRect_;
  bool hasParentRect_ = false;

  UiRect rect_;
  bool laidOut_ = false;
  bool onScreen_ = true;
  glm::mat4 world_{1.0f};
  glm::vec2 corners_[4] = {};
  Canvas* canvas_ = nullptr;
  RectTransform* parentElement_ = nullptr;
  float groupAlpha_ = 1.0f;
  bool groupInteractable_ = true;
  bool groupBlocks_ = true;

  mutable std::vector<Widget*> widgets_;
  mutable CanvasGroup* group_ = nullptr;
  mutable uint64_t widgetsVersion_ = 0;
};

}  // namespace engine::ui
