/*
 * Counts a duration down by the time each tick passes in and runs the end action once nothing is
 * left; the timer then starts over, stays idle or leaves its runner. Create registers a stopped
 * timer, and ticks have no effect until Start. MoveTo and Destroy keep the runner's lists and
 * _runner in step.
 */
#include "game/core/simple_timer.h"

namespace Utilities {

SimpleTimer::SimpleTimer(float targetTime, Action endAction)
    : _targetTimeStart(targetTime), _endAction(std::move(endAction)), _targetTime(targetTime) {}

std::shared_ptr<SimpleTimer> SimpleTimer::Create(float targetTime, Action endAction) {
  if (targetTime <= 0) {
    engine::Log::Error("Target time sıfırdan büyük olmalıdır.");
    return nullptr;
  }
  if (!endAction) {
    engine::Log::Error("SimpleTimer needs an end action");
    return nullptr;
  }
  auto timer = std::make_shared<SimpleTimer>(targetTime, std::move(endAction));
  // shared_from_this in MoveTo needs a shared pointer that already owns the timer, so registration
  // happens here and not in the constructor.
  timer->MoveTo(SimpleTimerRunner::Instance());
  return timer;
}

std::shared_ptr<SimpleTimer> SimpleTimer::Run(float targetTime, Action endAction) {
  auto timer = Create(targetTime, std::move(endAction));
  if (timer) timer->Start();
  return timer;
}

// The runner applies removals before additions, so moving to the runner the timer is already on
// leaves it listed once.
void SimpleTimer::MoveTo(engine::Component* runner) {
  if (ISimpleTimerRunner* current = Runner()) current->RemoveTimer(shared_from_this());
  _runner.Reset(runner);
  if (ISimpleTimerRunner* next = Runner()) next->AddTimer(shared_from_this());
}

SimpleTimer* SimpleTimer::SetConstantOnScenes(bool constantOnScenes) {
  if (constantOnScenes) {
    MoveTo(SimpleTimerConstantRunner::Instance());
  } else {
    MoveTo(SimpleTimerRunner::Instance());
  }
  return this;
}

void SimpleTimer::Stop() {
  _stopped = true;
  _targetTime = 0;
  Destroy();
}

void SimpleTimer::Destroy() {
  if (_onBeforeDestroy) _onBeforeDestroy();
  if (ISimpleTimerRunner* runner = Runner()) runner->RemoveTimer(shared_from_this());
  _runner.Reset();
}

void SimpleTimer::TickTimer(float tick) {
  if (_stopped) return;
  // A finished timer that was kept stays registered but idle here until Restart refills its time.
  if (_targetTime <= 0) return;
  _targetTime -= tick;
  if (_onTick) _onTick();
  if (_targetTime > 0) return;
  // The end action may stop or move this timer: keep it alive through the call.
  auto self = shared_from_this();
  _endAction();
  if (_autoRestart) {
    _stopped = false;
    // The overshoot is dropped: 0.5 ticked by 0.2 ends at -0.1, and the next round gets the full
    // 0.5, not 0.4.
    _targetTime = _targetTimeStart;
  } else if (!_doNotDestroyOnEnd) {
    Destroy();
  }
}

}  // namespace Utilities
