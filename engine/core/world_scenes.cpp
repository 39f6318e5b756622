// The scene bookkeeping of a world: scene records, their roots, moving entities between scenes,
// finding entities by path, and activating a scene that was built dormant.
#include <algorithm>

#include "core/room.h"
#include "core/world.h"

namespace engine {
namespace {
const std::vector<Entity*> kNoRoots;
}  // namespace

SceneId World::CreateScene(std::string name, bool loaded) {
  SceneRecord r;
  r.id = nextScene_++;
  r.name = std::move(name);
  r.loaded = loaded;
  sceneRecords_.push_back(std::move(r));
  return sceneRecords_.back().id;
}

World::SceneRecord* World::FindScene(SceneId id) {
  for (SceneRecord& r : sceneRecords_) {
    if (r.id == id) return &r;
  }
  return nullptr;
}
const World::SceneRecord* World::FindScene(SceneId id) const {
  return const_cast<World*>(this)->FindScene(id);
}

const std::string& World::SceneName(SceneId scene) const {
  static const std::string none;
  const SceneRecord* r = FindScene(scene);
  return r ? r->name : none;
}

const std::vector<Entity*>& World::Roots(SceneId scene) const {
  const SceneRecord* r = FindScene(scene);
  return r ? r->roots : kNoRoots;
}

std::vector<SceneId> World::LoadedScenesInOrder() const {
  std::vector<SceneId> out;
  for (const SceneRecord& r : sceneRecords_) {
    if (r.loaded) out.push_back(r.id);
  }
  return out;
}

void World::DestroyScene(SceneId scene) {
  if (scene == survivorScene_ || scene == templateScene_) return;
  if (!FindScene(scene)) return;
  DestroyRoots(scene);
  sceneRecords_.erase(std::remove_if(sceneRecords_.begin(), sceneRecords_.end(),
                                     [&](const SceneRecord& s) { return s.id == scene; }),
                      sceneRecords_.end());
  if (activeScene_ == scene) {
    activeScene_ = kNoScene;
    for (const SceneRecord& s : sceneRecords_) {
      if (s.loaded && s.id != survivorScene_) activeScene_ = s.id;
    }
    if (activeScene_ == kNoScene) activeScene_ = CreateScene("Untitled");
  }
}

void World::AddRoot(Entity* e, SceneId scene) {
  SceneRecord* r = FindScene(scene);
  if (!r) r = FindScene(activeScene_);
  if (r->roots.size() == r->roots.capacity()) ReserveRoots(*r);
  r->roots.push_back(e);
  MoveToScene(e, r->id);
}

void World::RemoveRoot(Entity* e) {
  if (SceneRecord* r = FindScene(e->scene_)) {
    r->roots.erase(std::remove(r->roots.begin(), r->roots.end(), e), r->roots.end());
  }
}

void World::MoveToScene(Entity* e, SceneId scene) {
  if (!e->parent_ && e->scene_ != scene) {
    if (SceneRecord* from = FindScene(e->scene_)) {
      from->roots.erase(std::remove(from->roots.begin(), from->roots.end(), e), from->roots.end());
    }
    if (SceneRecord* to = FindScene(scene)) {
      if (std::find(to->roots.begin(), to->roots.end(), e) == to->roots.end()) to->roots.push_back(e);
    }
  }
  // The subtree follows its root; walked without a stack of its own, so pooled pieces that
  // change scene every pull and push do not allocate.
  SetSceneOfSubtree(*e, scene);
}

void World::SetSceneOfSubtree(Entity& e, SceneId scene) {
  e.scene_ = scene;
  for (Entity* c : e.children_) SetSceneOfSubtree(*c, scene);
}

Entity* World::FindEntity(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (SceneId s : LoadedScenesInOrder()) {
    for (Entity* root : Roots(s)) {
      if (root->Name() != rootName) continue;
      if (slash == std::string_view::npos) return root;
      if (Entity* e = root->FindDescendant(path.substr(slash + 1))) return e;
    }
  }
  return nullptr;
}

void World::ActivateScene(SceneId scene) {
  SceneRecord* r = FindScene(scene);
  if (!r || r->loaded || scene == templateScene_) return;
  r->loaded = true;
  // Handlers may add or destroy roots meanwhile; added ones activate themselves.
  std::vector<Ref<Entity>> roots(r->roots.begin(), r->roots.end());
  for (const Ref<Entity>& root : roots) {
    if (Entity* e = root.Get()) Activate(*e, true);
  }
  // Every loaded scene, not only this one: a piece from a pool kept across loads becomes a
  // root of that pool's scene when it is thrown loose, and the level has just added its entities.
  for (SceneRecord& loaded : sceneRecords_) {
    if (loaded.loaded) ReserveRoots(loaded);
  }
}

// Any entity may become a root of a scene in play (a pooled piece thrown loose): room for all
// of them at once, so that costs no heap block each time a new most is reached. It grows by
// doubling, so entities made one by one move the list rarely.
void World::ReserveRoots(SceneRecord& r) const {
  ReserveRoom(r.roots, std::max(r.roots.size() + 1, entities_.size() + kSpareRoots));
}

bool World::IsSceneLoaded(SceneId scene) const {
  const SceneRecord* r = FindScene(scene);
  return r && r->loaded;
}
}  // namespace engine
