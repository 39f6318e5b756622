#pragma once
// A tank beside the track: while a racer stands in its volume it pulls the racer's items one at
// a time, the first at once and then one every delayTakingStackFromUser seconds, until the tank
// is full or the racer has none left, and shows received over capacity ("3/10"). Leaving stops
// the transfers at once; the count keeps its value for the next visit. The subclass says where
// an item comes from and goes to.
//
// One racer at a time: while a racer is inside, others driving through are not served (and
// their leaving does not stop the one being served).
#include "core/fields.h"
#include "core/routine.h"
#include "game/track/player_interactable_base.h"
#include "render/text_label.h"

namespace Collectables::Stack {

class StackTakerBase : public PlayerInteractableBase {
 public:
  static constexpr double kMaxDelay = 3600;  // seconds
  static constexpr int kMaxCapacity = 3000;

  engine::Ref<engine::TextLabel> stackCounterText;
  float delayTakingStackFromUser = 0.2f;
  int tankCapacity = 10;

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("stackCounterText", &StackTakerBase::stackCounterText);
    f.Add("delayTakingStackFromUser", &StackTakerBase::delayTakingStackFromUser, 0.2f).Within(0, kMaxDelay);
    f.Add("tankCapacity", &StackTakerBase::tankCapacity, 10).Within(0, kMaxCapacity);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnPlayerTriggered(Players::PlayerBase* playerBase) override;
  void OnPlayerTriggeredExit(Players::PlayerBase* playerBase) override;
  bool PreOnTriggerCondition() override { return _canTakeStack; }
  void OnCreate() override { CreationStep(); }

  int Counter() const { return TankCounter; }
  bool IsFilling() const { return static_cast<bool>(_tankFillRoutine); }
  Players::PlayerBase* Occupant() const { return PlayerBase; }

 protected:
  virtual void ThrowStack() = 0;
  virtual bool CheckPlayerStack() = 0;
  virtual int GetStackCountOfPlayer() = 0;
  virtual void ResetCounter() { TankCounter = 0; }
  virtual void SetTextCounter(int counter);
  virtual void CreationStep();
  // Whether the place the items go to has a free slot; a tank without one counts as full.
  virtual bool HasSlotFree() { return true; }

  void SetCanTakeStack();
  void SetStackToTank();
  engine::Routine LoadStack();

  Players::PlayerBase* PlayerBase = nullptr;
  int TankCounter = 0;

 private:
  void StopFilling();

  engine::RoutineHandle _tankFillRoutine;
  bool _canTakeStack = false;
  bool _inLoadStack = false;
  bool _stoppedFromInside = false;
  engine::Ref<engine::Collider> _collider;
};

}  // namespace Collectables::Stack
