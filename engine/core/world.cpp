#include "core/world.h"

#include <algorithm>
#include <cmath>

#include "core/assets.h"
#include "core/log.h"
#include "core/scene_manager.h"

namespace engine {
namespace {
World* g_current = nullptr;
const std::vector<Entity*> kNoRoots;

}  // namespace

void World::MarkDestroying(Entity& e) {
  e.destroying_ = true;
  for (const auto& c : e.Components()) c->destroying_ = true;
  for (Entity* child : e.Children()) MarkDestroying(*child);
}

World::World() {
  if (!g_current) g_current = this;
  survivorScene_ = CreateScene("SurvivesSceneLoads");
  templateScene_ = CreateScene("Templates", false);
  activeScene_ = templateScene_;
  templateStorage_ = CreateEntity("Templates");
  templateStorage_->activeSelf_ = false;
  activeScene_ = CreateScene("Untitled");
  assets_ = std::make_unique<AssetDatabase>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
  for (auto& list : lists_) list.reserve(1024);
}

World::~World() {
  MakeCurrent();
  scenes_.reset();
  // Scenes go last-loaded first; survivors after them, templates last.
  std::vector<SceneId> order;
  for (const SceneRecord& r : sceneRecords_) order.push_back(r.id);
  std::reverse(order.begin(), order.end());
  for (SceneId id : order) {
    if (id == survivorScene_ || id == templateScene_) continue;
    if (SceneRecord* r = FindScene(id)) {
      while (!r->roots.empty()) DestroyEntityNow(r->roots.back());
    }
  }
  for (SceneId id : {survivorScene_, templateScene_}) {
    if (SceneRecord* r = FindScene(id)) {
      while (!r->roots.empty()) DestroyEntityNow(r->roots.back());
    }
  }
  // Services may hold hooks that refer to them: the hooks go first.
  hooks_.clear();
  while (!services_.empty()) services_.pop_back();
  assets_.reset();
  if (g_current == this) g_current = nullptr;
}

World* World::Current() { return g_current; }
void World::MakeCurrent() { g_current = this; }

// ---- scenes -------------------------------------------------------------------------------------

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
  SceneRecord* r = FindScene(scene);
  if (!r) return;
  while (!r->roots.empty()) {
    DestroyEntityNow(r->roots.back());
    r = FindScene(scene);
  }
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
  // The subtree follows its root.
  std::vector<Entity*> stack{e};
  while (!stack.empty()) {
    Entity* at = stack.back();
    stack.pop_back();
    at->scene_ = scene;
    for (Entity* c : at->children_) stack.push_back(c);
  }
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

// ---- entities and activation ----------------------------------------------------------------------

void World::TrackEntity(Entity* e) {
  e->worldIndex_ = entities_.size();
  entities_.emplace_back(e);
}

Entity* World::CreateEntity(std::string name, Entity* parent) {
  auto* e = new Entity(*this, std::move(name));
  TrackEntity(e);
  if (parent) {
    e->parent_ = parent;
    parent->children_.push_back(e);
    MoveToScene(e, parent->scene_);
    Activate(*e, parent->activeInHierarchy_);
  } else {
    AddRoot(e, activeScene_);
    const SceneRecord* r = FindScene(e->scene_);
    Activate(*e, r && r->loaded);
  }
  return e;
}

Entity* World::CreateEntityIn(SceneId scene, std::string name) {
  auto* e = new Entity(*this, std::move(name));
  TrackEntity(e);
  AddRoot(e, scene);
  const SceneRecord* r = FindScene(e->scene_);
  Activate(*e, r && r->loaded);
  return e;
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
}

bool World::IsSceneLoaded(SceneId scene) const {
  const SceneRecord* r = FindScene(scene);
  return r && r->loaded;
}

// Activation changes the flags of the whole subtree first and only then runs the handlers, in
// hierarchy order: a component being created already sees its active descendants (and an
// entity being switched off sees its subtree as inactive). A handler may switch entities again;
// each entity's handlers run only if it still is in the state this pass moved it to.
void World::Activate(Entity& root, bool parentActive) {
  const bool active = parentActive && root.activeSelf_ && !root.destroying_;
  if (active == root.activeInHierarchy_) return;
  if (activationDepth_ >= activationScratch_.size()) activationScratch_.emplace_back();
  std::vector<Ref<Entity>>& changed = activationScratch_[activationDepth_];
  changed.clear();
  CollectActivation(root, active, changed);
  ++activationDepth_;
  for (size_t i = 0; i < changed.size(); ++i) {
    Entity* entity = changed[i].Get();  // a handler may have destroyed it
    if (!entity) continue;
    Entity& e = *entity;
    if (e.activeInHierarchy_ != active) continue;  // a handler switched it back meanwhile
    for (size_t k = 0; k < e.components_.size(); ++k) {
      Component& c = *e.components_[k];
      if (c.destroying_) continue;
      if (active) {
        if (!e.activeInHierarchy_) break;
        CreateAndEnable(c);
      } else {
        if (c.live_) DisableComponent(c);
        routines_.StopAllOf(&c);
      }
    }
  }
  --activationDepth_;
}

// Flips `e` and the descendants that follow it, collecting them in hierarchy order.
void World::CollectActivation(Entity& e, bool active, std::vector<Ref<Entity>>& out) {
  e.activeInHierarchy_ = active;
  out.emplace_back(&e);
  for (Entity* child : e.children_) {
    const bool childActive = active && child->activeSelf_ && !child->destroying_;
    if (childActive != child->activeInHierarchy_) CollectActivation(*child, childActive, out);
  }
}

void World::CreateAndEnable(Component& c) {
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
  }
  if (c.enabled_ && !c.live_ && !c.destroying_ && c.entity_->activeInHierarchy_) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
  c.live_ = true;
  AddToLists(c);
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
  }
  c.OnEnable();
}

void World::DisableComponent(Component& c) {
  c.live_ = false;
  RemoveFromLists(c);
  c.OnDisable();
}

void World::AddToLists(Component& c) {
  for (int k = 0; k < kMomentListCount; ++k) {
    if ((c.type_->moments & (1u << k)) && c.listSlot_[k] < 0) {
      c.listSlot_[k] = static_cast<int32_t>(lists_[k].size());
      lists_[k].push_back(&c);
    }
  }
}

void World::RemoveFromLists(Component& c) {
  for (int k = 0; k < kMomentListCount; ++k) {
    if (c.listSlot_[k] >= 0) {
      lists_[k][static_cast<size_t>(c.listSlot_[k])] = nullptr;
      c.listSlot_[k] = -1;
      listsDirty_ = true;
    }
  }
}

void World::CompactLists() {
  if (!listsDirty_) return;
  for (int k = 0; k < kMomentListCount; ++k) {
    auto& list = lists_[k];
    size_t kept = 0;
    for (Component* c : list) {
      if (!c) continue;
      c->listSlot_[k] = static_cast<int32_t>(kept);
      list[kept++] = c;
    }
    list.resize(kept);
  }
  listsDirty_ = false;
}

size_t World::LiveCount(uint32_t momentBit) const {
  for (int k = 0; k < kMomentListCount; ++k) {
    if (momentBit == (1u << k)) {
      return static_cast<size_t>(std::count_if(lists_[k].begin(), lists_[k].end(),
                                               [](const Component* c) { return c != nullptr; }));
    }
  }
  return 0;
}

void World::RunStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].Get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->live_ && !c->started_) {
      c->started_ = true;
      c->OnStart();
    }
  }
  startQueue_.clear();
}

void World::RunMoment(int list, void (Component::*handler)()) {
  auto& components = lists_[list];
  const size_t count = components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components[i];
    if (c && c->started_) (c->*handler)();
  }
}

// ---- destruction ------------------------------------------------------------------------------------

void World::Destroy(Object* object, float delay) {
  if (!object || object->destroying_) return;
  if (delay > 0) {
    delayed_.push_back({Ref<Object>(object), time_.GameTime() + delay});
    return;
  }
  if (auto* e = dynamic_cast<Entity*>(object)) {
    MarkDestroying(*e);
  } else {
    object->destroying_ = true;
  }
  destroyQueue_.emplace_back(object);
}

void World::DestroyImmediate(Object* object) {
  if (!object) return;
  DestroyNow(object);
}

void World::DestroyNow(Object* object) {
  if (auto* e = dynamic_cast<Entity*>(object)) {
    DestroyEntityNow(e);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(c);
  }
}

void World::DestroyComponentNow(Component* c) {
  c->destroying_ = true;
  if (c->live_) DisableComponent(*c);
  routines_.StopAllOf(c);
  scheduled_.CancelAll(c);
  if (c->created_) c->OnDestroy();
  auto& list = c->entity_->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void World::DestroyEntityNow(Entity* root) {
  MarkDestroying(*root);
  // Disable handlers top-down while the subtree is still whole, then destroy handlers.
  std::vector<Entity*> subtree{root};
  for (size_t i = 0; i < subtree.size(); ++i) {
    for (Entity* child : subtree[i]->children_) subtree.push_back(child);
  }
  for (Entity* e : subtree) {
    e->activeInHierarchy_ = false;
    for (const auto& c : e->components_) {
      if (c->live_) DisableComponent(*c);
      routines_.StopAllOf(c.get());
      scheduled_.CancelAll(c.get());
    }
  }
  for (Entity* e : subtree) {
    for (size_t i = 0; i < e->components_.size(); ++i) {
      Component* c = e->components_[i].get();
      if (c->created_) {
        c->created_ = false;  // runs once
        c->OnDestroy();
      }
    }
  }
  root->DetachFromParent();
  FreeEntity(root);
}

void World::FreeEntity(Entity* e) {
  // Children added by destroy handlers go with their parent.
  while (!e->children_.empty()) {
    Entity* child = e->children_.back();
    e->children_.pop_back();
    child->parent_ = nullptr;
    for (const auto& c : child->components_) {
      if (c->live_) DisableComponent(*c);
      routines_.StopAllOf(c.get());
    }
    FreeEntity(child);
  }
  const size_t index = e->worldIndex_;
  if (index + 1 != entities_.size()) {
    std::swap(entities_[index], entities_.back());
    entities_[index]->worldIndex_ = index;
  }
  entities_.pop_back();  // frees the entity and its components
}

void World::ProcessDestruction() {
  if (!delayed_.empty()) {
    const double now = time_.GameTime();
    size_t kept = 0;
    for (size_t i = 0; i < delayed_.size(); ++i) {
      if (delayed_[i].at <= now) {
        if (Object* o = delayed_[i].target.Get()) Destroy(o);
      } else {
        delayed_[kept++] = delayed_[i];
      }
    }
    delayed_.resize(kept);
  }
  while (!destroyQueue_.empty()) {
    destroyBatch_.swap(destroyQueue_);
    for (const Ref<Object>& ref : destroyBatch_) {
      if (Object* o = ref.Get()) DestroyNow(o);
    }
    destroyBatch_.clear();
  }
}

// ---- the frame ------------------------------------------------------------------------------------

World::HookId World::AddHook(FramePhase phase, std::function<void()> hook) {
  hooks_.push_back({nextHook_, phase, std::move(hook)});
  return nextHook_++;
}

// A removed hook is only marked: it may be the one running. Marked hooks are dropped once no
// hook runs.
void World::RemoveHook(HookId id) {
  for (Hook& h : hooks_) {
    if (h.id == id) h.removed = true;
  }
}

void World::RunHooks(FramePhase phase) {
  ++runningHooks_;
  for (size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].phase == phase && !hooks_[i].removed) hooks_[i].run();
  }
  if (--runningHooks_ == 0) {
    std::erase_if(hooks_, [](const Hook& h) { return h.removed; });
  }
}

void World::Frame(float seconds) {
  MakeCurrent();
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  time_.unscaledDeltaTime_ = seconds;
  time_.unscaledTime_ += seconds;
  time_.deltaTime_ = std::min(seconds, time_.maximumDeltaTime_) * time_.timeScale_;
  time_.gameTime_ += time_.deltaTime_;
  routines_.SetClock(time_.gameTime_, time_.unscaledTime_, time_.frameCount_ + 1);

  RunHooks(FramePhase::Input);
  RunStarts();

  const double step = time_.fixedDeltaTime_;
  time_.accumulator_ += time_.deltaTime_;
  const int maxSteps = static_cast<int>(std::ceil(time_.maximumDeltaTime_ / step)) + 1;
  int steps = 0;
  while (time_.accumulator_ + 1e-9 >= step && steps < maxSteps) {
    time_.inPhysicsStep_ = true;
    time_.fixedTime_ += step;
    RunStarts();
    RunMoment(1, &Component::OnPhysicsStep);
    RunHooks(FramePhase::PhysicsStep);
    time_.inPhysicsStep_ = false;
    time_.accumulator_ -= step;
    ++steps;
  }
  if (steps == maxSteps) time_.accumulator_ = std::min(time_.accumulator_, step);

  RunStarts();
  RunMoment(0, &Component::OnUpdate);
  routines_.Step(time_.gameTime_, time_.unscaledTime_, time_.frameCount_ + 1);
  scheduled_.Run(time_.gameTime_);
  RunHooks(FramePhase::Tweens);
  RunMoment(2, &Component::OnAfterUpdate);
  ProcessDestruction();
  CompactLists();
  RunHooks(FramePhase::Render);
  ++time_.frameCount_;
}

}  // namespace engine
