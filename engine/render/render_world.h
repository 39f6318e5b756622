#pragma once
// The render world of a World: what is to be drawn, kept up to date by the render components
// as they become live (enabled on an active entity) and stop being live. It holds no GL state,
// so headless runs keep one too (for the screen size the camera projects to).
//
// Renderers sit in batches keyed by (mesh, shadow casting, material), kept in that order, so
// building a frame walks the batches once and never sorts. Materials of a mesh are ordered by
// texture and lighting first: the batches of materials that differ only in colour are one
// instanced draw call, and the shadow casters of one mesh, whatever their material, are one
// more. Meshes made of boxes (Mesh::boxes) come last, ordered by shadow casting and look before
// mesh: all of them are drawn as instances of the unit box, so the box-made meshes of a level
// (vehicles, props, curbs) are one draw per look and one shadow draw, however many kinds.
//
// A new batch (a mesh first drawn with a material, as when pieces are thrown in a racer's
// colours) comes from a stock of spare batches, each with room for a number of members, so play
// allocates nothing until that stock or room runs out. A scene's load takes from the stock as
// well; it is filled again in the frame the scene starts, after its entities became live.
//
// Debug lines (debug_line_list.h) are not components: anyone may add them during a frame, and
// Graphics draws and empties them at the frame's render.
//
// A RenderWorld attaches to its World on construction (RenderWorld::Of finds it) and picks up
// the components that were already live; it must not outlive the World.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "render/debug_line_list.h"

namespace engine {

class World;
class Mesh;
struct Material;
class Renderer;
class Camera;
class DirectionalLight;
class Environment;
class ParticleEffect;
class TrailRenderer;
class TextLabel;

struct RenderBatch {
  const Mesh* mesh = nullptr;
  // The mesh's serial, kept for ordering: once its last renderer has gone, the mesh of an empty
  // batch may have been freed (a level's assets released or reloaded), so it is never read.
  uint64_t meshSerial = 0;
  const Material* material = nullptr;
  uintptr_t materialTexture = 0;  // the material's texture and lighting when the batch was made,
  bool materialUnlit = false;     // kept for ordering as the serial is
  bool castShadows = true;
  bool boxes = false;  // the mesh is made of boxes, drawn as instances of the unit box
  std::vector<Renderer*> members;
};

class RenderWorld {
 public:
  explicit RenderWorld(World& world, glm::vec2 screenSize = {540.0f, 960.0f});
  ~RenderWorld();
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  static RenderWorld* Of(const World& world);
  World& world() const { return world_; }

  glm::vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(glm::vec2 size);

  // In draw order; empty batches may appear and draw nothing.
  const std::vector<std::unique_ptr<RenderBatch>>& Batches() const { return batches_; }
  size_t RendererCount() const { return rendererCount_; }

  Camera* MainCamera() const;
  const DirectionalLight* Light() const { return lights_.empty() ? nullptr : lights_.front(); }
  const Environment* Env() const { return environments_.empty() ? nullptr : environments_.front(); }
  const std::vector<ParticleEffect*>& ParticleEffects() const { return particles_; }
  const std::vector<TrailRenderer*>& Trails() const { return trails_; }
  const std::vector<TextLabel*>& Labels() const { return labels_; }
  DebugLineList& DebugLines() { return debugLines_; }
  const DebugLineList& DebugLines() const { return debugLines_; }

  // Called by the components.
  void Add(Renderer& r);
  void Remove(Renderer& r);
  void Add(Camera& c) { AddUnique(cameras_, &c); }
  void Remove(Camera& c) { RemoveFrom(cameras_, &c); }
  void Add(DirectionalLight& l) { AddUnique(lights_, &l); }
  void Remove(DirectionalLight& l) { RemoveFrom(lights_, &l); }
  void Add(Environment& e) { AddUnique(environments_, &e); }
  void Remove(Environment& e) { RemoveFrom(environments_, &e); }
  void Add(ParticleEffect& p) { AddUnique(particles_, &p); }
  void Remove(ParticleEffect& p) { RemoveFrom(particles_, &p); }
  void Add(TrailRenderer& t) { AddUnique(trails_, &t); }
  void Remove(TrailRenderer& t) { RemoveFrom(trails_, &t); }
  void Add(TextLabel& t) { AddUnique(labels_, &t); }
  void Remove(TextLabel& t) { RemoveFrom(labels_, &t); }

 private:
  template <class T>
  static void AddUnique(std::vector<T*>& list, T* item) {
    for (T* x : list) {
      if (x == item) return;
    }
    list.push_back(item);
  }
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T* item) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == item) {
        list.erase(list.begin() + static_cast<long>(i));
        return;
      }
    }
  }
  static constexpr size_t kSpareBatches = 64;
  static constexpr size_t kMembersPerBatch = 64;
  static constexpr size_t kBatchesReserved = 512;

  RenderBatch& BatchFor(const Mesh* mesh, const Material* material, bool castShadows);
  // An empty batch with room for members; NewBatch takes one from the stock first.
  static std::unique_ptr<RenderBatch> MakeBatch();
  std::unique_ptr<RenderBatch> NewBatch();
  void FillStock();
  void OnSceneActivating(const std::string& scene);
  void PickUpLiveComponents();

  World& world_;
  glm::vec2 screenSize_;
  std::vector<std::unique_ptr<RenderBatch>> batches_;
  std::vector<std::unique_ptr<RenderBatch>> spareBatches_;
  bool stockToFill_ = false;
  int stockHook_ = 0;
  size_t rendererCount_ = 0;
  std::vector<Camera*> cameras_;  // in the order they became live
  std::vector<DirectionalLight*> lights_;
  std::vector<Environment*> environments_;
  std::vector<ParticleEffect*> particles_;
  std::vector<TrailRenderer*> trails_;
  std::vector<TextLabel*> labels_;
  DebugLineList debugLines_;
};

}  // namespace engine
