#pragma once
// A count-down timer configured in a fluent style and ticked once per frame by a runner:
//
//   SimpleTimer::Run(0.5f, [this] { OnCloseDone(); })->SetConstantOnScenes(true);
//
// Timers are plain objects owned by their runner's lists (shared pointers, so code that keeps a
// timer to pause or stop it holds a valid object). Two runners exist, each created on first
// use: SimpleTimerRunner lives in the active scene and goes with it; SimpleTimerConstantRunner
// survives scene loads. A runner never changes its active list while ticking it: additions and
// removals are queued and applied at the start of its next frame step.
#include <functional>
#include <memory>
#include <vector>

#include "game/core/singleton_component.h"

namespace Utilities {

class SimpleTimer;

class ISimpleTimerRunner {
 public:
  virtual ~ISimpleTimerRunner() = default;
  virtual void AddTimer(std::shared_ptr<SimpleTimer> timer) = 0;
  virtual void RemoveTimer(std::shared_ptr<SimpleTimer> simpleTimer) = 0;
};

class SimpleTimer : public std::enable_shared_from_this<SimpleTimer> {
 public:
  using Action = std::function<void()>;

  // A stopped timer registered with the per-scene runner; none (with an error logged) when the
  // time is not positive or there is no end action.
  static std::shared_ptr<SimpleTimer> Create(float targetTime, Action endAction);
  // Create, then Start.
  static std::shared_ptr<SimpleTimer> Run(float targetTime, Action endAction);

  void Start() { _stopped = false; }
  void Pause() { _stopped = true; }
  void Restart() {
    _stopped = false;
    _targetTime = _targetTimeStart;
  }
  void Stop();
  void TickTimer(float tick);

  SimpleTimer* SetAutoRestart(bool autoRestart) {
    _autoRestart = autoRestart;
    return this;
  }
  SimpleTimer* SetConstantOnScenes(bool constantOnScenes);
  SimpleTimer* SetDoNotDestroyOnEnd(bool doNotDestroyOnEnd) {
    _doNotDestroyOnEnd = doNotDestroyOnEnd;
    return this;
  }
  SimpleTimer* OnBeforeDestroy(Action onBeforeDestroy) {
    _onBeforeDestroy = std::move(onBeforeDestroy);
    return this;
  }
  SimpleTimer* OnTick(Action onTick) {
    _onTick = std::move(onTick);
    return this;
  }

  float TimeLeft() const { return _targetTime; }
  float Duration() const { return _targetTimeStart; }
  bool IsStopped() const { return _stopped; }
  bool IsRegistered() const { return Runner() != nullptr; }

  SimpleTimer(float targetTime, Action endAction);

 private:
  void MoveTo(engine::Component* runner);
  void Destroy();
  // The runner, or null once it has gone (a per-scene runner leaves with its scene).
  ISimpleTimerRunner* Runner() const { return dynamic_cast<ISimpleTimerRunner*>(_runner.Get()); }

  float _targetTimeStart;
  Action _endAction;
  bool _doNotDestroyOnEnd = false;
  bool _autoRestart = false;
  float _targetTime;
  bool _stopped = true;
  engine::Ref<engine::Component> _runner;
  Action _onBeforeDestroy;
  Action _onTick;
};

template <class T>
class BaseSimpleTimerRunner : public SingletonComponentAutoCreated<T>, public ISimpleTimerRunner {
 public:
  void AddTimer(std::shared_ptr<SimpleTimer> timer) override { _timersToAdd.push_back(std::move(timer)); }

  // A timer still waiting to be added leaves that queue instead: added and removed within one
  // frame, it never reaches the active list (so it is never ticked by two runners at once).
  void RemoveTimer(std::shared_ptr<SimpleTimer> simpleTimer) override {
    for (auto it = _timersToAdd.begin(); it != _timersToAdd.end(); ++it) {
      if (*it == simpleTimer) {
        _timersToAdd.erase(it);
        return;
      }
    }
    _timersToRemove.push_back(std::move(simpleTimer));
  }

  void OnUpdate() override {
    for (const auto& gone : _timersToRemove) std::erase(_timers, gone);
    _timersToRemove.clear();
    _timers.insert(_timers.end(), _timersToAdd.begin(), _timersToAdd.end());
    _timersToAdd.clear();
    const float dt = this->world().time().DeltaTime();
    // Ticks may queue changes but never touch _timers itself; index access keeps that safe.
    for (size_t i = 0; i < _timers.size(); ++i) _timers[i]->TickTimer(dt);
  }

  size_t ActiveCount() const { return _timers.size(); }
  // The timers it ticks, and those that join at its next frame step; for tools that show them.
  const std::vector<std::shared_ptr<SimpleTimer>>& Timers() const { return _timers; }
  const std::vector<std::shared_ptr<SimpleTimer>>& TimersToAdd() const { return _timersToAdd; }

 private:
  std::vector<std::shared_ptr<SimpleTimer>> _timers;
  std::vector<std::shared_ptr<SimpleTimer>> _timersToRemove;
  std::vector<std::shared_ptr<SimpleTimer>> _timersToAdd;
};

class SimpleTimerRunner : public BaseSimpleTimerRunner<SimpleTimerRunner> {};

class SimpleTimerConstantRunner : public BaseSimpleTimerRunner<SimpleTimerConstantRunner> {
 public:
  void OnCreate() override { entity().SurviveSceneLoads(); }
};

}  // namespace Utilities
