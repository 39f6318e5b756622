// The generic state machine and the rivals' target draw.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/world.h"
#include "game/rivals/enemy_target.h"
#include "game/rivals/enemy_target_parent.h"
#include "game/rivals/state_machine.h"

namespace {

using namespace Players::StateMachines;

// Both hooks are empty, so this machine enters only the states a test hands to SetState.
struct Machine : StateMachine {
  void SetDefaultState() override {}
  void SetStartState() override {}
};

// Writes "<name> start|end|do" for every hook; its start hook may switch the machine on.
struct Logged : StateBase {
  Logged(const char* n, std::vector<std::string>& l) : name(n), log(l) {}
  const char* Name() const override { return name; }
  void DoState() override { log.push_back(std::string(name) + " do"); }
  void DoOnStateStart() override {
    log.push_back(std::string(name) + " start");
    // The start is logged before the switch, so this state's own end, which the nested SetState
    // triggers, lands after it in the log.
    if (next) machine->SetState(next);
  }
  void DoOnStateEnd() override { log.push_back(std::string(name) + " end"); }
  const char* name;
  // Held by reference so that several states write into one list, in call order; the list must
  // outlive them.
  std::vector<std::string>& log;
  Machine* machine = nullptr;
  StateBase* next = nullptr;
};

// The switch to B runs A's end and B's start, and inside that start a second SetState runs B's end
// and C's start. The outer call then returns, and the name must still be C, not B.
TEST(StateMachine, StartRunsOncePerStateEndEveryTimeAndAStartMaySwitchOn) {
  engine::World w;
  auto* m = w.CreateEntity("M")->AddComponent<Machine>();
  std::vector<std::string> log;
  Logged a("A", log), b("B", log), c("C", log);
  b.machine = m;
  b.next = &c;  // B's start switches to C at once
  m->SetState(&a);
  m->SetState(&b);
  EXPECT_STREQ(m->stateName, "C");
  w.Frame(0.02f);
  m->SetState(&a);  // A again: no second start
  m->SetDeadState();
  EXPECT_EQ(log, (std::vector<std::string>{"A start", "A end", "B start", "B end", "C start", "C do", "C end", "A end"}));
  EXPECT_EQ(m->CurrentState(), nullptr);
  // A frame with no current state must pass without trouble and leave no name behind.
  w.Frame(0.02f);
  EXPECT_EQ(m->stateName, nullptr);
}

class Targets : public ::testing::Test {
 protected:
  // The parent stays inactive until its targets and its own component are in place, so whatever it
  // does on becoming active finds all of them. With a count of 0 it comes up with no targets at
  // all.
  Players::EnemyFolder::EnemyTargetParent* Make(int count) {
    engine::Entity* parent = w.CreateEntity("Targets");
    parent->SetActive(false);
    for (int i = 0; i < count; ++i) {
      targets.push_back(w.CreateEntity("T", parent)->AddComponent<Players::EnemyFolder::EnemyTarget>());
    }
    auto* p = parent->AddComponent<Players::EnemyFolder::EnemyTargetParent>();
    parent->SetActive(true);
    return p;
  }
  engine::World w;
  std::vector<Players::EnemyFolder::EnemyTarget*> targets;
};

TEST_F(Targets, NoTargetGivesNone) { EXPECT_EQ(Make(0)->GetRandomTarget(nullptr), nullptr); }

// One target and the current target given: the one is returned (there is no other to draw).
TEST_F(Targets, ALoneTargetIsReturnedEvenWhenItIsTheCurrentOne) {
  auto* parent = Make(1);
  EXPECT_EQ(parent->GetRandomTarget(targets[0]), targets[0]);
  EXPECT_EQ(parent->GetRandomTarget(nullptr), targets[0]);
}

// The excluded target is the middle one of three, so a draw that merely skipped the first or the
// last would fail. The fixed seed makes the 200 rounds repeatable, and they are plenty for each
// remaining target to turn up.
TEST_F(Targets, TheCurrentTargetIsNeverDrawnAndEveryOtherIs) {
  auto* parent = Make(3);
  engine::Random::Seed(7);
  std::set<const void*> drawn, drawnFromNone;
  for (int i = 0; i < 200; ++i) {
    auto* t = parent->GetRandomTarget(targets[1]);
    EXPECT_NE(t, targets[1]);
    drawn.insert(t);
    drawnFromNone.insert(parent->GetRandomTarget(nullptr));
  }
  EXPECT_EQ(drawn, (std::set<const void*>{targets[0], targets[2]}));
  EXPECT_EQ(drawnFromNone.size(), 3u);
}

}  // namespace
