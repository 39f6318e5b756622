// The world: construction and teardown, entities and their activation, the per-moment lists and
// the frame loop. Scene bookkeeping is in world_scenes.cpp, destruction in world_destruction.cpp.
#include "core/world.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/assets.h"
#include "core/log.h"
#include "core/scene_manager.h"

namespace engine {
namespace {
World* g_current = nullptr;
}  // namespace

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
    if (id != survivorScene_ && id != templateScene_) DestroyRoots(id);
  }
  DestroyRoots(survivorScene_);
  DestroyRoots(templateScene_);
  // Services may hold hooks that refer to them: the hooks go first.
  hooks_.clear();
  while (!services_.empty()) services_.pop_back();
  assets_.reset();
  if (g_current == this) g_current = nullptr;
}

World* World::Current() { return g_current; }
void World::MakeCurrent() { g_current = this; }

// ---- entities and activation ----------------------------------------------------------------------

void World::TrackEntity(Entity* e) {
  e->worldIndex_ = entities_.size();
  entities_.emplace_back(e);
  // Made here, where making the entity allocates anyway, the room for it to become a root later.
  for (SceneRecord& r : sceneRecords_) {
    if (r.loaded) ReserveRoots(r);
  }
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
    const Ref<Entity> entity = changed[i];  // a handler may have destroyed it
    if (!entity || entity->activeInHierarchy_ != active) continue;  // or switched it back meanwhile
    VisitComponents(entity, [&](Component& c) {
      if (c.destroying_ || c.entity_->activeInHierarchy_ != active) return;
      if (active) {
        CreateAndEnable(c);
      } else {
        const Ref<Component> alive(&c);
        if (c.live_) DisableComponent(c);
        if (alive) routines_.StopAllOf(&c);
      }
    });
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
    const Ref<Component> alive(&c);
    c.created_ = true;
    c.OnCreate();
    if (!alive) return;  // its creation handler destroyed it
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
  // A clock fed no number, an endless or a negative time is refused: the frame runs, but no time
  // passes in it.
  double scaled = 0;
  if (!std::isfinite(seconds) || seconds < 0) {
    Log::Error("frame time must be a finite number of seconds of at least 0 (got " + Time::Text(seconds) +
               "); the clocks stay where they were");
    seconds = 0;
  } else {
    scaled = static_cast<double>(std::min(seconds, time_.maximumDeltaTime_)) * time_.timeScale_;
    if (scaled > std::numeric_limits<float>::max()) {
      Log::Error("frame time " + Time::Text(seconds) + " at time scale " + Time::Text(time_.timeScale_) +
                 " is beyond any clock; the clocks stay where they were");
      seconds = 0;
      scaled = 0;
    }
  }
  time_.unscaledDeltaTime_ = seconds;
  time_.unscaledTime_ += seconds;
  time_.deltaTime_ = static_cast<float>(scaled);
  time_.gameTime_ += time_.deltaTime_;
  routines_.SetClock(time_.gameTime_, time_.unscaledTime_, time_.frameCount_ + 1);

  RunHooks(FramePhase::SceneLoading);
  RunHooks(FramePhase::Input);
  RunHooks(FramePhase::UiInput);
  RunStarts();

  const double step = time_.fixedDeltaTime_;
  time_.accumulator_ += time_.deltaTime_;
  // Bounded before the cast: the ratio of two valid settings may still be huge.
  const int maxSteps = static_cast<int>(std::min(std::ceil(time_.maximumDeltaTime_ / step), 1e6)) + 1;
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
  RunHooks(FramePhase::Navigation);
  RunHooks(FramePhase::Tweens);
  RunMoment(2, &Component::OnAfterUpdate);
  ProcessDestruction();
  CompactLists();
  RunHooks(FramePhase::UiDraw);
  RunHooks(FramePhase::ScriptedInput);
  RunHooks(FramePhase::DebugDraw);
  RunHooks(FramePhase::Render);
  RunHooks(FramePhase::SceneActivation);
  ++time_.frameCount_;
}

}  // namespace engine
