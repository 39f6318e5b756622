/*
 * Keeps the entity hierarchy consistent while entities are moved, reordered, switched and given
 * components. A link is stored twice, as parent_ and as an entry in the parent's children_, and
 * both sides must change together. After a change of parent or of the own active flag,
 * World::Activate gets the state of what lies above the entity, and pose readers learn of a new
 * chain through TouchChain. Handlers may run inside these calls.
 */
#include "core/entity.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/component_set_changes.h"
#include "core/log.h"
#include "core/world.h"

namespace engine {

namespace {
// Worlds may run on several threads (a simulation's races): the count is shared by them all.
std::atomic<uint64_t> componentSetChanges{0};
}  // namespace

// Relaxed order keeps the count itself exact across threads but orders no other memory between
// them.
uint64_t ComponentSetChanges() { return componentSetChanges.load(std::memory_order_relaxed); }
void NoteComponentSetChange() { componentSetChanges.fetch_add(1, std::memory_order_relaxed); }

Entity::Entity(World& world, std::string name)
    : world_(world), transform_(*this), name_(std::move(name)) {}

Entity::~Entity() = default;

void Entity::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root has no parent to ask, so its scene stands in: it counts as active above when the scene
  // exists and is loaded.
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : world_.FindScene(scene_) &&
                                                                        world_.FindScene(scene_)->loaded;
  world_.Activate(*this, parentActive);
}

Entity* Entity::FindChild(std::string_view name) const {
  for (Entity* c : children_) {
    if (c->name_ == name) return c;
  }
  return nullptr;
}

// "Body/Wheel" first looks for the child "Body", then for "Wheel" below it. The first child of a
// matching name is taken without going back to try a later one of the same name. An empty path
// gives this entity, a missing step null.
Entity* Entity::FindDescendant(std::string_view path) const {
  const Entity* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    at = at->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Entity*>(at);
}

Entity* Entity::Root() {
  Entity* e = this;
  while (e->parent_) e = e->parent_;
  return e;
}

bool Entity::IsDescendantOf(const Entity* ancestor) const {
  for (const Entity* e = parent_; e; e = e->parent_) {
    if (e == ancestor) return true;
  }
  return false;
}

// Leaves the entity in neither a child list nor the roots, so the caller must attach it again at
// once.
void Entity::DetachFromParent() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
  } else {
    world_.RemoveRoot(this);
  }
  transform_.TouchChain();  // a new chain above: a new world pose
}

void Entity::SetParent(Entity* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (parent == this || (parent && parent->IsDescendantOf(this))) return;  // would make a cycle
  if (tearingDown_) {
    Log::Error("cannot move \"" + EntityPathOf(this) + "\" while it is being destroyed");
    return;
  }
  // Read before detaching, because the world pose is worked out through the old parent chain.
  const glm::vec3 worldPos = transform_.Position();
  const glm::quat worldRot = transform_.Rotation();
  const glm::vec3 worldScale = transform_.LossyScale();

  DetachFromParent();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    transform_.TouchChain();
    if (parent->scene_ != scene_) world_.MoveToScene(this, parent->scene_);
  } else {
    // An entity leaving the template storage cannot stay in the template scene as a root, so it
    // goes to the active scene.
    world_.AddRoot(this, scene_ == world_.templateScene_ ? world_.ActiveScene() : scene_);
  }
  if (keepWorldPose) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    glm::vec3 parentScale = parent ? parent->transform_.LossyScale() : glm::vec3(1.0f);
    // Keeps the division below from dividing by zero under a flattened parent. Normally a world
    // scale of 2 under a parent scale of 4 gives a local scale of 0.5.
    for (int i = 0; i < 3; ++i) {
      if (std::abs(parentScale[i]) < 1e-6f) parentScale[i] = 1e-6f;
    }
    transform_.SetLocalScale(worldScale / parentScale);
  }
  const auto* rec = world_.FindScene(scene_);
  const bool parentActive = parent ? parent->activeInHierarchy_ : (rec && rec->loaded);
  world_.Activate(*this, parentActive);
}

size_t Entity::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_.Roots(scene_);
  return static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Entity::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Clamped after the removal, when the list is one shorter: among 3 siblings, index 9 becomes 2,
  // the last place.
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
  transform_.TouchChain();  // the order under a parent is part of the chain readers watch (UI order)
}

void Entity::SurviveSceneLoads() {
  if (parent_) SetParent(nullptr, true);
  if (scene_ != world_.SurvivorScene()) world_.MoveToScene(this, world_.SurvivorScene());
}

bool Entity::SurvivesSceneLoads() const { return scene_ == world_.SurvivorScene(); }

Component* Entity::AddComponent(const ComponentType& type) {
  if (!type.create) return nullptr;
  Component* c = type.create();
  c->entity_ = this;
  c->type_ = &type;
  components_.emplace_back(c);
  NoteComponentSetChange();
  if (!activeInHierarchy_) return c;
  // The handlers run by CreateAndEnable may destroy the component, so the result is read back
  // through a Ref and not from the raw pointer.
  const Ref<Component> alive(c);
  world_.CreateAndEnable(*c);
  return alive.Get();
}

Component* FindComponentWhere(Entity& entity, bool (*isType)(const Component*)) {
  for (const auto& c : entity.Components()) {
    if (!c->IsDestroying() && isType(c.get())) return c.get();
  }
  return nullptr;
}

std::string EntityPathOf(const Entity* entity) {
  std::string path;
  for (const Entity* e = entity; e; e = e->Parent()) {
    // Built from the entity upward, so each ancestor's name goes in front: "Wheel", "Body/Wheel",
    // "Car/Body/Wheel". A null entity gives an empty path.
    path = path.empty() ? e->Name() : e->Name() + "/" + path;
  }
  return path;
}

}  // namespace engine
