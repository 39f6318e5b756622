/*
 * Maps between world space and window pixels for a perspective view, and finds the camera a world
 * is seen through. Matrices are built from the transform and the fields on each call, so nothing
 * cached needs refreshing after a change. Enabling adds the camera to the render world and
 * disabling removes it; with no render world, the main camera and the screen size come from
 * fallbacks.
 */
#include "render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "core/entity.h"
#include "core/world.h"
#include "render/render_world.h"

namespace engine {

void Camera::ValidateFields(std::vector<FieldIssue>& issues) const {
  // The comparisons are negated so that a NaN, which fails every ordering test, is reported too.
  if (!(fieldOfView > 0.0f && fieldOfView < 180.0f))
    issues.push_back({"fieldOfView", "must be between 0 and 180 degrees"});
  if (!(nearClip > 0.0f)) issues.push_back({"nearClip", "must be greater than 0"});
  if (!(farClip > nearClip)) issues.push_back({"farClip", "must be greater than nearClip"});
}

Camera* Camera::Main(World& world) {
  if (RenderWorld* rw = RenderWorld::Of(world)) return rw->MainCamera();
  // No render world (a test of game logic): look through the loaded scenes.
  std::vector<Camera*> cameras;
  for (SceneId scene : world.LoadedScenesInOrder()) {
    for (Entity* root : world.Roots(scene)) root->FindComponentsInDescendants<Camera>(cameras);
  }
  for (Camera* c : cameras) {
    if (c->main && c->IsActiveAndEnabled()) return c;
  }
  return nullptr;
}

glm::vec2 Camera::ScreenSize() const {
  if (RenderWorld* rw = RenderWorld::Of(world())) return rw->ScreenSize();
  return {540.0f, 960.0f};
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // The inverse of the camera's placement: the eye moves to the origin first, then the rotation is
  // undone. The conjugate is an inverse only for a unit quaternion.
  return glm::mat4_cast(glm::conjugate(t.Rotation())) * glm::translate(glm::mat4(1.0f), -t.Position());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::mat4 Camera::ViewProjection() const {
  const glm::vec2 size = ScreenSize();
  return ProjectionMatrix(size.x / size.y) * ViewMatrix();
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world) const { return Projection().Project(world); }

Camera::ScreenProjection Camera::Projection() const {
  ScreenProjection p;
  p.size = ScreenSize();
  p.view = ViewMatrix();
  p.projection = ProjectionMatrix(p.size.x / p.size.y);
  return p;
}

glm::vec3 Camera::ScreenProjection::Project(const glm::vec3& world) const {
  const glm::vec4 inView = view * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projection * inView;
  // Keeps the division finite for a point in the camera's own plane, where w is 0. Behind the
  // camera w is negative and x and y come out mirrored; the returned z tells such points apart.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  return {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y, inView.z};
}

// Undoes Project by scaling the view's half extents at `distance`. At 60 degrees and 540 x 960,
// pixel (540, 480) is ndc (1, 0), so distance 10 gives a local point of about (3.25, 0, 10).
glm::vec3 Camera::ScreenToWorld(const glm::vec2& screen, float distance) const {
  const glm::vec2 size = ScreenSize();
  const glm::vec2 ndc(screen.x / size.x * 2.0f - 1.0f, 1.0f - screen.y / size.y * 2.0f);
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const glm::vec3 local(ndc.x * tanHalf * (size.x / size.y) * distance, ndc.y * tanHalf * distance, distance);
  return transform().Position() + transform().Rotation() * local;
}

void Camera::OnEnable() {
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Add(*this);
}

void Camera::OnDisable() {
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Remove(*this);
}

}  // namespace engine
