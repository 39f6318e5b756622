// Destruction in a world: at the end of the frame, after a delay, or at once.
//
// Tearing an entity down runs the disable handlers of its subtree top-down while the subtree is
// whole, then the destroy handlers, then stops the stepped routines and scheduled calls of its
// components (handlers may have started some), and only then frees it; references to it read
// empty from then on. Handlers may do anything meanwhile, so:
//   - the subtree is listed by checked references and every component list is read afresh
//     after each handler (VisitComponents): lists grow, entities go;
//   - everything in the subtree is marked first, and asking again to destroy any of it changes
//     nothing (it is going already, in order);
//   - components and children that handlers add to a dying entity go with it: components
//     without running (a dying entity is inactive, so they were never created), children after
//     running their own handlers;
//   - something else a handler destroys at once goes at once, in the middle (tear-downs nest).
#include <algorithm>

#include "core/component_set_changes.h"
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
  if (c->tearingDown_) return;
  c->tearingDown_ = true;
  c->destroying_ = true;
  const Ref<Component> alive(c);
  if (c->live_) DisableComponent(*c);
  if (alive && c->created_) {
    c->created_ = false;  // runs once
    c->OnDestroy();
  }
  if (!alive) return;  // a handler destroyed its entity, which took it along
  routines_.StopAllOf(c);
  scheduled_.CancelAll(c);
  if (c->entity_->tearingDown_) return;  // freed with its entity, whose tear-down reads the list
  auto& list = c->entity_->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    list.erase(it);
    NoteComponentSetChange();
  }
}

void World::DestroyEntityNow(Entity* root) {
  if (root->tearingDown_) return;  // its tear-down is under way and frees it
  const Ref<Entity> keep(root);
  TearDown(*root);
  if (!keep) return;
  root->DetachFromParent();
  FreeEntity(root);
}

void World::TearDown(Entity& root) {
  MarkDestroying(root);
  if (destructionDepth_ >= destructionScratch_.size()) destructionScratch_.emplace_back();
  std::vector<Ref<Entity>>& subtree = destructionScratch_[destructionDepth_];
  ++destructionDepth_;
  subtree.clear();
  subtree.emplace_back(&root);
  for (size_t i = 0; i < subtree.size(); ++i) {
    Entity* e = subtree[i].Get();
    e->tearingDown_ = true;
    for (const auto& c : e->components_) c->tearingDown_ = true;
    for (Entity* child : e->children_) subtree.emplace_back(child);
  }
  for (const Ref<Entity>& ref : subtree) {
    if (Entity* e = ref.Get()) e->activeInHierarchy_ = false;
    VisitComponents(ref, [this](Component& c) {
      if (c.live_) DisableComponent(c);
    });
  }
  for (const Ref<Entity>& ref : subtree) {
    VisitComponents(ref, [](Component& c) {
      if (c.created_) {
        c.created_ = false;  // runs once
        c.OnDestroy();
      }
    });
  }
  for (const Ref<Entity>& ref : subtree) {
    Entity* e = ref.Get();
    if (!e) continue;
    for (const auto& c : e->components_) {
      routines_.StopAllOf(c.get());
      scheduled_.CancelAll(c.get());
    }
  }
  --destructionDepth_;
}

void World::FreeEntity(Entity* e) {
  while (!e->children_.empty()) {
    Entity* child = e->children_.back();
    if (!child->tearingDown_) {
      // Joined during the tear-down: its handlers run now, and may change the children again.
      TearDown(*child);
      continue;
    }
    e->children_.pop_back();
    child->parent_ = nullptr;
    FreeEntity(child);
  }
  const size_t index = e->worldIndex_;
  if (index + 1 != entities_.size()) {
    std::swap(entities_[index], entities_.back());
    entities_[index]->worldIndex_ = index;
  }
  entities_.pop_back();  // frees the entity and its components
}

void World::DestroyRoots(SceneId scene) {
  // Last first; handlers may add roots or destroy others meanwhile. A root whose tear-down is
  // already under way (one of its handlers asked for this) is left to it.
  for (;;) {
    const SceneRecord* r = FindScene(scene);
    if (!r) return;
    Entity* next = nullptr;
    for (auto it = r->roots.rbegin(); it != r->roots.rend() && !next; ++it) {
      if (!(*it)->tearingDown_) next = *it;
    }
    if (!next) return;
    DestroyEntityNow(next);
  }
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
