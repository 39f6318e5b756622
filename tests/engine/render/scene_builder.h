/*
 * Creates an entity per call, sets its transform where it has one to set, adds the component under
 * test and returns it for further changes. The returned pointers are to components that live in
 * the world, so they must not be used after the entity is destroyed. RectQuad stands apart: it
 * touches no world and returns a plain value.
 */
#pragma once
// Small scenes for the render tests: entities with render components, placed by code.
#include "core/world.h"
#include "render/canvas_draw_list.h"
#include "render/box_mesh.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/material.h"
#include "render/renderer.h"

namespace engine::test {

inline Renderer* AddShape(World& world, BuiltinMesh mesh, glm::vec3 position, glm::vec3 scale,
                          const AssetRef<Material>& material, const char* name = "shape") {
  Entity* e = world.CreateEntity(name);
  e->transform().SetLocalPosition(position);
  e->transform().SetLocalScale(scale);
  Renderer* r = e->AddComponent<Renderer>();
  r->SetMesh(MeshRef::Builtin(mesh));
  r->SetMaterial(material);
  return r;
}

inline Camera* AddCamera(World& world, glm::vec3 position, glm::vec3 target) {
  Entity* e = world.CreateEntity("camera");
  e->transform().SetLocalPosition(position);
  // Turns towards the target from where the entity stands, so the position has to be set first.
  e->transform().LookAt(target);
  return e->AddComponent<Camera>();
}

inline DirectionalLight* AddLight(World& world, glm::vec3 eulerDegrees) {
  Entity* e = world.CreateEntity("sun");
  e->transform().SetLocalEulerAngles(eulerDegrees);
  return e->AddComponent<DirectionalLight>();
}

inline Environment* AddEnvironment(World& world, Color ambient, bool fog) {
  Environment* env = world.CreateEntity("environment")->AddComponent<Environment>();
  env->ambient = ambient;
  env->fog = fog;
  return env;
}

inline CanvasQuad RectQuad(glm::vec2 min, glm::vec2 max, Color color, const Image* image = nullptr) {
  CanvasQuad q;
  // Corners and texture coordinates go round in the same order and must stay paired: min (10, 20)
  // and max (30, 60) give (10, 20), (30, 20), (30, 60), (10, 60).
  q.corners[0] = min;
  q.corners[1] = {max.x, min.y};
  q.corners[2] = max;
  q.corners[3] = {min.x, max.y};
  q.uvs[0] = {0, 0};
  q.uvs[1] = {1, 0};
  q.uvs[2] = {1, 1};
  q.uvs[3] = {0, 1};
  q.color = color;
  q.image = image;
  return q;
}

}  // namespace engine::test
