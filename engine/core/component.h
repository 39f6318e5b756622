#pragma once
// The base of every behaviour attached to an entity.
//
// A component reacts to the moments of the frame loop (see frame_loop.h for their order) by
// overriding the On... handlers below. The world only calls the per-frame, per-physics-step and
// after-update handlers of types that override them (component_type.h detects the overrides),
// so an idle component costs nothing per frame.
#include <cstdint>

#include "core/object.h"
#include "core/routine.h"

namespace engine {

class Entity;
class Transform;
class World;
class Collider;
struct Collision;
struct ComponentType;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  Entity& entity() const { return *entity_; }
  Transform& transform() const;
  World& world() const;
  const ComponentType& Type() const { return *type_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an entity active in the hierarchy, and created.
  bool IsActiveAndEnabled() const;

  // Stepped routines owned by this component. They stop when the component is destroyed or its
  // entity leaves the active hierarchy.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Calls of a method of this component after a delay (and then every `interval` seconds when
  // repeating), on game time. They identify by method: cancelling a method cancels every
  // pending call of it on this component.
  template <class T>
  void Schedule(void (T::*method)(), float delay) {
    ScheduleCall(static_cast<Method>(method), delay, -1.0f);
  }
  template <class T>
  void ScheduleRepeating(void (T::*method)(), float delay, float interval) {
    ScheduleCall(static_cast<Method>(method), delay, interval);
  }
  template <class T>
  void CancelScheduled(void (T::*method)()) {
    CancelCall(static_cast<Method>(method));
  }
  template <class T>
  bool IsScheduled(void (T::*method)()) const {
    return HasCall(static_cast<Method>(method));
  }
  void CancelAllScheduled();
  bool IsAnyScheduled() const;

  using Method = void (Component::*)();

  // Frame-loop moments. Creation runs once, when the entity is first active in the hierarchy;
  // start runs once, before the first per-frame update after the component was first enabled.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnPhysicsStep() {}
  virtual void OnAfterUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}

  bool IsCreated() const { return created_; }
  bool IsStarted() const { return started_; }

 private:
  friend class World;
  friend class Entity;
  friend class RoutineRunner;
  void ScheduleCall(Method method, float delay, float interval);
  void CancelCall(Method method);
  bool HasCall(Method method) const;

  Entity* entity_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // its enable handler ran and its disable handler has not yet
  // A routine was started with it as owner, ever: stopping its routines looks at the running
  // ones only then (a level's activation switches off thousands of components that never had one).
  bool ownedRoutine_ = false;
  int32_t listSlot_[3] = {-1, -1, -1};  // positions in the world's per-moment lists
};

}  // namespace engine
