/*
 * Passes a component's requests on to its world: routines to the routine runner, delayed calls to
 * the schedule, a change of the enabled flag to the enable and disable handlers. Routines and
 * scheduled calls reach the world through entity_, which is still null in a component's
 * constructor, so they cannot be used there.
 */
#include "core/component.h"

#include "core/entity.h"
#include "core/world.h"

namespace engine {

Transform& Component::transform() const { return entity_->transform(); }
World& Component::world() const { return entity_->world(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before creation, on an inactive entity or during destruction only the flag changes; no handler
  // runs.
  if (!created_ || !entity_->ActiveInHierarchy() || IsDestroying()) return;
  if (enabled && !live_) {
    world().EnableComponent(*this);
  } else if (!enabled && live_) {
    world().DisableComponent(*this);
  }
}

bool Component::IsActiveAndEnabled() const { return live_; }

RoutineHandle Component::StartRoutine(Routine routine) {
  return world().routines().Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { world().routines().Stop(handle); }
void Component::StopAllRoutines() { world().routines().StopAllOf(this); }

void Component::ScheduleCall(Method method, float delay, float interval) {
  World& w = world();
  // A negative delay counts as 0; a delay of 2 asked for at game time 10 is due at 12.
  w.scheduledCalls().Add(this, method, w.time().GameTime() + (delay > 0 ? delay : 0), interval);
}
void Component::CancelCall(Method method) { world().scheduledCalls().Cancel(this, method); }
bool Component::HasCall(Method method) const { return world().scheduledCalls().Has(this, method); }
void Component::CancelAllScheduled() { world().scheduledCalls().CancelAll(this); }
bool Component::IsAnyScheduled() const { return world().scheduledCalls().HasAny(this); }

}  // namespace engine
