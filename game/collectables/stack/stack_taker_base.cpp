/*
 * Moves items from the racer in the volume to a tank, one per pass of the LoadStack routine.
 * PlayerBase marks who is being served: entering sets it, leaving clears it, and the routine
 * checks it before each item. SetStackToTank does the counting, and the subclass's ThrowStack
 * moves the item. StopFilling ends the transfer, whether called from outside or from within a
 * pass.
 */
#include "game/collectables/stack/stack_taker_base.h"

#include "game/core/field_rules.h"
#include "game/flow/game_trace.h"
#include "game/racers/player_base.h"

namespace Collectables::Stack {

void StackTakerBase::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  Utilities::RequireSet(stackCounterText, "stackCounterText", issues);
  if (!entity().FindComponent<engine::Collider>()) issues.push_back({"", "a stack taker needs a trigger collider on its own entity"});
}

void StackTakerBase::CreationStep() {
  PlayerInteractableBase::OnCreate();
  _collider = entity().FindComponent<engine::Collider>();
  SetCanTakeStack();
  ResetCounter();
}

void StackTakerBase::SetCanTakeStack() {
  if (_collider) {
    _collider->SetEnabled(false);
    _collider->SetEnabled(true);
  }
  _canTakeStack = true;
}

void StackTakerBase::OnPlayerTriggered(Players::PlayerBase* playerBase) {
  if (PlayerBase) return;  // somebody is being served
  PlayerBase = playerBase;
  if (CheckPlayerStack()) _tankFillRoutine = StartRoutine(LoadStack());
}

void StackTakerBase::OnPlayerTriggeredExit(Players::PlayerBase* playerBase) {
  if (playerBase != PlayerBase) return;
  PlayerBase = nullptr;
  StopFilling();
}

void StackTakerBase::StopFilling() {
  if (_inLoadStack) {  // the routine itself asked (it may not have its handle yet): it ends by itself
    _stoppedFromInside = true;
    _tankFillRoutine = {};
    return;
  }
  if (_tankFillRoutine) {
    StopRoutine(_tankFillRoutine);
    _tankFillRoutine = {};
  }
}

engine::Routine StackTakerBase::LoadStack() {
  const float wait = delayTakingStackFromUser;
  while (PlayerBase && GetStackCountOfPlayer() > 0) {
    // Tells StopFilling that the call comes from within the routine, which then ends by co_return
    // instead of being stopped while it runs.
    _inLoadStack = true;
    _stoppedFromInside = false;
    SetStackToTank();
    _inLoadStack = false;
    if (_stoppedFromInside) co_return;  // the tank is full
    // Waiting after the transfer sends the first item at once: three items with a 0.2 s delay go
    // at about 0, 0.2 and 0.4 s.
    co_await engine::WaitSeconds{wait};
  }
  _tankFillRoutine = {};
}

void StackTakerBase::SetStackToTank() {
  // With capacity 10, a counter of 9 still accepts the tenth item; the full tank is noticed on the
  // next pass.
  if (tankCapacity - TankCounter > 0 && HasSlotFree()) {
    // Counted before ThrowStack, so subclass code there sees a counter that includes this item.
    TankCounter += 1;
    SetTextCounter(TankCounter);
    if (Managers::GameTrace::On()) {
      Managers::GameTrace::Emit("deliver " + (PlayerBase ? PlayerBase->Name() : std::string("-")) + " " + entity().Name() +
                                " " + std::to_string(TankCounter) + "/" + std::to_string(tankCapacity));
    }
    ThrowStack();
    return;
  }
  // Full: the racer keeps what it still carries.
  StopFilling();
}

void StackTakerBase::SetTextCounter(int counter) {
  if (stackCounterText) stackCounterText->SetText(std::to_string(counter) + "/" + std::to_string(tankCapacity));
}

}  // namespace Collectables::Stack
