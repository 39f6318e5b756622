/*
 * Declares and checks a canvas's fields, projects world points for it and tracks which canvases
 * are enabled. Enabling appends the canvas to a list held as a service of its world, disabling
 * erases it, and EnabledIn reads that list.
 */
#include "ui/canvas.h"

#include <algorithm>
#include <memory>

#include "core/component_type.h"
#include "core/world.h"

namespace engine::ui {
namespace {
// The enabled canvases of a world, kept as a service of that world.
struct EnabledCanvases {
  std::vector<Canvas*> list;
};
}  // namespace

void Canvas::DeclareFields(FieldList<Canvas>& f) {
  f.Add("renderMode", &Canvas::renderMode, CanvasRenderMode::ScreenSpace);
  f.Add("sortOrder", &Canvas::sortOrder, 0);
  f.Add("referenceResolution", &Canvas::referenceResolution, glm::vec2(1080.0f, 1920.0f)).Within(1, kMaxResolution);
  f.Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight, 0.5f);
}

void Canvas::ValidateFields(std::vector<FieldIssue>& issues) const {
  // Written as a negated range test so that NaN is reported too.
  if (!(matchWidthOrHeight >= 0 && matchWidthOrHeight <= 1)) {
    issues.push_back({"matchWidthOrHeight", "must be between 0 and 1"});
  }
}

bool Canvas::ProjectToScreen(const glm::vec3& world, glm::vec2& screen) const {
  // The pointer may be unset or the function it points to empty; on any failure screen keeps its
  // old value.
  if (!projection_ || !*projection_) return false;
  glm::vec3 s;
  if (!(*projection_)(world, s)) return false;
  screen = glm::vec2(s);
  return true;
}

const std::vector<Canvas*>& Canvas::EnabledIn(const World& world) {
  static const std::vector<Canvas*> none;
  // Only looks the service up, so a world where no canvas was ever enabled gets the shared empty
  // list.
  const EnabledCanvases* enabled = world.FindService<EnabledCanvases>();
  return enabled ? enabled->list : none;
}

void Canvas::OnWidgetEnable() {
  world().Service<EnabledCanvases>([] { return std::make_shared<EnabledCanvases>(); }).list.push_back(this);
}

void Canvas::OnWidgetDisable() {
  if (EnabledCanvases* enabled = world().FindService<EnabledCanvases>()) std::erase(enabled->list, this);
}

}  // namespace engine::ui
