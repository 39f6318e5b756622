// Trigger volumes: enter / stay / exit for every kind of pair, exits when a side goes away,
// switching the trigger flag, fast movers, and the order of callbacks.
#include "physics/shape_colliders.h"
#include "physics_fixture.h"

using namespace physicstest;

namespace {

using Lines = std::vector<std::string>;

class Triggers : public PhysicsScene {
 protected:
  // Moves `e` along z to `z` and runs one frame.
  void MoveTo(Entity* e, float z) {
    glm::vec3 p = e->transform().Position();
    p.z = z;
    e->transform().SetPosition(p);
    Frames(1);
  }
};

TEST_F(Triggers, EnterOnceStayEveryOverlappingStepExitOnceOnBothSides) {
  Box("Gate", glm::vec3(0, 0, 5), glm::vec3(4, 4, 1), true);
  Entity* racer = Box("Racer", glm::vec3(0.0f), glm::vec3(1.0f), false, Kind::Kinematic);
  // z = 0.35k overlaps the gate (4 < z < 6) for k = 12..17: six steps.
  for (int k = 0; k <= 24; ++k) MoveTo(racer, 0.35f * static_cast<float>(k));
  Lines expected{"Gate enter Racer", "Racer enter Gate"};
  for (int i = 0; i < 6; ++i) expected.insert(expected.end(), {"Gate stay Racer", "Racer stay Gate"});
  expected.insert(expected.end(), {"Gate exit Racer", "Racer exit Gate"});
  EXPECT_EQ(log, expected);
}

// Handles stays through a base class; the fixture's probe sits on the same entity.
struct StayCounter : Component {
  int stays = 0;
  void OnTriggerStay(Collider&) override { ++stays; }
};
struct InheritedStayCounter : StayCounter {};

// Stays go only to the types that handle them: one that does so through its base still hears
// each, as do the probes beside it, and one added during the overlap hears the steps after.
TEST_F(Triggers, StaysReachEveryTypeThatHandlesThemOwnOrInherited) {
  Box("Gate", glm::vec3(0, 0, 5), glm::vec3(4, 4, 1), true);
  Entity* racer = Box("Racer", glm::vec3(0, 0, 5), glm::vec3(1.0f), false, Kind::Kinematic);
  auto* inherited = racer->AddComponent<InheritedStayCounter>();
  Frames(3);
  auto* late = racer->AddComponent<StayCounter>();
  Frames(2);
  EXPECT_EQ(inherited->stays, 5);
  EXPECT_EQ(late->stays, 2);
  EXPECT_EQ(Count("Racer stay Gate"), 5u);
  EXPECT_EQ(Count("Gate stay Racer"), 5u);
}

// Neither side has a component that handles stays (no probes here), so none is delivered; a
// handler added during the overlap, on the collider's entity or on its body's entity above it,
// hears every step after.
TEST_F(Triggers, StaysReachAHandlerAddedWhereNoneWas) {
  Entity* gate = world.CreateEntity("Gate");
  auto* gateBox = gate->AddComponent<BoxCollider>();
  gateBox->size = glm::vec3(4.0f);
  gateBox->isTrigger = true;
  Entity* racer = world.CreateEntity("Racer");
  racer->AddComponent<RigidBody>()->isKinematic = true;
  Entity* hull = world.CreateEntity("Hull", racer);
  hull->AddComponent<BoxCollider>();
  Frames(3);
  ASSERT_EQ(physics.TriggerPairCount(), 1u);
  auto* onHull = hull->AddComponent<StayCounter>();
  Frames(2);
  auto* onRacer = racer->AddComponent<StayCounter>();
  auto* onGate = gate->AddComponent<StayCounter>();
  Frames(3);
  EXPECT_EQ(onHull->stays, 5);
  EXPECT_EQ(onRacer->stays, 3);
  EXPECT_EQ(onGate->stays, 3);
}

struct PairCase {
  const char* name;
  Kind moverKind;
  bool moverTrigger;
  Kind targetKind;
  bool targetTrigger;
};

class EveryKindOfPair : public Triggers, public ::testing::WithParamInterface<PairCase> {};

TEST_P(EveryKindOfPair, EntersAndExitsOnBothSides) {
  const PairCase& c = GetParam();
  Box("Target", glm::vec3(0, 0, 3), glm::vec3(2.0f), c.targetTrigger, c.targetKind);
  Entity* mover = Box("Mover", glm::vec3(0.0f), glm::vec3(1.0f), c.moverTrigger, c.moverKind);
  if (c.moverKind == Kind::Dynamic) {
    mover->FindComponent<RigidBody>()->SetVelocity(glm::vec3(0, 0, 10));
    Frames(60);
  } else {
    for (float z : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}) MoveTo(mover, z);
  }
  EXPECT_EQ(Only("enter"), (Lines{"Target enter Mover", "Mover enter Target"}));
  EXPECT_EQ(Only("exit"), (Lines{"Target exit Mover", "Mover exit Target"}));
  EXPECT_EQ(Only("hit"), Lines{});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryKindOfPair,
    ::testing::Values(PairCase{"KinematicRacerIntoStaticTrigger", Kind::Kinematic, false, Kind::Static, true},
                      PairCase{"KinematicTriggerOverStaticSolid", Kind::Kinematic, true, Kind::Static, false},
                      PairCase{"StaticTriggerMovedOverStaticSolid", Kind::Static, true, Kind::Static, false},
                      PairCase{"StaticSolidMovedIntoStaticTrigger", Kind::Static, false, Kind::Static, true},
                      PairCase{"KinematicTriggerIntoKinematicTrigger", Kind::Kinematic, true, Kind::Kinematic, true},
                      PairCase{"DynamicBodyThroughStaticTrigger", Kind::Dynamic, false, Kind::Static, true},
                      PairCase{"DynamicTriggerThroughKinematicSolid", Kind::Dynamic, true, Kind::Kinematic, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What takes one side away while the two overlap, and who must still hear the exit.
struct LeaveCase {
  const char* name;
  void (*leave)(World&, Entity* gate, Entity* racer);
  Lines exits;  // heard at once, before any further frame
};

class SideGoesAway : public Triggers, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SideGoesAway, TheOtherSideHearsItsExitAtOnceAndNothingAfter) {
  Entity* gate = Box("Gate", glm::vec3(0.0f), glm::vec3(4.0f), true);
  Entity* racer = Box("Racer", glm::vec3(0.0f), glm::vec3(1.0f), false, Kind::Kinematic);
  Frames(2);
  ASSERT_EQ(Count("Gate enter Racer"), 1u);
  log.clear();
  GetParam().leave(world, gate, racer);
  EXPECT_EQ(Only("exit"), GetParam().exits);
  log.clear();
  Frames(3);
  EXPECT_EQ(log, Lines{});
  EXPECT_EQ(physics.TriggerPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SideGoesAway,
    ::testing::Values(
        LeaveCase{"TriggerColliderDisabled",
                  [](World&, Entity* gate, Entity*) { gate->FindComponent<BoxCollider>()->SetEnabled(false); },
                  {"Gate exit Racer", "Racer exit Gate"}},
        LeaveCase{"RacerColliderDisabled",
                  [](World&, Entity*, Entity* racer) { racer->FindComponent<BoxCollider>()->SetEnabled(false); },
                  {"Gate exit Racer", "Racer exit Gate"}},
        LeaveCase{"RacerDeactivated", [](World&, Entity*, Entity* racer) { racer->SetActive(false); },
                  {"Gate exit Racer"}},
        LeaveCase{"GateDeactivated", [](World&, Entity* gate, Entity*) { gate->SetActive(false); },
                  {"Racer exit Gate"}},
        LeaveCase{"RacerDestroyedAtFrameEnd",
                  [](World& w, Entity*, Entity* racer) {
                    w.Destroy(racer);
                    w.Frame(0.0f);  // a frame without a step: destruction happens at its end
                  },
                  {"Gate exit Racer"}},
        LeaveCase{"GateDestroyedAtOnce", [](World& w, Entity* gate, Entity*) { w.DestroyImmediate(gate); },
                  {"Racer exit Gate"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, ReenablingWhileOverlappingEntersAgain) {
  Entity* gate = Box("Gate", glm::vec3(0.0f), glm::vec3(4.0f), true);
  Box("Racer", glm::vec3(0.0f), glm::vec3(1.0f), false, Kind::Kinematic);
  Frames(1);
  auto* collider = gate->FindComponent<BoxCollider>();
  collider->SetEnabled(false);
  collider->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Only("enter"), (Lines{"Gate enter Racer", "Racer enter Gate", "Gate enter Racer", "Racer enter Gate"}));
  EXPECT_EQ(Count("Gate exit Racer"), 1u);
}

TEST_F(Triggers, HandlerDisablingItsOwnColliderStopsLaterEntriesOfTheSameStep) {
  // A pick-up taken by the first of two racers arriving in the same step.
  struct TakeOnce : Component {
    void OnTriggerEnter(Collider&) override { entity().FindComponent<BoxCollider>()->SetEnabled(false); }
  };
  Entity* pad = Box("Pad", glm::vec3(0, 0, 5), glm::vec3(2.0f), true);
  pad->AddComponent<TakeOnce>();
  Entity* first = Box("First", glm::vec3(0.0f), glm::vec3(1.0f), false, Kind::Kinematic);
  Entity* second = Box("Second", glm::vec3(5, 0, 0), glm::vec3(1.0f), false, Kind::Kinematic);
  Frames(1);
  first->transform().SetPosition(glm::vec3(0, 0, 5));
  second->transform().SetPosition(glm::vec3(1.2f, 0, 5));  // apart from the first
  Frames(3);
  // The pad hears one enter and its exit; the first racer's side never started, the second never came.
  EXPECT_EQ(log, (Lines{"Pad enter First", "Pad exit First"}));
}

TEST_F(Triggers, SwitchingTheTriggerFlagWhileOverlappingExitsThenEntersAgain) {
  Entity* gate = Box("Gate", glm::vec3(0.0f), glm::vec3(4.0f), true);
  Box("Racer", glm::vec3(0.0f), glm::vec3(1.0f), false, Kind::Kinematic);
  Frames(2);
  auto* collider = gate->FindComponent<BoxCollider>();
  log.clear();
  collider->SetTrigger(false);
  Frames(2);
  // No longer a trigger pair: the trigger side exits; solid against kinematic now touches.
  EXPECT_EQ(Only("exit"), (Lines{"Gate exit Racer", "Racer exit Gate"}));
  EXPECT_EQ(Only("stay"), Lines{});
  EXPECT_EQ(Only("hit"), (Lines{"Gate hit Racer", "Racer hit Gate"}));
  log.clear();
  collider->SetTrigger(true);
  Frames(1);
  EXPECT_EQ(Only("enter"), (Lines{"Gate enter Racer", "Racer enter Gate"}));
}

struct FastCase {
  const char* name;
  float speed;
  bool moverIsTrigger;
};

class FastMover : public Triggers, public ::testing::WithParamInterface<FastCase> {};

TEST_P(FastMover, DoesNotPassThroughAThinVolumeUnseen) {
  const FastCase& c = GetParam();
  // 0.1 thick at z = 10; the mover, 0.5 long, is moved by its transform each frame, and no
  // frame's pose touches the volume (9.6 -> 10.4 at 40 units/s).
  Box("Thin", glm::vec3(0, 0, 10), glm::vec3(6, 6, 0.1f), !c.moverIsTrigger);
  Entity* mover = Box("Mover", glm::vec3(0.0f), glm::vec3(1, 1, 0.5f), c.moverIsTrigger, Kind::Kinematic);
  const float step = c.speed * 0.02f;
  for (int k = 1; k * step < 30; ++k) MoveTo(mover, step * static_cast<float>(k));
  EXPECT_EQ(Only("enter"), (Lines{"Thin enter Mover", "Mover enter Thin"}));
  EXPECT_EQ(Only("exit"), (Lines{"Thin exit Mover", "Mover exit Thin"}));
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastMover,
                         // Moves of 0.5 to 0.6 a step are not swept (under the mover's 0.5 length
                         // less a tenth) or only just are; a pose of each still touches the volume.
                         ::testing::Values(FastCase{"Racer40", 40, false}, FastCase{"Racer240", 240, false},
                                           FastCase{"TriggerRacer40", 40, true},
                                           FastCase{"TriggerRacer240", 240, true}, FastCase{"Racer22", 22, false},
                                           FastCase{"Racer29", 29.5f, false}, FastCase{"TriggerRacer29", 29.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, TeleportsAreNotSweptButSeenWhereTheyLand) {
  Box("Between", glm::vec3(0, 0, 0), glm::vec3(6, 6, 0.1f), true);
  Box("Landing", glm::vec3(0, 0, 40), glm::vec3(4.0f), true);
  Entity* racer = Box("Racer", glm::vec3(0, 0, -40), glm::vec3(1.0f), false, Kind::Kinematic);
  Frames(1);
  MoveTo(racer, 40);  // a respawn: 80 units at once
  EXPECT_EQ(Only("enter"), (Lines{"Landing enter Racer", "Racer enter Landing"}));
}

TEST_F(Triggers, ChildCollidersMoveWithTheirKinematicBodyAndReportToItsEntity) {
  Entity* racer = Box("Racer", glm::vec3(0.0f), glm::vec3(1.0f), false, Kind::Kinematic);
  Entity* collector = world.CreateEntity("Collector", racer);
  collector->transform().SetLocalPosition(glm::vec3(0, 0, 2));
  collector->AddComponent<SphereCollider>()->isTrigger = true;
  Box("Piece", glm::vec3(0, 0, 5), glm::vec3(0.5f), false);  // static, solid
  Frames(1);
  EXPECT_EQ(log, Lines{});
  MoveTo(racer, 3);  // the collector reaches z = 5
  // The piece hears the collector; the racer's entity hears it through its child.
  EXPECT_EQ(log, (Lines{"Racer enter Piece", "Piece enter Collector", "Racer stay Piece", "Piece stay Collector"}));
}

TEST_F(Triggers, ReparentedCollidersMoveWithTheirNewBody) {
  // A stack item (static trigger) taken onto a kinematic racer's tower.
  Entity* racer = Box("Racer", glm::vec3(0.0f), glm::vec3(1.0f), false, Kind::Kinematic);
  Entity* item = Box("Item", glm::vec3(0, 0, 3), glm::vec3(0.5f), true);
  Box("Gate", glm::vec3(0, 0, 10), glm::vec3(4, 4, 1), true);
  Frames(1);
  item->SetParent(racer, false);
  item->transform().SetLocalPosition(glm::vec3(0, 0, 2));
  Frames(1);
  EXPECT_EQ(Only("enter"), Lines{});  // the item rides the racer: they never pair
  for (float z : {2.0f, 4.0f, 6.0f, 8.0f}) MoveTo(racer, z);  // the item reaches z = 10
  // The item and its new body's entity both hear it.
  EXPECT_EQ(Only("enter"), (Lines{"Item enter Gate", "Racer enter Gate", "Gate enter Item"}));
}

TEST_F(Triggers, ADynamicBodyMovedByCodeIsTeleportedAndSeenThere) {
  Box("Gate", glm::vec3(0, 0, 10), glm::vec3(4.0f), true);
  Entity* piece = Box("Piece", glm::vec3(0.0f), glm::vec3(1.0f), false, Kind::Dynamic);
  piece->FindComponent<RigidBody>()->SetVelocity(glm::vec3(1, 0, 0));
  Frames(2);
  piece->transform().SetPosition(glm::vec3(0, 0, 10));  // a pool hands it out elsewhere
  Frames(1);
  EXPECT_EQ(Only("enter"), (Lines{"Gate enter Piece", "Piece enter Gate"}));
  EXPECT_NEAR(piece->transform().Position().z, 10.0f, 1e-4f);
  EXPECT_NEAR(piece->FindComponent<RigidBody>()->Velocity().x, 1.0f, 1e-4f);  // velocity kept
}

// Colliders nobody moves cost nothing per step; whatever changes one without a word to the
// physics world must still be seen at the next step. A still trigger 4 units from a still
// racer, both at rest for many steps, then one change that brings them together.
TEST(StillColliders, AreSeenAgainAfterAnyChangeThatBringsThemTogether) {
  struct Case {
    const char* what;
    void (*change)(Entity& gate, BoxCollider& box, Entity& holder, Entity& elsewhere);
  };
  const Case cases[] = {
      {"moved", [](Entity& g, BoxCollider&, Entity&, Entity&) { g.transform().SetLocalPosition({0, 0, 4}); }},
      {"its holder moved", [](Entity&, BoxCollider&, Entity& h, Entity&) { h.transform().SetPosition({0, 0, 4}); }},
      {"its holder turned", [](Entity&, BoxCollider&, Entity& h, Entity&) { h.transform().SetLocalEulerAngles({0, 90, 0}); }},
      {"its centre", [](Entity&, BoxCollider& b, Entity&, Entity&) { b.center = {0, 0, 4}; }},
      {"its size", [](Entity&, BoxCollider& b, Entity&, Entity&) { b.size = {1, 1, 9}; }},
      {"its scale", [](Entity& g, BoxCollider&, Entity&, Entity&) { g.transform().SetLocalScale({1, 1, 9}); }},
      {"a new holder", [](Entity& g, BoxCollider&, Entity&, Entity& e) { g.SetParent(&e, false); }},
  };
  for (const Case& c : cases) {
    struct Scene : PhysicsScene {
      void TestBody() override {}
    } s;
    Entity* holder = s.world.CreateEntity("Holder");
    Entity* elsewhere = s.world.CreateEntity("Elsewhere");
    elsewhere->transform().SetPosition({0, 0, 4});
    Entity* gate = s.Box("Gate", glm::vec3(0.0f), glm::vec3(1.0f), true, Kind::Static, holder);
    // Turning the holder by 90 degrees swings a gate held 4 units out along x onto the racer.
    if (std::string(c.what) == "its holder turned") gate->transform().SetLocalPosition({-4, 0, 0});
    s.Box("Racer", glm::vec3(0, 0, 4), glm::vec3(1.0f), false, Kind::Kinematic);
    s.Frames(30);
    ASSERT_EQ(s.log, Lines{}) << c.what;
    c.change(*gate, *gate->FindComponent<BoxCollider>(), *holder, *elsewhere);
    s.Frames(1);
    EXPECT_EQ(s.Only("enter"), (Lines{"Gate enter Racer", "Racer enter Gate"})) << c.what;
    s.Frames(5);
    EXPECT_EQ(s.Only("exit"), Lines{}) << c.what;
  }
}

TEST_F(Triggers, CallbacksFollowCreationOrderExitsFirstAndRepeatExactly) {
  auto run = [](bool reverseSpawnPlaces) {
    struct Scene : PhysicsScene {
      void TestBody() override {}
    } s;
    Entity* racer = s.Box("Racer", glm::vec3(0.0f), glm::vec3(1.0f), false, Kind::Kinematic);
    s.Box("Old", glm::vec3(0, 0, 0), glm::vec3(2.0f), true);
    // Three thin volumes side by side (apart from each other), all within the racer's reach.
    const float zs[3] = {9.9f, 10.2f, 10.5f};
    for (int i = 0; i < 3; ++i) {
      s.Box(std::string("New") + char('A' + i), glm::vec3(0, 0, zs[reverseSpawnPlaces ? 2 - i : i]),
            glm::vec3(2, 2, 0.2f), true);
    }
    s.Frames(1);
    s.log.clear();
    racer->transform().SetPosition(glm::vec3(0, 0, 10.2f));  // leaves Old, enters all three at once
    s.Frames(1);
    return s.Only("exit").size() + s.Only("enter").size() == 8 ? s.log : Lines{"wrong counts"};
  };
  const Lines first = run(false);
  const Lines expected{"Racer exit Old", "Old exit Racer", "Racer enter NewA", "NewA enter Racer",
                       "Racer enter NewB", "NewB enter Racer", "Racer enter NewC", "NewC enter Racer",
                       "Racer stay NewA", "NewA stay Racer", "Racer stay NewB", "NewB stay Racer",
                       "Racer stay NewC", "NewC stay Racer"};
  EXPECT_EQ(first, expected);
  EXPECT_EQ(run(true), expected);  // placement does not change the order
  EXPECT_EQ(run(false), first);
}

}  // namespace
