// Stack towers, tanks and the upgrade counter on the "Stacks" fixture (racing fixtures,
// scenes/Stacks.json). Racers tagged "Player" with a one-foot tower of 3 (templates/stacks/user.json,
// offset 0.5, foot at the Tower's origin), a two-foot tower of 2 (user_two_feet.json), and a rival
// with a tower of 3. Tanks at z = 60: TankA (x 0) capacity 10, 3 columns, 0.2 s, 3 money an item;
// TankB (x 20) capacity 2, one column; TankC (x 40) capacity 60, 2 columns. Pace counters: Upgrade
// (x -20) price 100 + 50 a step, 3 s, pace step 2, at most 3 steps; Upgrade5 (x -40) price 5, 0.14 s
// (a step of 2), pace step 1. Items are placed by the tests; racers are moved by teleporting them.
#include <gtest/gtest.h>

#include <memory>

#include "../track/track_harness.h"
#include "game/collectables/currency.h"
#include "game/collectables/stack/pace_upgrade.h"
#include "game/collectables/stack/pace_upgrade_counter.h"
#include "game/collectables/stack/player_stack.h"
#include "game/collectables/stack/player_stack_taker.h"
#include "game/collectables/stack/point.h"
#include "game/collectables/stack/stack_point_manager.h"
#include "game/collectables/stack/upgrade_counter.h"
#include "game/collectables/stack/user_pace_upgrade.h"
#include "game/collectables/stack/user_stack_manager.h"
#include "haptics/haptics.h"
#include "physics/shape_colliders.h"

namespace {

using namespace Collectables::Stack;
using Lines = std::vector<std::string>;

class Stacks : public Track {
 public:
  using Track::Track;
  bool Load() { return Racing::Load("Stacks"); }

  Players::UserPlayer* User(const std::string& tmpl = "templates/stacks/user.json", glm::vec3 p = {-20, 0, 0}) {
    return Place<Players::UserPlayer>(tmpl, p, "User");
  }
  PlayerStack* Item(glm::vec3 p) { return Place<PlayerStack>("templates/stacks/item.json", p); }
  static UserStackManager& Tower(Players::PlayerBase* r) { return *static_cast<UserStackManager*>(r->StackManager()); }

  // Drives `racer` onto an item and waits for its jump to end.
  bool Take(Players::PlayerBase* racer, PlayerStack* item) {
    if (!MoveTo(racer, item->transform().Position())) return false;
    Seconds(0.4f);
    return true;
  }
  // Gives the racer `n` items, one after another, away from everything else.
  void Load(Players::PlayerBase* racer, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(Take(racer, Item({-60 + 3.0f * i, 0, 120})));
  }
  std::string Label(const std::string& tank) { return Get<engine::TextLabel>(tank + "/Label")->text; }
  int Saved(const char* key) { return g.storage->SaveFile().GetInt(key, -1); }
};

class StackTower : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Load()) << t.g.bootErrors;
    t.Frames(2);
  }
  Stacks t;
};

// Where carried items stand, in their tower's space (the Tower entity's).
struct TowerCase {
  const char* name;
  const char* tmpl;
  int addedTowers;
  int take;                    // items driven into, in order
  std::vector<glm::vec3> at;   // where each taken item stands
  int refused;                 // items left lying (the label pops up for them)
};

class TowerHeights : public StackTower, public ::testing::WithParamInterface<TowerCase> {};

TEST_P(TowerHeights, ItemsStandOnTheirFootAtTheirLevel) {
  const TowerCase& c = GetParam();
  Players::UserPlayer* user = t.User(c.tmpl);
  t.Frames(1);
  t.Tower(user).SetStackTowerAdded(c.addedTowers);
  std::vector<PlayerStack*> items;
  for (int i = 0; i < c.take; ++i) {
    items.push_back(t.Item({0, 0, 20.0f + 5 * i}));
    ASSERT_TRUE(t.Take(user, items.back()));
  }
  const engine::Entity* tower = t.Find("User/Tower");
  ASSERT_TRUE(tower);
  for (size_t i = 0; i < c.at.size(); ++i) {
    EXPECT_EQ(items[i]->entity().Parent(), tower) << "item " << i;
    const glm::vec3 p = items[i]->transform().LocalPosition();
    EXPECT_NEAR(glm::distance(p, c.at[i]), 0.0f, 1e-3f) << "item " << i << " at " << p.x << ", " << p.y << ", " << p.z;
  }
  for (size_t i = c.at.size(); i < items.size(); ++i) {
    EXPECT_NE(items[i]->entity().Parent(), tower) << "item " << i << " was refused";
    EXPECT_FALSE(items[i]->rig->IsKinematic());
  }
  EXPECT_EQ(t.Tower(user).GetStackCount(), static_cast<int>(c.at.size()));
  EXPECT_EQ(t.Tower(user).FullLabelShows(), c.refused > 0 ? 1 : 0);
  // Beside the items: the feet and a jump target for each, made once rather than for every item.
  int feet = 0;
  for (const engine::Entity* child : tower->Children()) feet += child->FindComponent<Point>() ? 1 : 0;
  EXPECT_EQ(feet, c.tmpl == std::string("templates/stacks/user.json") ? 1 : 2);
  EXPECT_EQ(tower->Children().size(), static_cast<size_t>(2 * feet) + c.at.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TowerHeights,
    ::testing::Values(
        // Capacity 3, offset 0.5: heights 0, 0.5, 1; a fourth is refused.
        TowerCase{"OneFootOfThree", "templates/stacks/user.json", 0, 4, {{0, 0, 0}, {0, 0.5f, 0}, {0, 1, 0}}, 1},
        // Capacity 2 on two feet (0.6 apart): the third item starts the second tower.
        TowerCase{"TwoFeetOfTwo", "templates/stacks/user_two_feet.json", 1, 4,
                  {{0, 0, 0}, {0, 0.5f, 0}, {0.6f, 0, 0}, {0.6f, 0.5f, 0}}, 0},
        // Room for two towers but only one foot: the fourth item would need a second foot. It is
        // refused like a full tower, label and all.
        TowerCase{"MoreTowersThanFeet", "templates/stacks/user.json", 1, 5, {{0, 0, 0}, {0, 0.5f, 0}, {0, 1, 0}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StackTower, TheFullLabelPopsUpOnceWhileItShowsAndTheTraceCountsTheTower) {
  Players::UserPlayer* user = t.User();
  t.ClearTrace();
  t.Load(user, 3);
  EXPECT_EQ(t.Trace("stack"), (Lines{"stack User 1", "stack User 2", "stack User 3"}));
  engine::Entity* label = t.Find("User/FullLabel/Text");
  ASSERT_TRUE(t.MoveTo(user, t.Item({0, 0, 40})->transform().Position()));
  EXPECT_TRUE(label->ActiveSelf());
  t.Seconds(0.2f);
  ASSERT_TRUE(t.MoveTo(user, t.Item({0, 0, 45})->transform().Position()));  // still showing
  EXPECT_EQ(t.Tower(user).FullLabelShows(), 1);
  t.Seconds(0.4f);
  EXPECT_FALSE(label->ActiveSelf()) << "the label goes when its half-second pop ends";
  ASSERT_TRUE(t.MoveTo(user, {0, 0, 50}));
  ASSERT_TRUE(t.MoveTo(user, t.Item({0, 0, 55})->transform().Position()));
  EXPECT_EQ(t.Tower(user).FullLabelShows(), 2);
  EXPECT_EQ(t.Trace("stack").size(), 3u) << "refused items are not counted";
}

TEST_F(StackTower, APoppedItemFreesItsLevelForTheNext) {
  Players::UserPlayer* user = t.User("templates/stacks/user_two_feet.json");
  t.Frames(1);
  t.Tower(user).SetStackTowerAdded(1);
  t.Load(user, 3);
  PlayerStack* top = t.Tower(user).PopStack();
  ASSERT_TRUE(top);
  EXPECT_EQ(t.Tower(user).GetStackCount(), 2);
  PlayerStack* next = t.Item({0, 0, 20});
  ASSERT_TRUE(t.Take(user, next));
  EXPECT_NEAR(glm::distance(next->transform().LocalPosition(), glm::vec3(0.6f, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(StackTower, TheRacerCarryingAnItemDoesNotTakeItAgainAndTheUserTakesItFromARival) {
  Players::UserPlayer* user = t.User();
  Players::PlayerBase* rival = t.Place<Players::PlayerBase>("templates/stacks/rival.json", {20, 0, 0}, "Enemy1");
  t.Frames(1);
  PlayerStack* item = t.Item({20, 0, 20});
  ASSERT_TRUE(t.Take(rival, item));
  EXPECT_EQ(t.Tower(rival).GetStackCount(), 1) << "its jump through the rival's own volume does not count it twice";
  EXPECT_TRUE(item->collectColliderForUser->Enabled());
  EXPECT_FALSE(item->collectColliderForAi->Enabled());
  // The user drives into the rival's tower.
  ASSERT_TRUE(t.MoveTo(user, item->collectColliderForUser->transform().Position() - glm::vec3(0, 0.6f, 0)));
  t.Seconds(0.4f);
  EXPECT_EQ(item->entity().Parent(), t.Find("User/Tower"));
  EXPECT_EQ(t.Tower(user).GetStackCount(), 1);
  EXPECT_EQ(t.Tower(rival).GetStackCount(), 1) << "the rival's count keeps it";
  EXPECT_EQ(t.Tower(rival).CarriedListSize(), 0u) << "but it is no longer on the rival's tower";
  EXPECT_FALSE(item->collectColliderForUser->Enabled());
}

// ---- delivery ----

TEST_F(StackTower, ATankTakesOneItemPerDelayAndPaysTheUserForEach) {
  Players::UserPlayer* user = t.User();
  t.Load(user, 3);
  t.Tower(user).SetStackCountLimits(1, 4);
  t.Load(user, 1);
  ASSERT_EQ(t.Tower(user).GetStackCount(), 4);
  t.ClearTrace();
  ASSERT_TRUE(t.MoveTo(user, {0, 0, 60}));
  EXPECT_EQ(t.Label("TankA"), "1/10") << "the first transfer is at once";
  std::vector<std::string> shown{t.Label("TankA")};
  std::string last = shown.back();
  for (int frame = 0; frame < 60; ++frame) {  // 1 s in frames of 1/60 s
    t.Frames(1);
    if (t.Label("TankA") == last) continue;
    last = t.Label("TankA");
    shown.push_back(last + "@" + std::to_string(frame + 1));
  }
  // 0.2 s = 12 frames between transfers.
  EXPECT_EQ(shown, (Lines{"1/10", "2/10@12", "3/10@24", "4/10@36"}));
  EXPECT_EQ(t.Tower(user).GetStackCount(), 0);
  EXPECT_FALSE(t.Get<PlayerStackTaker>("TankA")->IsFilling()) << "nothing left to take: the routine ended";
  EXPECT_EQ(t.Trace("deliver"), (Lines{"deliver User TankA 1/10", "deliver User TankA 2/10", "deliver User TankA 3/10",
                                       "deliver User TankA 4/10"}));
  EXPECT_EQ(t.Trace("pay"), (Lines{"pay User TankA 3 3", "pay User TankA 3 6", "pay User TankA 3 9", "pay User TankA 3 12"}));
  EXPECT_EQ(t.Saved("Currency"), 12);
  // Columns in turn: 0, 1, 2, then 0 again at its second slot.
  auto& columns = *t.Get<StackPointManager>("TankA/Columns");
  EXPECT_EQ(columns.stackPoints[0]->GetStackCount(), 2);
  EXPECT_EQ(columns.stackPoints[1]->GetStackCount(), 1);
  EXPECT_EQ(columns.stackPoints[2]->GetStackCount(), 1);
  PlayerStack* fourth = columns.stackPoints[0]->Slot(1)->playerStack.Get();
  ASSERT_TRUE(fourth);
  EXPECT_FALSE(fourth->CanCollect()) << "a delivered item stays in its tank";
  t.Seconds(2.5f);  // icons fly (1 s up, 1 s across) to the counter
  EXPECT_EQ(t.g.UIM().ALWAYSONCANVAS->currencyCanvasManager->currencyText->text, "12");
}

TEST_F(StackTower, AFullTankLeavesTheRestOnTheTower) {
  Players::UserPlayer* user = t.User();
  t.Frames(1);
  t.Tower(user).SetStackCountLimits(1, 5);
  t.Load(user, 5);
  ASSERT_TRUE(t.MoveTo(user, {20, 0, 60}));
  t.Seconds(1.5f);
  EXPECT_EQ(t.Label("TankB"), "2/2");
  EXPECT_EQ(t.Tower(user).GetStackCount(), 3);
  EXPECT_FALSE(t.Get<PlayerStackTaker>("TankB")->IsFilling());
  // A later visit finds the tank full at its first attempt.
  ASSERT_TRUE(t.MoveTo(user, {20, 0, 80}));
  ASSERT_TRUE(t.MoveTo(user, {20, 0, 60}));
  t.Seconds(0.5f);
  EXPECT_EQ(t.Tower(user).GetStackCount(), 3);
  EXPECT_EQ(t.Saved("Currency"), -1) << "TankB pays nothing";
}

TEST_F(StackTower, LeavingBetweenTransfersStopsThemAndTheCountWaitsForTheNextVisit) {
  Players::UserPlayer* user = t.User();
  t.Load(user, 3);
  ASSERT_TRUE(t.MoveTo(user, {0, 0, 60}));
  t.Seconds(0.1f);
  ASSERT_TRUE(t.MoveTo(user, {0, 0, 80}));
  t.Seconds(1);
  EXPECT_EQ(t.Label("TankA"), "1/10");
  EXPECT_EQ(t.Tower(user).GetStackCount(), 2);
  ASSERT_TRUE(t.MoveTo(user, {0, 0, 60}));
  EXPECT_EQ(t.Label("TankA"), "2/10");
  t.Seconds(0.3f);
  EXPECT_EQ(t.Label("TankA"), "3/10");
  EXPECT_EQ(t.Tower(user).GetStackCount(), 0);
}

TEST_F(StackTower, ARivalDrivingThroughDoesNotStopTheUsersDelivery) {
  Players::UserPlayer* user = t.User();
  Players::PlayerBase* rival = t.Place<Players::PlayerBase>("templates/stacks/rival.json", {20, 0, 0}, "Enemy1");
  t.Load(user, 3);
  ASSERT_TRUE(t.MoveTo(user, {0, 0, 60}));
  ASSERT_TRUE(t.MoveTo(rival, {1.8f, 0, 61.8f}));  // inside, clear of the user's vehicle
  EXPECT_TRUE(t.Get<PlayerStackTaker>("TankA")->IsInside(rival));
  ASSERT_TRUE(t.MoveTo(rival, {20, 0, 30}));
  t.Seconds(0.5f);
  EXPECT_EQ(t.Label("TankA"), "3/10");
  EXPECT_EQ(t.Get<PlayerStackTaker>("TankA")->Occupant(), user);
}

// A column has 30 slots: the 31st is refused, a full column is skipped, and a tank whose
// columns are all full is full, whatever its capacity says.
TEST_F(StackTower, FullColumnsAreSkippedAndAllFullMakesTheTankFull) {
  auto& columns = *t.Get<StackPointManager>("TankC/Columns");
  StackPoint& first = *columns.stackPoints[0];
  for (int i = 0; i < StackPoint::kSlots; ++i) ASSERT_TRUE(first.GetTargetPoint()) << "slot " << i;
  EXPECT_EQ(first.GetTargetPoint(), nullptr) << "no 31st slot";
  EXPECT_EQ(first.GetStackCount(), 30);
  StackPoint& second = *columns.stackPoints[1];
  for (int i = 0; i < StackPoint::kSlots - 1; ++i) ASSERT_EQ(columns.GetHolderPoint(false), second.Slot(i)) << "slot " << i;

  Players::UserPlayer* user = t.User();
  t.Load(user, 2);
  ASSERT_TRUE(t.MoveTo(user, {40, 0, 60}));
  t.Seconds(1);
  EXPECT_EQ(t.Label("TankC"), "1/60");
  EXPECT_EQ(second.GetStackCount(), 30);
  EXPECT_EQ(t.Tower(user).GetStackCount(), 1) << "the last item stays on the tower";
  EXPECT_FALSE(t.Get<PlayerStackTaker>("TankC")->IsFilling());
  EXPECT_EQ(columns.GetHolderPoint(true), nullptr);
}

TEST_F(StackTower, TheCheckRefusesATankBiggerThanItsColumns) {
  auto& tank = *t.Get<PlayerStackTaker>("TankC");
  std::vector<engine::FieldIssue> issues;
  tank.ValidateFields(issues);
  EXPECT_TRUE(issues.empty());
  tank.tankCapacity = 61;  // two columns of 30
  tank.ValidateFields(issues);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].field, "tankCapacity");
  EXPECT_EQ(issues[0].message, "is 61 but the columns hold only 60 items");
}

TEST_F(StackTower, TheLowestColumnIsTheFirstOfTheLeastFilled) {
  auto& columns = *t.Get<StackPointManager>("TankA/Columns");
  columns.stackPoints[0]->GetTargetPoint();
  columns.stackPoints[0]->GetTargetPoint();
  columns.stackPoints[1]->GetTargetPoint();
  columns.stackPoints[2]->GetTargetPoint();
  EXPECT_EQ(columns.GetLowestStackPoint(), columns.stackPoints[1].Get());
}

// ---- the upgrade counter, as its base class counts ----

// Keeps what the hooks were told.
class RecordingCounter : public UpgradeCounter {
 public:
  std::vector<int> saved;
  int done = 0;
  int kept = 0;

 protected:
  void UpgradeDone() override { ++done; }
  void SaveMoneyLeftForUpgrade(int remainingMoney) override { saved.push_back(remainingMoney); }
  int GetMoneyAmountForUpgrade() override { return kept; }
};

class Counter : public StackTower {
 protected:
  // A counter with the defaults (price 100, 3 s: a step of 2) at (-60, 0, 60), a 4-unit trigger.
  RecordingCounter* Make(int price = 100, float duration = 3) {
    engine::Entity* e = t.g.world.CreateEntityIn(t.Level().entity().Scene(), "Pad");
    e->transform().SetPosition({-60, 0, 60});
    e->SetActive(false);
    auto* box = e->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->size = {4, 2, 4};
    box->center = {0, 1, 0};
    engine::Entity* panel = t.g.world.CreateEntity("Panel", e);
    auto* c = e->AddComponent<RecordingCounter>();
    c->scalingObject = panel;
    c->moneySize = price;
    c->moneyFillDuration = duration;
    e->SetActive(true);
    return c;
  }
  // Ticks run every 0.06 s; frames here are 0.01 s so that each tick is seen.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) t.g.world.Frame(0.01f);
  }
  bool Enter(Players::PlayerBase* racer, RecordingCounter* c) { return t.MoveTo(racer, c->transform().Position()); }
  bool Leave(Players::PlayerBase* racer) { return t.MoveTo(racer, {-60, 0, 90}); }
};

TEST_F(Counter, APriceOf100CountsDownBy2In50TicksAndCompletesOnce) {
  RecordingCounter* c = Make();
  EXPECT_EQ(c->Step(), 2);
  Players::UserPlayer* user = t.User();
  ASSERT_TRUE(Enter(user, c));
  Run(0.005f);
  EXPECT_EQ(c->Counter(), 98);
  Run(2.9f);  // 49 ticks by 2.94 s after the first
  EXPECT_EQ(c->Counter(), 2);
  EXPECT_EQ(c->done, 0);
  Run(0.07f);
  EXPECT_EQ(c->done, 1);
  EXPECT_EQ(c->saved, std::vector<int>{0});
  Run(1);
  EXPECT_EQ(c->done, 1) << "a finished count-down does not tick on while the racer stays";
}

TEST_F(Counter, LeavingKeepsTheRestAndShrinksThePanelAndTheNextVisitResumes) {
  RecordingCounter* c = Make();
  engine::Transform& panel = c->scalingObject->transform();
  Players::UserPlayer* user = t.User();
  engine::Haptics::Global().ResetCounts();
  ASSERT_TRUE(Enter(user, c));
  Run(0.3f);
  EXPECT_NEAR(panel.LocalScale().x, 1.2f, 1e-4f) << "the panel grows while the racer is inside";
  while (c->Counter() > 80) Run(0.01f);
  EXPECT_EQ(engine::Haptics::Global().RequestedCount(engine::HapticPreset::LightImpact), 10u) << "a pulse a tick";
  ASSERT_TRUE(Leave(user));
  EXPECT_EQ(c->saved, std::vector<int>{80});
  Run(0.3f);
  EXPECT_NEAR(panel.LocalScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(c->Counter(), 80);
  ASSERT_TRUE(Enter(user, c));
  EXPECT_EQ(c->Counter(), 78);
}

// Visits that end early, again and again, never let the count-down run on with nobody inside, and
// a count-down done once is not done again for free.
TEST_F(Counter, EveryExitStopsTheTicksAndNothingCompletesTwice) {
  RecordingCounter* c = Make();
  Players::UserPlayer* user = t.User();
  for (int visit = 0; visit < 4; ++visit) {
    ASSERT_TRUE(Enter(user, c));
    Run(0.1f);
    ASSERT_TRUE(Leave(user));
    const int left = c->Counter();
    Run(4);
    EXPECT_EQ(c->Counter(), left) << "visit " << visit;
    EXPECT_FALSE(c->IsTicking()) << "visit " << visit;
  }
  EXPECT_EQ(c->done, 0);
  ASSERT_TRUE(Enter(user, c));
  Run(3);
  EXPECT_EQ(c->done, 1);
  for (int visit = 0; visit < 3; ++visit) {
    ASSERT_TRUE(Leave(user));
    Run(0.5f);
    ASSERT_TRUE(Enter(user, c));
    Run(0.5f);
  }
  EXPECT_EQ(c->done, 1) << "no free upgrade";
  for (int left : c->saved) EXPECT_GE(left, 0);
}

TEST_F(Counter, APriceTheStepDoesNotDivideGoesBelowZeroButIsSavedAsZero) {
  RecordingCounter* c = Make(5, 0.14f);
  ASSERT_EQ(c->Step(), 2);
  Players::UserPlayer* user = t.User();
  ASSERT_TRUE(Enter(user, c));
  EXPECT_EQ(c->upgradeCounter ? c->upgradeCounter->text : std::to_string(c->Counter()), "3");
  Run(0.07f);
  EXPECT_EQ(c->Counter(), 1);
  Run(0.06f);
  EXPECT_EQ(c->Counter(), -1);
  EXPECT_EQ(c->done, 1);
  ASSERT_TRUE(Leave(user));
  EXPECT_EQ(c->saved, (std::vector<int>{0, 0}));
}

TEST_F(Counter, NoDurationIsOneTickAndTheCheckRefusesIt) {
  RecordingCounter* c = Make(40, 0.0f);
  EXPECT_EQ(c->Step(), 40);
  Players::UserPlayer* user = t.User();
  ASSERT_TRUE(Enter(user, c));
  EXPECT_EQ(c->done, 1);
  const engine::FieldBase* duration = engine::FieldsOf<PaceUpgradeCounter>().Find("moneyFillDuration");
  ASSERT_TRUE(duration);
  EXPECT_FALSE(duration->Limits().Allows(0.0f));
  EXPECT_FALSE(duration->Limits().Allows(-1.0f));
  EXPECT_TRUE(duration->Limits().Allows(0.01f));
}

TEST_F(Counter, OnlyCollidersTaggedPlayerCount) {
  RecordingCounter* c = Make();
  Players::UserPlayer* untagged = t.Place<Players::UserPlayer>("templates/user.json", {-20, 0, 0}, "Plain");
  ASSERT_TRUE(Enter(untagged, c));
  Run(0.5f);
  ASSERT_TRUE(Leave(untagged));
  EXPECT_EQ(c->Counter(), 100);
  EXPECT_TRUE(c->saved.empty());
  EXPECT_NEAR(c->scalingObject->transform().LocalScale().x, 1.0f, 1e-4f);
}

// ---- the pace counter of the shipped levels ----

class PaceCounter : public Counter {
 protected:
  PaceUpgradeCounter* Pad(const char* name = "Upgrade") { return t.Get<PaceUpgradeCounter>(name); }
  // Money as a coin brings it: saved, then counted in by the money counter.
  void Give(int money) {
    Managers::SaveManager::Instance()->AddCurrency(money);
    Collectables::Currency::FireOnCurrencyChange(money);
  }
  std::string Balance() { return t.g.UIM().ALWAYSONCANVAS->currencyCanvasManager->currencyText->text; }
  std::string Shown(PaceUpgradeCounter* c) { return c->upgradeCounter->text; }
  bool EnterPad(Players::PlayerBase* racer, PaceUpgradeCounter* c) { return t.MoveTo(racer, c->transform().Position()); }
};

TEST_F(PaceCounter, WithoutMoneyItDoesNotTickAndSaysSo) {
  PaceUpgradeCounter* c = Pad();
  Players::UserPlayer* user = t.User();
  EXPECT_EQ(Shown(c), "100");
  engine::Haptics::Global().ResetCounts();
  ASSERT_TRUE(EnterPad(user, c));
  Run(1);
  EXPECT_EQ(Shown(c), "No money");
  EXPECT_EQ(c->Counter(), 100);
  EXPECT_EQ(engine::Haptics::Global().RequestedCount(), 0u);
  EXPECT_EQ(PaceUpgrade::Level(), 0);
}

TEST_F(PaceCounter, EachTickMovesMoneyAndTheRestWaitsForTheNextVisit) {
  PaceUpgradeCounter* c = Pad();
  Players::UserPlayer* user = t.User();
  const float pace = user->PlayerMovement()->speed;
  Give(60);
  t.ClearTrace();
  ASSERT_TRUE(EnterPad(user, c));
  Run(3);
  EXPECT_EQ(t.Saved("Currency"), 0);
  EXPECT_EQ(Balance(), "0") << "the money counter counts the payments down";
  EXPECT_EQ(c->Counter(), 40);
  EXPECT_EQ(Shown(c), "No money");
  EXPECT_EQ(t.Saved(PaceUpgrade::kLeftKey), 40) << "saved with every tick";
  const Lines ticks = t.Trace("upgrade");
  ASSERT_EQ(ticks.size(), 30u);
  EXPECT_EQ(ticks.front(), "upgrade 1 2/100");
  EXPECT_EQ(ticks.back(), "upgrade 1 60/100");
  ASSERT_TRUE(Leave(user));
  EXPECT_EQ(t.Saved(PaceUpgrade::kLeftKey), 40);

  Give(100);
  t.ClearTrace();
  ASSERT_TRUE(EnterPad(user, c));
  Run(2);
  EXPECT_EQ(t.Trace("upgrade-done"), Lines{"upgrade-done 1"});
  EXPECT_EQ(t.Saved("Currency"), 60);
  EXPECT_EQ(Balance(), "60");
  EXPECT_EQ(PaceUpgrade::Level(), 1);
  EXPECT_FLOAT_EQ(PaceUpgrade::Pace(), 2.0f);
  EXPECT_FLOAT_EQ(user->PlayerMovement()->speed, pace + 2) << "the racer in the level gets it at once";
  EXPECT_EQ(c->Price(), 150) << "the next step costs more";
  EXPECT_EQ(Shown(c), "150");
  EXPECT_EQ(t.Saved(PaceUpgrade::kLeftKey), 0);
  Run(2);
  EXPECT_EQ(t.Saved("Currency"), 60) << "the next step waits for the next visit";
  ASSERT_TRUE(Leave(user));
  ASSERT_TRUE(EnterPad(user, c));
  Run(0.5f);
  EXPECT_LT(t.Saved("Currency"), 60);
  // Sliding out and in, the counter shows the saved balance: money spent is not taken for money
  // still flying to it.
  t.g.GM().SetState(GameStates::GAMEOVER);
  t.g.GM().SetState(GameStates::MENU);
  EXPECT_EQ(Balance(), std::to_string(t.Saved("Currency")));
}

TEST_F(PaceCounter, RivalsDoNotPay) {
  PaceUpgradeCounter* c = Pad();
  Give(100);
  Players::PlayerBase* rival = t.Place<Players::PlayerBase>("templates/stacks/rival.json", {20, 0, 0}, "Enemy1");
  ASSERT_TRUE(EnterPad(rival, c));
  Run(1);
  EXPECT_EQ(c->Counter(), 100);
  EXPECT_EQ(t.Saved("Currency"), 100);
}

TEST(PaceUpgradeRestart, TheBoughtStepIsStillThereAfterARestartAndInEveryLevel) {
  std::unique_ptr<engine::Storage> store = engine::Storage::OpenInMemory();
  float basePace = 0;
  {
    Stacks t(store.get());
    ASSERT_TRUE(t.Load()) << t.g.bootErrors;
    t.Frames(2);
    Players::UserPlayer* user = t.User();
    t.Frames(1);
    basePace = user->PlayerMovement()->speed;
    Managers::SaveManager::Instance()->AddCurrency(12);
    ASSERT_TRUE(t.MoveTo(user, t.Find("Upgrade5")->transform().Position()));
    t.Seconds(1);
    EXPECT_EQ(t.Trace("upgrade-done"), Lines{"upgrade-done 1"});
    EXPECT_EQ(t.Saved("Currency"), 7);
  }
  Stacks again(store.get());
  ASSERT_TRUE(again.Load()) << again.g.bootErrors;
  again.Frames(2);
  Players::UserPlayer* user = again.User();
  again.Frames(1);
  EXPECT_FLOAT_EQ(user->PlayerMovement()->speed, basePace + 1);
  EXPECT_EQ(PaceUpgrade::Level(), 1);
  EXPECT_EQ(again.Get<PaceUpgradeCounter>("Upgrade5")->Price(), 5) << "no price rise on this pad";
  EXPECT_EQ(again.Get<PaceUpgradeCounter>("Upgrade")->Price(), 150) << "one step bought: the second one's price";
}

}  // namespace
