#pragma once
// A world: the entities of every loaded scene, the frame loop that drives their components,
// the routines, scheduled calls and clocks, the asset database and the scene manager. One world
// exists per run of the game; tests make their own. World::Current() is the world whose frame
// runs (or the last one made), for code that has no entity at hand.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/entity.h"
#include "core/frame_loop.h"
#include "core/object_remap.h"
#include "core/routine.h"
#include "core/scheduled_calls.h"
#include "core/time.h"

namespace engine {

class AssetDatabase;
class SceneManager;

struct CloneOptions {
  Entity* parent = nullptr;
  // Keep the source's local position, rotation and scale under the new parent (true), or keep
  // its world pose (false). For a new root both mean the source's world pose.
  bool keepLocalPlacement = true;
  // For a new root: the scene it joins (default: the active scene).
  SceneId scene = kNoScene;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();
  void MakeCurrent();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  RoutineRunner& routines() { return routines_; }
  ScheduledCalls& scheduledCalls() { return scheduled_; }
  AssetDatabase& assets() { return *assets_; }
  SceneManager& scenes() { return *scenes_; }

  // --- entities ---
  // A new entity, active, at the origin, under `parent` or as a root of the active scene.
  Entity* CreateEntity(std::string name, Entity* parent = nullptr);
  // A new root entity of a given scene (inactive while that scene is not loaded yet).
  Entity* CreateEntityIn(SceneId scene, std::string name);
  // Copies an entity and its subtree (see clone.cpp for the rules). The clone's name is the
  // source's name, unchanged.
  Entity* Clone(const Entity& source, const CloneOptions& options = {});
  // Destroys an entity (with its subtree) or a component at the end of this frame, or once
  // `delay` seconds of game time have passed.
  void Destroy(Object* object, float delay = 0);
  // Destroys at once, running the disable and destroy handlers now.
  void DestroyImmediate(Object* object);
  size_t EntityCount() const { return entities_.size(); }

  // Roots of a scene, in order.
  const std::vector<Entity*>& Roots(SceneId scene) const;
  Entity* FindEntity(std::string_view path) const;  // "Root/Child" in any loaded scene
  template <class T>
  T* FindLoadedComponent() const {
    for (SceneId s : LoadedScenesInOrder()) {
      for (Entity* root : Roots(s)) {
        if (T* t = root->FindComponentInDescendants<T>(false)) return t;
      }
    }
    return nullptr;
  }

  // --- scenes (bookkeeping; loading is SceneManager's) ---
  // A scene that is not loaded keeps its entities dormant until ActivateScene.
  SceneId CreateScene(std::string name, bool loaded = true);
  const std::string& SceneName(SceneId scene) const;
  SceneId ActiveScene() const { return activeScene_; }
  void SetActiveScene(SceneId scene) { activeScene_ = scene; }
  std::vector<SceneId> LoadedScenesInOrder() const;
  void DestroyScene(SceneId scene);  // immediately, keeping entities that survive scene loads
  // Marks a scene loaded and activates its roots, running their creation handlers.
  void ActivateScene(SceneId scene);
  bool IsSceneLoaded(SceneId scene) const;
  SceneId SurvivorScene() const { return survivorScene_; }
  // Where templates wait, inactive, until cloned.
  Entity* TemplateStorage() { return templateStorage_; }

  // --- the frame ---
  void Frame(float seconds);
  using HookId = int;
  HookId AddHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(HookId id);

  // --- per-world services (physics, navigation, tweens...) ---
  // The service of type T, made by `make` (returning std::shared_ptr<T>) on first use. Services
  // go when the world goes, after its entities, last made first.
  template <class T, class Make>
  T& Service(Make&& make) {
    if (T* found = FindService<T>()) return *found;
    std::shared_ptr<T> made = make();
    T* raw = made.get();
    services_.push_back({std::type_index(typeid(T)), std::move(made)});
    return *raw;
  }
  template <class T>
  T* FindService() const {
    for (const ServiceSlot& s : services_) {
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.object.get());
    }
    return nullptr;
  }

  // A new pose stamp for a transform that changed (see transform.h); never 0, always growing.
  uint64_t NextPoseStamp() { return ++poseStamps_; }
  // How many pose stamps have been taken: unchanged, no transform of this world has changed.
  uint64_t PoseStampsIssued() const { return poseStamps_; }

  // Number of live components with each moment, for tests and benchmarks.
  size_t LiveCount(uint32_t momentBit) const;

 private:
  friend class Entity;
  friend class Component;

  static constexpr size_t kSpareRoots = 64;  // room for roots beyond the entities there are
  struct SceneRecord {
    SceneId id;
    std::string name;
    std::vector<Entity*> roots;
    bool loaded = true;  // false for the template storage
  };
  struct Hook {
    HookId id;
    FramePhase phase;
    std::function<void()> run;
    bool removed = false;
  };
  struct ServiceSlot {
    std::type_index type;
    std::shared_ptr<void> object;
  };
  struct DelayedDestroy {
    Ref<Object> target;
    double at;
  };

  SceneRecord* FindScene(SceneId id);
  const SceneRecord* FindScene(SceneId id) const;
  void AddRoot(Entity* e, SceneId scene);
  void RemoveRoot(Entity* e);
  void ReserveRoots(SceneRecord& r) const;
  void MoveToScene(Entity* e, SceneId scene);
  static void SetSceneOfSubtree(Entity& e, SceneId scene);
  void Activate(Entity& e, bool parentActive);
  void CollectActivation(Entity& e, bool active, std::vector<Ref<Entity>>& out);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void CreateAndEnable(Component& c);
  void AddToLists(Component& c);
  void RemoveFromLists(Component& c);
  void RunStarts();
  void RunMoment(int list, void (Component::*handler)());
  void CompactLists();
  void RunHooks(FramePhase phase);
  void ProcessDestruction();
  void DestroyNow(Object* object);
  void DestroyEntityNow(Entity* e);
  void DestroyComponentNow(Component* c);
  void DestroyRoots(SceneId scene);
  void TearDown(Entity& root);
  void FreeEntity(Entity* e);
  void TrackEntity(Entity* e);
  static void MarkDestroying(Entity& e);

  // Calls visit(component) for each component of the entity, in order, reading the list afresh
  // after every call: the handlers `visit` runs may add components, remove them (the next one
  // then takes the removed one's place) or free the entity.
  template <class Visit>
  static void VisitComponents(const Ref<Entity>& entity, Visit&& visit) {
    for (size_t k = 0;;) {
      Entity* e = entity.Get();
      if (!e || k >= e->components_.size()) return;
      Component& c = *e->components_[k];
      const ObjectId id = c.Id();
      visit(c);
      e = entity.Get();
      if (e && k < e->components_.size() && e->components_[k]->Id() == id) ++k;
    }
  }

  Time time_;
  RoutineRunner routines_;
  ScheduledCalls scheduled_;
  std::unique_ptr<AssetDatabase> assets_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<ServiceSlot> services_;

  std::vector<std::unique_ptr<Entity>> entities_;
  std::vector<SceneRecord> sceneRecords_;
  SceneId nextScene_ = 0;
  SceneId activeScene_ = kNoScene;
  SceneId survivorScene_ = kNoScene;
  SceneId templateScene_ = kNoScene;
  Entity* templateStorage_ = nullptr;

  std::vector<Component*> lists_[kMomentListCount];
  bool listsDirty_ = false;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Ref<Object>> destroyBatch_;
  std::vector<DelayedDestroy> delayed_;
  std::deque<Hook> hooks_;  // stable while a hook adds another
  int runningHooks_ = 0;
  HookId nextHook_ = 1;
  bool destroying_ = false;
  // Scratch lists of activation passes, one per nesting level, reused so that pulling pooled
  // entities in play does not allocate.
  std::deque<std::vector<Ref<Entity>>> activationScratch_;
  size_t activationDepth_ = 0;
  // The same for tear-downs, which nest when a destroy handler destroys something else.
  std::deque<std::vector<Ref<Entity>>> destructionScratch_;
  size_t destructionDepth_ = 0;
  uint64_t poseStamps_ = 0;
  // Clone's lists of what became what, kept between clones so that cloning a racer does not
  // grow them from nothing each time (a clone made while they are in use makes its own).
  ObjectRemap cloneRemap_;
  std::vector<std::pair<const Component*, Component*>> cloneCopies_;
  bool cloneScratchInUse_ = false;
};

}  // namespace engine
