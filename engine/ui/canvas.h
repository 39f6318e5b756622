#pragma once
// A canvas: the root of a UI hierarchy. A screen-space canvas covers the screen and is scaled
// from its reference resolution (canvas_scaler.h); a world-space canvas is placed in the 3D
// world by its Transform (bars and labels over racers, turned to the camera by game code) and
// drawn through the main camera's world-to-screen projection. Screen-space canvases draw in
// front of world-space ones, in ascending sortOrder; world-space ones far to near.
//
// A world-space canvas reads right from its -z side, the way a camera looks along its +z: an
// entity that turns its forward axis toward the camera shows it mirrored, so such a canvas
// sits under that entity turned 180 degrees about y.
#include <functional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "core/component_type.h"
#include "core/enum_names.h"
#include "core/fields.h"
#include "ui/widget.h"

namespace engine {
class World;
}

namespace engine::ui {

enum class CanvasRenderMode { ScreenSpace, WorldSpace };

// World point -> screen pixels (top-left origin, y down) and depth; false when the point is
// behind the camera.
using WorldToScreenFn = std::function<bool(const glm::vec3& world, glm::vec3& screenAndDepth)>;

class Canvas final : public Widget {
 public:
  static constexpr double kMaxResolution = 100000;  // canvas units, each way

  static void DeclareFields(FieldList<Canvas>& f);
  void ValidateFields(std::vector<FieldIssue>& issues) const;

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  int sortOrder = 0;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;

  // Pixels per canvas unit at the last layout (1 for world-space canvases).
  float ScaleFactor() const { return scaleFactor_; }
  // Through the projection the UI system was given; false without one or behind the camera.
  bool ProjectToScreen(const glm::vec3& world, glm::vec2& screen) const;

  // Enabled canvases of a world, in the order they were enabled.
  static const std::vector<Canvas*>& EnabledIn(const World& world);

  void OnWidgetEnable() override;
  void OnWidgetDisable() override;

 private:
  friend class UiSystem;
  float scaleFactor_ = 1.0f;
  float depth_ = 0.0f;  // world-space canvases: distance of the origin, for ordering
  const WorldToScreenFn* projection_ = nullptr;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::CanvasRenderMode> {
  static constexpr std::pair<engine::ui::CanvasRenderMode, const char*> values[] = {
      {engine::ui::CanvasRenderMode::ScreenSpace, "ScreenSpace"},
      {engine::ui::CanvasRenderMode::WorldSpace, "WorldSpace"},
  };
};
