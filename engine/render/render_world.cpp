#include "render/render_world.h"

#include <algorithm>
#include <tuple>

#include "core/scene_manager.h"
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
// building a frame can draw them together. The key is read from what a batch keeps, never from
// its mesh or material: an empty batch's may have been freed (a level's assets released or
// reloaded). Box-made meshes all draw as the unit box, so for them the mesh comes after the
// casting and the look.
auto KeyOf(bool boxes, uint64_t meshSerial, uintptr_t texture, bool unlit, const Material* material,
           bool castShadows) {
  return std::make_tuple(boxes, boxes ? 0 : meshSerial, !castShadows, texture, unlit, boxes ? meshSerial : 0,
                         reinterpret_cast<uintptr_t>(material));
}

}  // namespace

RenderWorld::RenderWorld(World& world, glm::vec2 screenSize) : world_(world), screenSize_(screenSize) {
  batches_.reserve(kBatchesReserved);
  FillStock();
  world_.scenes().OnSceneActivating.Subscribe(Delegate<void(const std::string&)>::Bind<&RenderWorld::OnSceneActivating>(this));
  // After the scene manager's own step in the same phase: a scene started this frame is live.
  stockHook_ = world_.AddHook(FramePhase::SceneLoading, [this] {
    if (stockToFill_) FillStock();
  });
  Attached().push_back(this);
  PickUpLiveComponents();
}

RenderWorld::~RenderWorld() {
  world_.RemoveHook(stockHook_);
  world_.scenes().OnSceneActivating.Unsubscribe(Delegate<void(const std::string&)>::Bind<&RenderWorld::OnSceneActivating>(this));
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
  const uintptr_t texture = reinterpret_cast<uintptr_t>(material->texture.Get());
  const bool boxes = !mesh->boxes.empty();
  const auto key = KeyOf(boxes, mesh->Serial(), texture, material->unlit, material, castShadows);
  auto keyOfBatch = [](const RenderBatch& b) {
    return KeyOf(b.boxes, b.meshSerial, b.materialTexture, b.materialUnlit, b.material, b.castShadows);
  };
  auto it = std::lower_bound(batches_.begin(), batches_.end(), key,
                             [&](const std::unique_ptr<RenderBatch>& b, const auto& k) { return keyOfBatch(*b) < k; });
  if (it != batches_.end() && keyOfBatch(**it) == key) {
    (*it)->mesh = mesh;  // the same mesh (serials are never reused)
    return **it;
  }
  std::unique_ptr<RenderBatch> batch = NewBatch();
  batch->mesh = mesh;
  batch->meshSerial = mesh->Serial();
  batch->materialTexture = texture;
  batch->materialUnlit = material->unlit;
  batch->material = material;
  batch->castShadows = castShadows;
  batch->boxes = boxes;
  return **batches_.insert(it, std::move(batch));
}

void RenderWorld::OnSceneActivating(const std::string&) { stockToFill_ = true; }

std::unique_ptr<RenderBatch> RenderWorld::MakeBatch() {
  auto batch = std::make_unique<RenderBatch>();
  batch->members.reserve(kMembersPerBatch);
  return batch;
}

void RenderWorld::FillStock() {
  stockToFill_ = false;
  // Batches the level starts with have room to double: a racer's next vehicle or a throw of
  // pieces joins the batches of its meshes in play.
  for (const std::unique_ptr<RenderBatch>& batch : batches_) {
    batch->members.reserve(std::max(kMembersPerBatch, 2 * batch->members.size()));
  }
  spareBatches_.reserve(kSpareBatches);
  while (spareBatches_.size() < kSpareBatches) spareBatches_.push_back(MakeBatch());
}

std::unique_ptr<RenderBatch> RenderWorld::NewBatch() {
  if (spareBatches_.empty()) return MakeBatch();
  std::unique_ptr<RenderBatch> batch = std::move(spareBatches_.back());
  spareBatches_.pop_back();
  return batch;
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
