// The state graph through the world's frame loop: triggers latch until a transition takes
// them, bool / float / int conditions, exit times, cross-fades (halfway, with the old state
// still playing, and cut short), any-state transitions, evaluation order, the time scale, and
// when in the frame a parameter takes effect.
//
// animations/switches.json on the fixture rig (see anim_fixture.h):
//   Idle  (stand.json)  Arm at (0, 0, 5); everything else at rest
//   Raise (raise.json)  see clip_test.cpp; loops every 2 s
//   Kick  (kick.json)   Leg 0 -> 90 degrees about X over 1 s, once; Arm at rest (1, 0, 0)
// transitions, in order:
//   AnyState -> Kick   Hit set, cross-fade 0.5 s
//   AnyState -> Kick   Replay set, may restart Kick
//   Idle -> Raise      Go set | Walk true (cross-fade 1 s) | Speed > 2.5 | Speed < 0 and Level > 1 | Level == 3
//   Raise -> Idle      Walk false, after one whole clip
//   Kick -> Idle       after one whole clip
#include "anim_fixture.h"

#include <functional>

#include "core/component_type.h"

namespace engine::animtest {
namespace {

using Transitions = AnimationScene;

TEST_F(Transitions, TriggerFiresItsTransitionAndIsConsumed) {
  EXPECT_EQ(controller->CurrentState(), "Idle");
  EXPECT_TRUE(VectorIs(ArmPosition(), {0, 0, 5}));
  controller->SetTrigger("Go");
  EXPECT_TRUE(controller->IsTriggerSet("Go"));
  Frame(0.25f);
  EXPECT_EQ(controller->CurrentState(), "Raise");
  EXPECT_FALSE(controller->IsTriggerSet("Go"));
  EXPECT_DOUBLE_EQ(controller->StateTime(), 0.0);  // the new state starts at the frame's end
  EXPECT_TRUE(VectorIs(ArmPosition(), {0, 0, 0}));
  Frame(0.5f);
  EXPECT_TRUE(VectorIs(ArmPosition(), {0, 1, 0}));
  EXPECT_EQ(controller->CurrentState(), "Raise");
}

TEST_F(Transitions, TriggerStaysLatchedUntilATransitionCanTakeIt) {
  controller->SetTrigger("Hit");
  Frame(0.1f);
  ASSERT_EQ(controller->CurrentState(), "Kick");
  controller->SetTrigger("Go");  // only Idle leaves on Go
  Frame(0.5f);
  EXPECT_EQ(controller->CurrentState(), "Kick");
  EXPECT_TRUE(controller->IsTriggerSet("Go"));
  Frame(0.5f);  // Kick has played its whole clip
  EXPECT_EQ(controller->CurrentState(), "Idle");
  Frame(0.1f);
  EXPECT_EQ(controller->CurrentState(), "Raise");
  EXPECT_FALSE(controller->IsTriggerSet("Go"));
}

TEST_F(Transitions, ResetTriggerTakesBackALatchedTrigger) {
  controller->SetTrigger("Hit");
  Frame(0.1f);
  controller->SetTrigger("Go");
  controller->ResetTrigger("Go");
  Frame(1.0f);
  EXPECT_EQ(controller->CurrentState(), "Idle");
  Frame(0.1f);
  EXPECT_EQ(controller->CurrentState(), "Idle");
}

struct ConditionCase {
  const char* name;
  std::function<void(AnimationController&)> set;
  const char* state;  // after one frame
};

class Conditions : public AnimationScene, public testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, DecideWhetherIdleLeaves) {
  GetParam().set(*controller);
  Frame(0.1f);
  EXPECT_EQ(controller->CurrentState(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, Conditions,
    testing::Values(
        ConditionCase{"DefaultsHoldNothing", [](AnimationController&) {}, "Idle"},
        ConditionCase{"BoolTrue", [](AnimationController& c) { c.SetBool("Walk", true); }, "Raise"},
        ConditionCase{"FloatAtTheThresholdIsNotGreater", [](AnimationController& c) { c.SetFloat("Speed", 2.5f); }, "Idle"},
        ConditionCase{"FloatAboveTheThreshold", [](AnimationController& c) { c.SetFloat("Speed", 2.6f); }, "Raise"},
        ConditionCase{"OnlyOneOfTwoConditions", [](AnimationController& c) { c.SetFloat("Speed", -1); }, "Idle"},
        ConditionCase{"BothConditions",
                      [](AnimationController& c) {
                        c.SetFloat("Speed", -1);
                        c.SetInt("Level", 2);
                      },
                      "Raise"},
        ConditionCase{"IntEquals", [](AnimationController& c) { c.SetInt("Level", 3); }, "Raise"},
        ConditionCase{"IntOtherValue", [](AnimationController& c) { c.SetInt("Level", 4); }, "Idle"},
        ConditionCase{"ByIdentifier",
                      [](AnimationController& c) { c.SetInt(AnimationController::ParameterId("Level"), 3); },
                      "Raise"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transitions, ExitTimeWaitsForTheFractionOfTheClip) {
  controller->SetTrigger("Go");
  Frame(0.25f);
  for (double t : {0.5, 1.0, 1.5}) {
    Frame(0.5f);
    EXPECT_EQ(controller->CurrentState(), "Raise") << "at " << t << " s of the 2 s clip";
  }
  Frame(0.5f);
  EXPECT_EQ(controller->CurrentState(), "Idle") << "one whole clip played, Walk false";
}

TEST_F(Transitions, ExitTimeAloneDoesNotFireWhileAConditionFails) {
  controller->SetBool("Walk", true);
  Frame(0.25f);
  ASSERT_EQ(controller->CurrentState(), "Raise");
  for (int i = 0; i < 6; ++i) Frame(0.5f);  // 3 s: past the exit time, but Walk holds it
  EXPECT_EQ(controller->CurrentState(), "Raise");
  controller->SetBool("Walk", false);
  Frame(0.1f);
  EXPECT_EQ(controller->CurrentState(), "Idle");
}

TEST_F(Transitions, CrossFadeIsHalfwayBetweenTheTwoPosesHalfwayThrough) {
  controller->SetBool("Walk", true);  // Idle -> Raise over 1 s
  Frame(0.25f);
  EXPECT_TRUE(controller->InCrossFade());
  EXPECT_EQ(controller->CurrentState(), "Raise");
  EXPECT_TRUE(VectorIs(ArmPosition(), {0, 0, 5})) << "weight 0: still Idle's pose";
  Frame(0.5f);
  // Idle: Arm (0,0,5), no turn, Hand 1. Raise at 0.5 s: Arm (0,1,0), 22.5 degrees, Hand 1.5.
  EXPECT_TRUE(VectorIs(ArmPosition(), {0, 0.5f, 2.5f}));
  EXPECT_TRUE(RotationIs(ArmRotation(), {0, 11.25f, 0}));
  EXPECT_NEAR(HandScale(), 1.25f, 1e-5f);
  Frame(0.5f);
  EXPECT_FALSE(controller->InCrossFade());
  EXPECT_TRUE(VectorIs(ArmPosition(), {0, 2, 0}));  // Raise at 1 s alone
  EXPECT_TRUE(RotationIs(ArmRotation(), {0, 45, 0}));
}

TEST_F(Transitions, StateFadedFromKeepsPlayingDuringTheFade) {
  controller->SetTrigger("Go");
  Frame(0.25f);
  Frame(0.5f);
  controller->SetTrigger("Hit");  // Raise -> Kick over 0.5 s, from any state
  Frame(0.25f);
  EXPECT_EQ(controller->CurrentState(), "Kick");
  EXPECT_TRUE(VectorIs(ArmPosition(), {0, 1.5f, 0})) << "Raise at 0.75 s";
  Frame(0.25f);
  // Raise at 1 s: Arm (0,2,0), 45 degrees, Hand 2, Leg at rest. Kick at 0.25 s: Arm at rest
  // (1,0,0), no turn, Hand 1, Leg 22.5 degrees about X. Halfway:
  EXPECT_TRUE(VectorIs(ArmPosition(), {0.5f, 1, 0}));
  EXPECT_TRUE(RotationIs(ArmRotation(), {0, 22.5f, 0}));
  EXPECT_NEAR(HandScale(), 1.5f, 1e-5f);
  EXPECT_TRUE(RotationIs(LegRotation(), {11.25f, 0, 0}));
}

TEST_F(Transitions, CrossFadeCutShortFadesOnFromThePoseShown) {
  controller->SetBool("Walk", true);
  Frame(0.25f);
  Frame(0.5f);  // halfway from Idle to Raise: Arm (0, 0.5, 2.5), 11.25 degrees, Hand 1.25
  controller->SetTrigger("Hit");
  Frame(0.25f);
  EXPECT_EQ(controller->CurrentState(), "Kick");
  EXPECT_TRUE(VectorIs(ArmPosition(), {0, 0.5f, 2.5f}));
  Frame(0.25f);  // halfway from that pose to Kick at 0.25 s
  EXPECT_TRUE(VectorIs(ArmPosition(), {0.5f, 0.25f, 1.25f}));
  EXPECT_TRUE(RotationIs(ArmRotation(), {0, 5.625f, 0}));
  EXPECT_NEAR(HandScale(), 1.125f, 1e-5f);
  EXPECT_TRUE(RotationIs(LegRotation(), {11.25f, 0, 0}));
}

TEST_F(Transitions, AnyStateDoesNotRestartTheStateItLeadsToUnlessAsked) {
  controller->SetTrigger("Hit");
  Frame(0.1f);
  Frame(0.5f);
  ASSERT_EQ(controller->CurrentState(), "Kick");
  controller->SetTrigger("Hit");
  Frame(0.25f);
  EXPECT_EQ(controller->CurrentState(), "Kick");
  EXPECT_DOUBLE_EQ(controller->StateTime(), 0.75);
  EXPECT_TRUE(controller->IsTriggerSet("Hit")) << "not taken, so still latched";
  controller->SetTrigger("Replay");  // the transition that may restart Kick
  Frame(0.25f);
  EXPECT_EQ(controller->CurrentState(), "Kick");
  EXPECT_DOUBLE_EQ(controller->StateTime(), 0.0);
  EXPECT_FALSE(controller->IsTriggerSet("Replay"));
}

TEST_F(Transitions, AnyStateTransitionsComeFirstAndOnlyOneFiresPerFrame) {
  controller->SetTrigger("Go");
  controller->SetTrigger("Hit");
  Frame(0.1f);
  EXPECT_EQ(controller->CurrentState(), "Kick");
  EXPECT_TRUE(controller->IsTriggerSet("Go"));
  EXPECT_FALSE(controller->IsTriggerSet("Hit"));
}

TEST_F(Transitions, TimeScaleZeroFreezesPoseTimeAndTransitions) {
  controller->SetTrigger("Go");
  Frame(0.25f);
  Frame(0.5f);
  world.time().SetTimeScale(0);
  controller->SetTrigger("Hit");
  for (int i = 0; i < 3; ++i) Frame(0.5f);
  EXPECT_EQ(controller->CurrentState(), "Raise");
  EXPECT_DOUBLE_EQ(controller->StateTime(), 0.5);
  EXPECT_TRUE(VectorIs(ArmPosition(), {0, 1, 0}));
  world.time().SetTimeScale(0.5f);
  Frame(0.5f);  // 0.25 s of game time
  EXPECT_EQ(controller->CurrentState(), "Kick");
  EXPECT_TRUE(VectorIs(ArmPosition(), {0, 1.5f, 0})) << "Raise at 0.75 s, fading out";
}

TEST_F(Transitions, DisabledControllerHoldsItsPose) {
  controller->SetTrigger("Go");
  Frame(0.25f);
  Frame(0.5f);
  controller->SetEnabled(false);
  Frame(0.5f);
  EXPECT_TRUE(VectorIs(ArmPosition(), {0, 1, 0}));
  controller->SetEnabled(true);
  Frame(0.5f);
  EXPECT_TRUE(VectorIs(ArmPosition(), {0, 2, 0}));
}

// Sets Go in its per-frame update and looks at the rig in its after-update handler.
struct GoOnThirdFrame : Component {
  AnimationController* target = nullptr;
  int frame = 0;
  std::string seen;
  void OnUpdate() override {
    if (++frame == 3) target->SetTrigger("Go");
  }
  void OnAfterUpdate() override {
    if (frame == 3) seen = std::string(target->CurrentState());
  }
};

TEST_F(Transitions, ParameterSetInAnUpdateTakesEffectInThatFrame) {
  // Made after the rig, so its update runs after the controller became live: the order of
  // components does not matter, the controller plays after every update.
  auto* driver = world.CreateEntity("Driver")->AddComponent<GoOnThirdFrame>();
  driver->target = controller;
  for (int i = 0; i < 3; ++i) Frame(0.1f);
  EXPECT_EQ(driver->seen, "Raise");
}

TEST_F(Transitions, AnotherGraphStartsFromTheRestPose) {
  controller->SetTrigger("Go");
  Frame(0.25f);
  Frame(0.5f);
  controller->SetGraph({});
  EXPECT_TRUE(VectorIs(ArmPosition(), {1, 0, 0})) << "the rig is handed back at rest";
  EXPECT_EQ(controller->CurrentState(), "");
  Frame(0.5f);
  EXPECT_TRUE(VectorIs(ArmPosition(), {1, 0, 0}));
  UseGraph("animations/switches.json");
  EXPECT_EQ(controller->CurrentState(), "Idle");
  EXPECT_FALSE(controller->IsTriggerSet("Go"));
  EXPECT_TRUE(VectorIs(ArmPosition(), {0, 0, 5}));
}

}  // namespace
}  // namespace engine::animtest
