#include "ui/canvas.h"

#include <algorithm>
#include <unordered_map>

#include "core/component_type.h"
#include "core/world.h"

namespace engine::ui {
namespace {
std::unordered_map<const World*, std::vector<Canvas*>>& Registry() {
  static std::unordered_map<const World*, std::vector<Canvas*>> registry;
  return registry;
}
}  // namespace

void Canvas::DeclareFields(FieldList<Canvas>& f) {
  f.Add("renderMode", &Canvas::renderMode, CanvasRenderMode::ScreenSpace);
  f.Add("sortOrder", &Canvas::sortOrder, 0);
  f.Add("referenceResolution", &Canvas::referenceResolution, glm::vec2(1080.0f, 1920.0f));
  f.Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight, 0.5f);
}

void Canvas::ValidateFields(std::vector<FieldIssue>& issues) const {
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0)) {
    issues.push_back({"referenceResolution", "width and height must be greater than 0"});
  }
  if (!(matchWidthOrHeight >= 0 && matchWidthOrHeight <= 1)) {
    issues.push_back({"matchWidthOrHeight", "must be between 0 and 1"});
  }
}

bool Canvas::ProjectToScreen(const glm::vec3& world, glm::vec2& screen) const {
  if (!projection_ || !*projection_) return false;
  glm::vec3 s;
  if (!(*projection_)(world, s)) return false;
  screen = glm::vec2(s);
  return true;
}

const std::vector<Canvas*>& Canvas::EnabledIn(const World& world) {
  static const std::vector<Canvas*> none;
  auto& registry = Registry();
  auto it = registry.find(&world);
  return it == registry.end() ? none : it->second;
}

void Canvas::OnEnable() { Registry()[&world()].push_back(this); }

void Canvas::OnDisable() {
  auto& registry = Registry();
  auto it = registry.find(&world());
  if (it == registry.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (list.empty()) registry.erase(it);
}

}  // namespace engine::ui
