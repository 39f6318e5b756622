#pragma once
// The camera component: a perspective view from its entity along the entity's forward (+z),
// with +x to the right and +y up on screen. The scene's main camera is the first live camera
// marked "main" (cameras of inactive rig set-ups do not count).
//
// Screen space, shared with the UI and pointers: window pixels, origin at the top-left
// corner, y down. Headless runs use the null display's size, so projections match a window of
// that size.
#include <glm/glm.hpp>

#include "core/color.h"
#include "core/component.h"
#include "core/component_type.h"
#include "core/fields.h"

namespace engine {

class World;

class Camera : public Component {
 public:
  static void DeclareFields(FieldList<Camera>& f) {
    f.Add("fieldOfView", &Camera::fieldOfView, 60.0f);
    f.Add("nearClip", &Camera::nearClip, 0.3f);
    f.Add("farClip", &Camera::farClip, 500.0f);
    f.Add("background", &Camera::background, Color{0.56f, 0.76f, 0.93f, 1.0f});
    f.Add("main", &Camera::main, true);
  }
  void ValidateFields(std::vector<FieldIssue>& issues) const;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 500.0f;
  Color background{0.56f, 0.76f, 0.93f, 1.0f};
  bool main = true;

  // The main camera of the world, or nullptr.
  static Camera* Main(World& world);

  // Screen size in window pixels (the display's, or 540 x 960 with no render world).
  glm::vec2 ScreenSize() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;  // depth -1..1 (GL clip space)
  glm::mat4 ViewProjection() const;
  // x, y: screen pixels (top-left origin, y down); z: distance in front of the camera along
  // its forward axis (negative behind it).
  glm::vec3 WorldToScreen(const glm::vec3& world) const;
  // The camera's matrices as they stand, for projecting many points as WorldToScreen does
  // without making them again for each (a frame's world-space bars project hundreds of corners).
  struct ScreenProjection {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec2 size{1.0f};
    glm::vec3 Project(const glm::vec3& world) const;
  };
  ScreenProjection Projection() const;
  // A point at `distance` in front of the camera under a screen pixel.
  glm::vec3 ScreenToWorld(const glm::vec2& screen, float distance) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
