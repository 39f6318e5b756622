/*
 * Computes an element's rect and Transform position from its parent's rect, anchors, pivot and
 * offset, and converts points between local space and the screen. The Transform can also be moved
 * from outside, so written_ remembers the last position known here: a different one means an
 * outside move, which is turned back into an anchored position. Root canvases are laid out without
 * a parent rect, their children through LayoutUnder. The widget list and canvas group are cached
 * until the structure version changes.
 */
#include "ui/rect_transform.h"

#include "core/component_type.h"
#include "core/entity.h"
#include "ui/canvas.h"
#include "ui/canvas_group.h"
#include "ui/widget.h"

namespace engine::ui {

void RectTransform::DeclareFields(FieldList<RectTransform>& f) {
  f.Add("anchorMin", &RectTransform::anchorMin, glm::vec2(0.5f));
  f.Add("anchorMax", &RectTransform::anchorMax, glm::vec2(0.5f));
  f.Add("pivot", &RectTransform::pivot, glm::vec2(0.5f));
  f.Add("anchoredPosition", &RectTransform::anchoredPosition_, glm::vec2(0.0f));
  f.Add("sizeDelta", &RectTransform::sizeDelta, glm::vec2(100.0f)).Within(-kMaxSize, kMaxSize);
}

void RectTransform::ValidateFields(std::vector<FieldIssue>& issues) const {
  if (anchorMin.x > anchorMax.x || anchorMin.y > anchorMax.y) {
    issues.push_back({"anchorMax", "must not be left of or below anchorMin"});
  }
}

RectTransform* RectTransform::Of(const Entity& entity) {
  // The type is final: comparing type records is enough, and far cheaper than a cast.
  const ComponentType* type = &TypeOf<RectTransform>();
  for (const auto& c : entity.Components()) {
    if (&c->Type() == type && !c->IsDestroying()) return static_cast<RectTransform*>(c.get());
  }
  return nullptr;
}

void RectTransform::OnCreate() {
  // The starting position counts as already known; otherwise the first layout would take it for an
  // outside move and overwrite the anchored position from the data.
  written_ = glm::vec2(transform().LocalPosition());
  // Room for the few widgets of an entity now: the list is first filled when the rect is first
  // drawn, which may be in play (a screen or bar shown for the first time).
  widgets_.reserve(4);
  Widget::BumpStructureVersion();
}

void RectTransform::OnDestroy() { Widget::BumpStructureVersion(); }
void RectTransform::OnEnable() { Widget::BumpActivityVersion(); }
void RectTransform::OnDisable() { Widget::BumpActivityVersion(); }

// The point in the parent's space from which the anchored position is measured: with anchors at x
// = -100 and 100 and a pivot of 0.25 it is -100 + 200 * 0.25 = -50.
glm::vec2 RectTransform::Reference(const UiRect& parent) const {
  const glm::vec2 aMin = parent.PointAt(anchorMin);
  const glm::vec2 aMax = parent.PointAt(anchorMax);
  return aMin + (aMax - aMin) * pivot;
}

glm::vec2 RectTransform::AnchoredPosition() const {
  const glm::vec2 local(transform().LocalPosition());
  // Without a parent rect there is nothing to measure a move against, so the stored value stands.
  if (hasParentRect_ && local != written_) {
    anchoredPosition_ = local - Reference(parentRect_);
    written_ = local;
  }
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  anchoredPosition_ = position;
  const glm::vec3 local = transform().LocalPosition();
  if (hasParentRect_) {
    const glm::vec2 p = Reference(parentRect_) + position;
    transform().SetLocalPosition({p, local.z});
    written_ = p;
  } else {
    written_ = glm::vec2(local);  // the Transform did not move on its own
  }
}

void RectTransform::LayoutUnder(const UiRect& parentRect, bool sameParent) {
  const glm::vec3 local3 = transform().LocalPosition();
  const glm::vec2 local(local3);
  // Under the same parent the move is measured against the previous rect, the one in force when it
  // was made. If the reference then shifts from x = 0 to 50, an element moved to 30 gets the
  // offset 30 and lands at 80.
  if (local != written_) {
    // Moved by someone else since the last layout: that is where the element is now.
    anchoredPosition_ = local - Reference(hasParentRect_ && sameParent ? parentRect_ : parentRect);
  }
  parentRect_ = parentRect;
  hasParentRect_ = true;

  const glm::vec2 aMin = parentRect.PointAt(anchorMin);
  const glm::vec2 aMax = parentRect.PointAt(anchorMax);
  // With both anchors at one point sizeDelta is the size itself; with anchors 0 and 1 across a 200
  // wide parent, -20 gives 180.
  const glm::vec2 size = (aMax - aMin) + sizeDelta;
  rect_.size = size;
  // The local origin is the pivot: a width of 100 with pivot 0.25 spans -25 to 75.
  rect_.min = -pivot * size;
  const glm::vec2 p = Reference(parentRect) + anchoredPosition_;
  if (p != local) transform().SetLocalPosition({p, local3.z});
  written_ = p;
  laidOut_ = true;
}

void RectTransform::LayoutAsScreenRoot(glm::vec2 screenSize, float scale) {
  // The canvas covers the screen; its space is y up, the screen's y down, hence the flip.
  rect_.size = screenSize / scale;
  // At scale 2 a 1920x1080 screen gives a rect of 960x540 canvas units.
  rect_.min = -pivot * rect_.size;
  Transform& t = transform();
  const glm::vec2 pivotOnScreen(pivot.x * screenSize.x, (1.0f - pivot.y) * screenSize.y);
  t.SetPosition({pivotOnScreen, 0.0f});
  t.SetRotation(glm::quat(1, 0, 0, 0));
  glm::vec3 parentScale(1.0f);
  if (const Entity* parent = entity().Parent()) parentScale = parent->transform().LossyScale();
  const glm::vec3 wanted(scale, -scale, 1.0f);
  // Dividing by the parent's scale cancels it, so the canvas keeps the wanted scale under a scaled
  // parent; a zero axis is left undivided.
  t.SetLocalScale({parentScale.x != 0 ? wanted.x / parentScale.x : wanted.x,
                   parentScale.y != 0 ? wanted.y / parentScale.y : wanted.y,
                   parentScale.z != 0 ? wanted.z / parentScale.z : wanted.z});
  written_ = glm::vec2(t.LocalPosition());
  hasParentRect_ = false;
  laidOut_ = true;
}

void RectTransform::LayoutAsWorldRoot() {
  // A world-space canvas is placed by its Transform; its rect is its own size.
  rect_.size = sizeDelta;
  rect_.min = -pivot * sizeDelta;
  written_ = glm::vec2(transform().LocalPosition());
  hasParentRect_ = false;
  laidOut_ = true;
}

// Solves for the point whose combination of the two world axes gives the offset from the origin.
// With axes (2, 0) and (0, -2), det is -4 and the offset (10, -6) gives local (5, 3). On failure
// local is left untouched.
bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) const {
  if (!canvas_ || canvas_->renderMode != CanvasRenderMode::ScreenSpace) return false;
  const glm::vec2 ax(world_[0]);
  const glm::vec2 ay(world_[1]);
  const glm::vec2 origin(world_[3]);
  const float det = ax.x * ay.y - ax.y * ay.x;
  if (det == 0.0f) return false;
  const glm::vec2 d = screen - origin;
  local = {(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
  return true;
}

bool RectTransform::LocalToScreen(glm::vec2 local, glm::vec2& screen) const {
  const glm::vec4 w = world_ * glm::vec4(local, 0.0f, 1.0f);
  if (canvas_ && canvas_->renderMode == CanvasRenderMode::WorldSpace) {
    return canvas_->ProjectToScreen(glm::vec3(w), screen);
  }
  // Outside world-space canvases, world x and y already are screen pixels.
  screen = glm::vec2(w);
  return true;
}

void RectTransform::RefreshWidgets() const {
  widgets_.clear();
  group_ = nullptr;
  for (const auto& c : entity().Components()) {
    if (c->IsDestroying()) continue;
    if (auto* w = dynamic_cast<Widget*>(c.get())) {
      widgets_.push_back(w);
      // The first canvas group among the components wins.
      if (!group_) group_ = dynamic_cast<CanvasGroup*>(w);
    }
  }
  widgetsVersion_ = Widget::StructureVersion();
}

// The reference is to the cache itself, which a later call may clear and refill once the structure
// version has changed.
const std::vector<Widget*>& RectTransform::Widgets() const {
  if (widgetsVersion_ != Widget::StructureVersion()) RefreshWidgets();
  return widgets_;
}

CanvasGroup* RectTransform::Group() const {
  if (widgetsVersion_ != Widget::StructureVersion()) RefreshWidgets();
  return group_;
}

}  // namespace engine::ui
