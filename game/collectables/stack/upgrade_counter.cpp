/*
 * Counts a price down while a paying racer stands on the pad. OnTriggerStay starts the repeating
 * MoneyFill, each tick lowers _counter by what PayTick reports, and running out saves a remainder
 * of 0 and calls UpgradeDone. OnTriggerExit stores what is left and stops the ticks. _isTriggered
 * is set by the first tick and cleared on exit, so a finished pad, even one given a new price,
 * waits for the racer to leave before it counts again.
 */
#include "game/collectables/stack/upgrade_counter.h"

#include <algorithm>

#include "core/world.h"
#include "game/core/field_rules.h"
#include "game/flow/vibration_manager.h"
#include "tween/tweens.h"

namespace Collectables::Stack {

void UpgradeCounter::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  Utilities::RequireSet(upgradeCounter, "upgradeCounter", issues);
  Utilities::RequireSet(scalingObject, "scalingObject", issues);
  if (!entity().FindComponent<engine::Collider>()) issues.push_back({"", "an upgrade counter needs a trigger collider on its own entity"});
}

void UpgradeCounter::CreationStep() {
  Collider = entity().FindComponent<engine::Collider>();
  int counter = GetMoneyAmountForUpgrade();
  if (counter <= 0) counter = moneySize;  // none kept (a negative one is a damaged save)
  SetUpgradeCount(counter);
  if (scalingObject) _scaleHolder = scalingObject->transform().LocalScale();
}

void UpgradeCounter::SetUpgradeCount(int counter) {
  _counter = counter;
  moneySize = counter;
  // No duration means the whole price in one tick (the step's formula would divide by it).
  const float ticks = moneyFillDuration > 0 ? moneyFillDuration / kMinDelay : 0.0f;
  if (ticks > 0) {
    const float step = static_cast<float>(counter) / ticks;
    // A duration of 3 s is 50 ticks: a price of 1000 gives a step of 20, while 30 gives 0.6,
    // raised to 1, and is done after 30 ticks. Capping the float first keeps the cast within int
    // range.
    _counterDeCrease = step >= 1 ? static_cast<int>(std::min(step, static_cast<float>(kMaxPrice))) : 1;
  } else {
    _counterDeCrease = std::max(1, counter);
  }
  ShowCounter();
}

void UpgradeCounter::ShowCounter() {
  if (upgradeCounter) upgradeCounter->SetText(std::to_string(_counter));
}

void UpgradeCounter::DeActiveScript(bool value) {
  if (!Collider) Collider = entity().FindComponent<engine::Collider>();
  // Passing true enables the collider and false disables it; the component itself is switched off
  // either way.
  if (Collider) Collider->SetEnabled(value);
  SetEnabled(false);
}

void UpgradeCounter::OnTriggerEnter(engine::Collider& other) {
  if (!Counts(other) || !Collider || !Collider->Enabled() || _isTriggered || !scalingObject) return;
  engine::Tweens::Of(world()).Scale(scalingObject->transform(), _scaleHolder * doPanelScaleMultiplier, 0.2f);
}

void UpgradeCounter::OnTriggerStay(engine::Collider& other) {
  if (!Counts(other) || _isTriggered || IsScheduled(&UpgradeCounter::MoneyFill)) return;
  _isCanceled = false;
  ScheduleRepeating(&UpgradeCounter::MoneyFill, 0.0f, kMinDelay);
}

void UpgradeCounter::MoneyFill() {
  _isTriggered = true;
  if (_counter <= 0) {  // done already, and not restarted: nothing completes twice
    CancelMoneyFillInvoke();
    return;
  }
  const int paid = PayTick(_counterDeCrease);
  if (paid <= 0) return;  // nothing to pay with: no tick
  if (Managers::VibrationManager* v = Managers::VibrationManager::Instance()) v->VibrateLight();
  _counter -= paid;
  // The last step may pass zero: 5 left with a step of 2 goes 3, 1, -1 and completes.
  if (_counter > 0) {
    ShowCounter();
    return;
  }
  SaveMoneyLeftForUpgrade(0);
  CancelMoneyFillInvoke();
  // Runs last, so a new price set or saved in here is not overwritten by the 0 above.
  UpgradeDone();
}

void UpgradeCounter::CancelMoneyFillInvoke() {
  _isCanceled = true;
  CancelScheduled(&UpgradeCounter::MoneyFill);
}

void UpgradeCounter::OnTriggerExit(engine::Collider& other) {
  if (!Collider || !Collider->Enabled() || !Counts(other)) return;
  SaveMoneyLeftForUpgrade(std::max(0, _counter));
  if (scalingObject) engine::Tweens::Of(world()).Scale(scalingObject->transform(), _scaleHolder, 0.2f);
  _isTriggered = false;
  CancelMoneyFillInvoke();
}

}  // namespace Collectables::Stack
