#pragma once
// An entity of the scene graph: a name, tag, layer, active flag, a place in the hierarchy, a
// transform and the components attached to it. Entities are made and destroyed through their
// World; the World owns them.
#include <memory>
#include <string>
#include <vector>

#include "core/component.h"
#include "core/component_type.h"
#include "core/object.h"
#include "core/transform.h"

namespace engine {

class World;
using SceneId = int;
constexpr SceneId kNoScene = -1;

class Entity final : public Object {
 public:
  Entity(World& world, std::string name);
  ~Entity() override;

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Runs the enable or disable handlers of the subtree, in hierarchy order.
  void SetActive(bool active);

  Entity* Parent() const { return parent_; }
  const std::vector<Entity*>& Children() const { return children_; }
  // Room for `count` children, so taking that many in play (items onto a tower) allocates nothing.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  Entity* Child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  Entity* FindChild(std::string_view name) const;
  // Follows a path of child names, "Body/Wheel".
  Entity* FindDescendant(std::string_view path) const;
  Entity* Root();
  bool IsDescendantOf(const Entity* ancestor) const;
  // A null parent makes it a root of its scene. With keepWorldPose the world pose stays as it
  // is; otherwise the local pose stays and the world pose follows the new parent. An entity
  // whose destroy handlers are running cannot leave the subtree that goes with it.
  void SetParent(Entity* parent, bool keepWorldPose = true);
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);

  SceneId Scene() const { return scene_; }
  // Marks the (root) entity to survive scene loads; a child is first moved to the root.
  void SurviveSceneLoads();
  bool SurvivesSceneLoads() const;

  // Components. Null if the new component's creation handler destroyed it at once.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(TypeOf<T>()));
  }
  Component* AddComponent(const ComponentType& type);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // `c` as a T (or a type derived from T), or null. A final T has no derived types, so its own
  // type record tells, where a cast walks the class hierarchy of every component it is asked of
  // (a level's start asks it of tens of thousands).
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T>) {
      return &c->Type() == &TypeOf<std::remove_cv_t<T>>() ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  // The first component of type T (or derived from T) on this entity.
  template <class T>
  T* FindComponent() const {
    for (const auto& c : components_) {
      if (c->IsDestroying()) continue;
      if (auto* t = As<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  void FindComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (c->IsDestroying()) continue;
      if (auto* t = As<T>(c.get())) out.push_back(t);
    }
  }
  // This entity, then its ancestors, nearest first.
  template <class T>
  T* FindComponentUpward() const {
    for (const Entity* e = this; e; e = e->parent_) {
      if (T* t = e->FindComponent<T>()) return t;
    }
    return nullptr;
  }
  // This entity, then its descendants in hierarchy order; only active entities unless asked.
  template <class T>
  T* FindComponentInDescendants(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = FindComponent<T>()) return t;
    for (Entity* child : children_) {
      if (T* t = child->FindComponentInDescendants<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void FindComponentsInDescendants(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    FindComponents<T>(out);
    for (Entity* child : children_) child->FindComponentsInDescendants<T>(out, includeInactive);
  }

 private:
  friend class World;
  void DetachFromParent();

  // What a pose stamp check reads (world, parent, layer, the transform's stamps) comes first,
  // close together: the physics step checks hundreds of entities that did not move.
  World& world_;
  Entity* parent_ = nullptr;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set by the world when the entity joins a scene
  Transform transform_;
  std::string name_;
  std::string tag_;
  std::vector<Entity*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  SceneId scene_ = kNoScene;
  size_t worldIndex_ = 0;  // position in the world's owning list
};

}  // namespace engine
