// Vehicle gates on the Track fixture: Row1 at z = 120 holds a Bicycle gate (x = -5), a
// Skateboard gate (x = 0) and an empty gate (x = 5); Row2 at z = 160 a Bicycle (x = -5) and a
// Skateboard gate (x = 5); the finish row at z = 250 one Bicycle gate. Racers start on
// skateboards and are teleported through the gates.
#include <gtest/gtest.h>

#include <set>

#include "game/rivals/enemy_state_machine.h"
#include "game/track/gate_group.h"
#include "game/track/gate_parent.h"
#include "game/track/vehicle_gate.h"
#include "track_harness.h"

namespace {

using Lines = std::vector<std::string>;
using Players::VehicleFolder::VehicleType;

class Gates : public TrackWithTwoRacers {
 protected:
  void SetUp() override {
    TrackWithTwoRacers::SetUp();
    if (HasFatalFailure()) return;
    VehicleGate::OnVehicleGateTriggered.Subscribe(Heard());
  }
  void TearDown() override { VehicleGate::OnVehicleGateTriggered.Unsubscribe(Heard()); }
  engine::Delegate<void(VehicleGate*, Players::PlayerBase*)> Heard() {
    return engine::Delegate<void(VehicleGate*, Players::PlayerBase*)>::Bind<&Gates::Record>(this);
  }
  void Record(VehicleGate* gate, Players::PlayerBase* racer) { heard.push_back(gate->entity().Name() + " " + racer->Name()); }

  VehicleGate* Gate(const std::string& path) { return t.Get<VehicleGate>("Gates/" + path); }
  GateGroup* Row(const std::string& name) { return t.Get<GateGroup>("Gates/" + name); }
  // Through the gate and back to where the racer waits, out of everybody's way.
  bool Through(Players::PlayerBase* racer, const std::string& path) {
    const glm::vec3 home = racer->transform().Position();
    const glm::vec3 at = Gate(path)->transform().Position();
    return t.MoveTo(racer, at) && t.MoveTo(racer, at + glm::vec3(0, 0, 3)) && t.MoveTo(racer, home);
  }
  static bool Open(VehicleGate* g) {
    return !g->IsBusy() && g->entity().FindComponent<engine::Collider>()->Enabled() && g->gateUpperPart->ActiveSelf();
  }
  static VehicleType Riding(Players::PlayerBase* r) { return Racing::Vehicle(r)->VehicleType(); }
  const char* State() const { return rival->EnemyStateMachine()->stateName; }

  std::vector<std::string> heard;
};

TEST_F(Gates, ARacerOnTheGatesVehicleOnlyPassesThroughAndARivalRetargets) {
  ASSERT_TRUE(Through(user, "Row1/Skateboard"));
  EXPECT_TRUE(Open(Gate("Row1/Skateboard")));
  EXPECT_FALSE(Row("Row1")->IsPlayerOnList(user));
  EXPECT_TRUE(t.Trace("gate").empty());
  EXPECT_TRUE(heard.empty());
  ASSERT_EQ(State(), nullptr);  // MENU: no destination yet
  ASSERT_TRUE(Through(rival, "Row1/Skateboard"));
  EXPECT_STREQ(State(), "GoToTransform");
  EXPECT_TRUE(Open(Gate("Row1/Skateboard")));
  // Not recorded: the user may still take another gate of the row.
  ASSERT_TRUE(Through(user, "Row1/Bicycle"));
  EXPECT_EQ(Riding(user), VehicleType::Bicycle);
}

TEST_F(Gates, ARacerTakesOneGateARowAndTheGateFoldsAwayBehindIt) {
  ASSERT_TRUE(Through(user, "Row1/Bicycle"));
  VehicleGate* bicycle = Gate("Row1/Bicycle");
  EXPECT_EQ(Riding(user), VehicleType::Bicycle);
  EXPECT_EQ(t.Trace("gate"), Lines{"gate User Bicycle"});
  EXPECT_EQ(heard, Lines{"Bicycle User"});
  EXPECT_TRUE(bicycle->IsBusy());
  EXPECT_FALSE(bicycle->entity().FindComponent<engine::Collider>()->Enabled());
  EXPECT_FALSE(bicycle->gateUpperPart->ActiveSelf());
  t.Seconds(0.3f);
  EXPECT_GT(bicycle->transform().LocalScale().x, 0.0f);
  EXPECT_TRUE(bicycle->entity().ActiveSelf());
  t.Seconds(0.25f);
  EXPECT_FALSE(bicycle->entity().ActiveSelf());
  // Another gate of the same row, of another vehicle: nothing happens, it stays open.
  ASSERT_TRUE(Through(user, "Row1/Skateboard"));
  EXPECT_EQ(Riding(user), VehicleType::Bicycle);
  EXPECT_TRUE(Open(Gate("Row1/Skateboard")));
  EXPECT_EQ(t.Trace("gate").size(), 1u);
  // The next row is a new choice.
  ASSERT_TRUE(Through(user, "Row2/Skateboard"));
  EXPECT_EQ(Riding(user), VehicleType::Skateboard);
}

TEST_F(Gates, TwoRacersAtTwoGatesOfARowBothPassAndAnEmptyGateChangesNoVehicle) {
  ASSERT_TRUE(Through(user, "Row1/Bicycle"));
  ASSERT_TRUE(Through(rival, "Row1/Empty"));
  EXPECT_EQ(Riding(user), VehicleType::Bicycle);
  EXPECT_EQ(Riding(rival), VehicleType::Skateboard);
  EXPECT_EQ(t.Trace("gate"), (Lines{"gate User Bicycle", "gate Enemy1 None"}));
  EXPECT_EQ(heard, (Lines{"Bicycle User", "Empty Enemy1"}));
  EXPECT_TRUE(Row("Row1")->IsPlayerOnList(rival));
  EXPECT_STREQ(State(), "GoToTransform");
  t.Seconds(0.6f);
  EXPECT_FALSE(Gate("Row1/Bicycle")->entity().ActiveSelf());
  EXPECT_FALSE(Gate("Row1/Empty")->entity().ActiveSelf());
  EXPECT_TRUE(Gate("Row1/Skateboard")->entity().ActiveSelf());
}

TEST_F(Gates, TwoRacersEnteringOneGateTogetherOnlyTheFirstIsSwitched) {
  const glm::vec3 at = Gate("Row2/Bicycle")->transform().Position();
  user->transform().SetPosition(at + glm::vec3(-0.6f, 0, 0));
  rival->transform().SetPosition(at + glm::vec3(0.6f, 0, 0));
  ASSERT_TRUE((Crash{t, user}.Step()));
  const int switched = (Riding(user) == VehicleType::Bicycle) + (Riding(rival) == VehicleType::Bicycle);
  EXPECT_EQ(switched, 1);
  EXPECT_EQ(t.Trace("gate").size(), 1u);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_TRUE(Gate("Row2/Bicycle")->IsBusy());
}

// GetGateGroup: the first row with an open gate at least 70 units ahead (inclusive), else the
// finish row.
TEST_F(Gates, TheRowAheadIsAtLeastSeventyUnitsOnOrTheFinishRow) {
  auto* parent = t.Get<GateParent>("Gates");
  struct Case {
    float z;
    const char* row;
  } cases[] = {{0, "Row1"}, {50, "Row1"}, {50.5f, "Row2"}, {90, "Row2"}, {95, "FinishRow"}, {200, "FinishRow"}};
  for (const Case& c : cases) {
    user->transform().SetPosition({0, 0, c.z});
    GateGroup* g = parent->GetGateGroup(*user);
    ASSERT_NE(g, nullptr) << c.z;
    EXPECT_EQ(g->entity().Name(), c.row) << c.z;
  }
  // Row1 used up: a racer before it is told Row2.
  ASSERT_TRUE(Through(user, "Row1/Bicycle"));
  ASSERT_TRUE(Through(rival, "Row1/Empty"));
  auto* third = t.PlaceRival({25, 0, 0}, "Enemy2");
  t.Frames(2);
  third->VehicleMeshController()->OpenVehicle(VehicleType::Bicycle);
  ASSERT_TRUE(Through(third, "Row1/Skateboard"));
  user->transform().SetPosition({0, 0, 0});
  EXPECT_EQ(parent->GetGateGroup(*user)->entity().Name(), "Row2");
}

TEST_F(Gates, ARandomGateIsAnOpenOneAndNoneWhenAllAreBusy) {
  GateGroup* row = Row("Row1");
  auto draws = [&] {
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
      VehicleGate* g = row->GetRandomGate();
      names.insert(g ? g->entity().Name() : "none");
    }
    return names;
  };
  EXPECT_EQ(draws(), (std::set<std::string>{"Bicycle", "Skateboard", "Empty"}));
  ASSERT_TRUE(Through(user, "Row1/Bicycle"));
  EXPECT_EQ(draws(), (std::set<std::string>{"Skateboard", "Empty"}));
  ASSERT_TRUE(Through(rival, "Row1/Empty"));
  EXPECT_EQ(draws(), (std::set<std::string>{"Skateboard"}));
  auto* third = t.PlaceRival({25, 0, 0}, "Enemy2");
  t.Frames(2);
  third->VehicleMeshController()->OpenVehicle(VehicleType::Bicycle);
  ASSERT_TRUE(Through(third, "Row1/Skateboard"));
  EXPECT_FALSE(row->AreThereAnyAvailableGate());
  EXPECT_EQ(row->GetRandomGate(), nullptr);
}

}  // namespace
