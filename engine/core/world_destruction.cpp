// Destruction in a world: at the end of the frame, after a delay, or at once. Disable handlers
// run top-down while the subtree is whole, then destroy handlers, then the objects are freed;
// references to them read empty from then on.
#include <algorithm>

#include "core/world.h"

namespace engine {

void World::MarkDestroying(Entity& e) {
  e.destroying_ = true;
  for (const auto& c : e.Components()) c->destroying_ = true;
  for (Entity* child : e.Children()) MarkDestroying(*child);
}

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

}  // namespace engine
