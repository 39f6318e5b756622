#pragma once
// A pay-as-you-stand pad. While a racer tagged "Player" stays in its volume, the price on its
// label counts down every kMinDelay seconds with a light haptic pulse, by a step that makes the
// whole price take about moneyFillDuration seconds (at least 1 a tick); at zero the upgrade is
// done. Leaving keeps the rest for the next visit. A panel grows while the racer is inside.
// Subclasses say where the price and the remainder are kept and what the upgrade does.
//
// Every exit stops the ticks and re-arms the next visit; a count-down that has reached zero does
// not complete again until the subclass restarts it (SetUpgradeCount); the remainder handed to
// SaveMoneyLeftForUpgrade is never below 0. A subclass may also say who may pay (Admits) and
// charge each tick (PayTick): a tick that pays nothing does not count down.
#include "core/fields.h"
#include "core/entity.h"
#include "core/transform.h"
#include "physics/collider.h"
#include "render/text_label.h"
#include "tween/ease.h"

namespace Collectables::Stack {

class UpgradeCounter : public engine::Component {
 public:
  static constexpr float kMinDelay = 0.06f;
  static constexpr double kMaxDuration = 3600;  // seconds
  static constexpr int kMaxPrice = 100000000;

  engine::Ref<engine::TextLabel> upgradeCounter;
  engine::Ref<engine::Entity> scalingObject;
  float moneyFillDuration = 3;
  int moneySize = 100;
  engine::EaseType easeType = engine::EaseType::InOutExpo;
  float doScaleDuration = 0.2f;
  float doPanelScaleMultiplier = 1.2f;

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("upgradeCounter", &UpgradeCounter::upgradeCounter);
    f.Add("scalingObject", &UpgradeCounter::scalingObject);
    f.Add("moneyFillDuration", &UpgradeCounter::moneyFillDuration, 3.0f).MoreThan(0).AtMost(kMaxDuration);
    f.Add("moneySize", &UpgradeCounter::moneySize, 100).Within(0, kMaxPrice);
    f.Add("easeType", &UpgradeCounter::easeType, engine::EaseType::InOutExpo);
    f.Add("doScaleDuration", &UpgradeCounter::doScaleDuration, 0.2f).Within(0, kMaxDuration);
    f.Add("doPanelScaleMultiplier", &UpgradeCounter::doPanelScaleMultiplier, 1.2f).Within(0, 100);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override { CreationStep(); }
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void SetUpgradeCount(int counter);
  void DeActiveScript(bool value);
  void CancelMoneyFillInvoke();
  void MoneyFill();

  int Counter() const { return _counter; }
  int Step() const { return _counterDeCrease; }
  bool IsTicking() const { return IsScheduled(&UpgradeCounter::MoneyFill); }

 protected:
  virtual void UpgradeDone() = 0;
  virtual void SaveMoneyLeftForUpgrade(int remainingMoney) = 0;
  virtual int GetMoneyAmountForUpgrade() = 0;
  virtual void CreationStep();
  // Who may pay, besides the "Player" tag (everybody tagged so, here).
  virtual bool Admits(engine::Collider&) { return true; }
  // Charges one tick of `amount`; returns what was paid (here: all of it). 0: no tick.
  virtual int PayTick(int amount) { return amount; }

  engine::Ref<engine::Collider> Collider;

 private:
  bool Counts(engine::Collider& other) { return other.entity().Tag() == "Player" && Admits(other); }
  void ShowCounter();

  int _counter = 0;
  int _counterDeCrease = 1;
  bool _isCanceled = false;
  bool _isTriggered = false;
  glm::vec3 _scaleHolder{1.0f};
};

}  // namespace Collectables::Stack
