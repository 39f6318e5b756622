#pragma once
// The upgrade counter of the shipped levels: it sells the user's racer steps of pace. The price
// of the next step is basePrice + priceIncrease × the steps bought so far; each tick moves money
// from the saved balance to the counter (no money: no tick, and the label says so), and what is
// left to pay is saved at once, so it waits for the next visit, in any level, across restarts.
// A paid step adds paceStep to the racer's pace for good (PaceUpgrade). Only the user's racer
// pays; after maxLevel steps the counter shows maxText and switches itself off.
#include <string>

#include "game/collectables/stack/upgrade_counter.h"

namespace Collectables::Stack {

class PaceUpgradeCounter : public UpgradeCounter {
 public:
  static constexpr int kMaxLevels = 1000;

  int basePrice = 50;
  int priceIncrease = 25;
  float paceStep = 0.5f;
  int maxLevel = 10;
  std::string noMoneyText = "No money";
  std::string maxText = "MAX";

  static void DeclareFields(engine::FieldList<PaceUpgradeCounter>& f) {
    UpgradeCounter::DeclareFields(f);
    f.Add("basePrice", &PaceUpgradeCounter::basePrice, 50).Within(1, kMaxPrice);
    f.Add("priceIncrease", &PaceUpgradeCounter::priceIncrease, 25).Within(0, kMaxPrice / kMaxLevels);
    f.Add("paceStep", &PaceUpgradeCounter::paceStep, 0.5f).Within(0, 100);
    f.Add("maxLevel", &PaceUpgradeCounter::maxLevel, 10).Within(1, kMaxLevels);
    f.Add("noMoneyText", &PaceUpgradeCounter::noMoneyText, std::string("No money"));
    f.Add("maxText", &PaceUpgradeCounter::maxText, std::string("MAX"));
  }

  // The price of the step after `bought` steps.
  int PriceOf(int bought) const;
  // The full price of the step under way.
  int Price() const { return _price; }

 protected:
  void UpgradeDone() override;
  void SaveMoneyLeftForUpgrade(int remainingMoney) override;
  int GetMoneyAmountForUpgrade() override;
  void CreationStep() override;
  bool Admits(engine::Collider& other) override;
  int PayTick(int amount) override;

 private:
  void ShowMax();

  int _price = 0;
};

}  // namespace Collectables::Stack
