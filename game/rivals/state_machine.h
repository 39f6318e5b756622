#pragma once
// A small state machine: a component that runs its current state every frame. A state's start
// hook runs once per state object (when it is first made current), its end hook every time it
// is replaced. A start hook may switch the machine again; the newer state then wins.
#include "core/component.h"

namespace Players::StateMachines {

class IState {
 public:
  virtual ~IState() = default;
  virtual void OnStateStart() = 0;
  virtual void DoState() = 0;
};

class StateBase : public IState {
 public:
  void OnStateStart() override {
    if (_startCalledOnce) return;
    _startCalledOnce = true;
    DoOnStateStart();
  }
  void OnStateEnd() { DoOnStateEnd(); }
  // The state's type name, for inspection.
  virtual const char* Name() const = 0;

 protected:
  virtual void DoOnStateStart() = 0;
  virtual void DoOnStateEnd() = 0;

 private:
  bool _startCalledOnce = false;
};

class StateMachine : public engine::Component {
 public:
  // The current state's type name; null while there is none.
  const char* stateName = nullptr;

  virtual void SetDefaultState() = 0;
  virtual void SetStartState() = 0;
  void OnUpdate() override {
    if (_currentState) _currentState->DoState();
    stateName = _currentState ? _currentState->Name() : nullptr;
  }

  void SetState(StateBase* state) {
    if (!state) return;
    if (_currentState) _currentState->OnStateEnd();
    _currentState = state;
    state->OnStateStart();
    stateName = _currentState ? _currentState->Name() : nullptr;
  }
  void SetDeadState() {
    if (_currentState) _currentState->OnStateEnd();
    _currentState = nullptr;
  }
  StateBase* CurrentState() const { return _currentState; }

 private:
  StateBase* _currentState = nullptr;
};

}  // namespace Players::StateMachines
