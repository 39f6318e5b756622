#include "render/render_world.h"

#include <algorithm>
#include <tuple>

#include "core/world.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/particle_effect.h"
#include "render/renderer.h"
#include "render/text_label.h"
#include "render/trail_renderer.h"

namespace engine {
namespace {

std::vector<RenderWorld*>& Attached() {
  static std::vector<RenderWorld*> attached;
  return attached;
}

// Materials alike but for their colour sit next to each other (texture, then lighting), so that
// building a frame can draw them together.
auto KeyOf(const Mesh* mesh, const Material* material, bool castShadows) {
  return std::make_tuple(mesh->Serial(), !castShadows, reinterpret_cast<uintptr_t>(material->texture.Get()),
                         material->unlit, reinterpret_cast<uintptr_t>(material));
}

}  // namespace

RenderWorld::RenderWorld(World& world, glm::vec2 screenSize) : world_(world), screenSize_(screenSize) {
  Attached().push_back(this);
  PickUpLiveComponents();
}

RenderWorld::~RenderWorld() {
  for (auto& batch : batches_) {
    for (Renderer* r : batch->members) r->batch_ = nullptr;
  }
  auto& attached = Attached();
  attached.erase(std::remove(attached.begin(), attached.end(), this), attached.end());
}

RenderWorld* RenderWorld::Of(const World& world) {
  for (RenderWorld* rw : Attached()) {
    if (&rw->world_ == &world) return rw;
  }
  return nullptr;
}

void RenderWorld::SetScreenSize(glm::vec2 size) {
  if (size.x > 0 && size.y > 0) screenSize_ = size;
}

Camera* RenderWorld::MainCamera() const {
  for (Camera* c : cameras_) {
    if (c->main) return c;
  }
  return nullptr;
}

RenderBatch& RenderWorld::BatchFor(const Mesh* mesh, const Material* material, bool castShadows) {
  const auto key = KeyOf(mesh, material, castShadows);
  auto it = std::lower_bound(batches_.begin(), batches_.end(), key,
                             [](const std::unique_ptr<RenderBatch>& b, const auto& k) {
                               return KeyOf(b->mesh, b->material, b->castShadows) < k;
                             });
  if (it != batches_.end() && KeyOf((*it)->mesh, (*it)->material, (*it)->castShadows) == key) return **it;
  auto batch = std::make_unique<RenderBatch>();
  batch->mesh = mesh;
  batch->material = material;
  batch->castShadows = castShadows;
  return **batches_.insert(it, std::move(batch));
}

void RenderWorld::Add(Renderer& r) {
  if (r.batch_ || !r.mesh_) return;
  RenderBatch& batch = BatchFor(r.mesh_.Get(), &r.DrawMaterial(), r.castShadows_);
  r.batch_ = &batch;
  r.slot_ = static_cast<uint32_t>(batch.members.size());
  batch.members.push_back(&r);
  ++rendererCount_;
}

void RenderWorld::Remove(Renderer& r) {
  RenderBatch* batch = r.batch_;
  if (!batch) return;
  Renderer* last = batch->members.back();
  batch->members[r.slot_] = last;
  last->slot_ = r.slot_;
  batch->members.pop_back();
  r.batch_ = nullptr;
  --rendererCount_;
}

void RenderWorld::PickUpLiveComponents() {
  std::vector<Component*> components;
  for (SceneId scene : world_.LoadedScenesInOrder()) {
    for (Entity* root : world_.Roots(scene)) root->FindComponentsInDescendants<Component>(components);
  }
  for (Component* c : components) {
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* r = dynamic_cast<Renderer*>(c)) Add(*r);
    else if (auto* cam = dynamic_cast<Camera*>(c)) Add(*cam);
    else if (auto* l = dynamic_cast<DirectionalLight*>(c)) Add(*l);
    else if (auto* e = dynamic_cast<Environment*>(c)) Add(*e);
    else if (auto* p = dynamic_cast<ParticleEffect*>(c)) Add(*p);
    else if (auto* t = dynamic_cast<TrailRenderer*>(c)) Add(*t);
    else if (auto* t = dynamic_cast<TextLabel*>(c)) Add(*t);
  }
}

}  // namespace engine
