#pragma once
// Bases of the managers: components that exist once and are reached through Instance().
//
// SingletonComponent<T> registers the component that is created first; a later one of the same
// type loses its component (its entity stays) and logs an error. SingletonComponentAutoCreated<T>
// makes its own entity, named after the type, the first time Instance() is read.
#include <mutex>
#include <string>

#include "core/component.h"
#include "core/component_type.h"
#include "core/entity.h"
#include "core/log.h"
#include "core/world.h"

namespace Utilities {

template <class T>
class SingletonComponent : public engine::Component {
 public:
  static T* Instance() { return instance_; }

  void OnCreate() override { Register(); }
  void OnDestroy() override {
    if (instance_ == static_cast<T*>(this)) instance_ = nullptr;
  }

 protected:
  // Called once, right after this component became Instance().
  virtual void InstanceSet() {}

  // The registration step; managers that override OnCreate call it first.
  void Register() {
    if (instance_ == nullptr) {
      std::lock_guard<std::mutex> lock(_lockObject);
      if (instance_ == nullptr) {
        instance_ = static_cast<T*>(this);
        InstanceSet();
      }
      return;
    }
    if (instance_ == static_cast<T*>(this)) return;
    world().Destroy(this);
    engine::Log::Error("Singleton object already defined: " + entity().Name());
  }

 private:
  static inline T* instance_ = nullptr;
  static inline std::mutex _lockObject;
};

template <class T>
class SingletonComponentAutoCreated : public engine::Component {
 public:
  static T* Instance() {
    if (_instance) return _instance;
    std::lock_guard<std::mutex> lock(_lockObject);
    if (!_instance) {
      engine::World* world = engine::World::Current();
      engine::Entity* e = world->CreateEntity(engine::TypeNameOf<T>() + " (AutoCreated)");
      _instance = e->AddComponent<T>();
    }
    return _instance;
  }
  static bool Exists() { return _instance != nullptr; }

  void OnDestroy() override {
    if (_instance == static_cast<T*>(this)) _instance = nullptr;
  }

 private:
  static inline T* _instance = nullptr;
  static inline std::mutex _lockObject;
};

}  // namespace Utilities
