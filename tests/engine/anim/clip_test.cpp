// Poses a clip gives at given times: between keys, past the last key, looping, clamped and at
// a state's speed, played through the world's frame loop on the fixture rig.
//
// animations/raise.json, 2 s long: Arm position (0,0,0) -> (0,2,0) over the first second, then
// held; Arm rotation 0 -> 90 degrees about Y and Hand scale 1 -> 3 over the whole two seconds.
#include "anim_fixture.h"

namespace engine::animtest {
namespace {

struct PoseCase {
  const char* name;
  const char* graph;
  float seconds;  // one frame of this length after creation
  glm::vec3 armPosition;
  float armYaw;
  float handScale;
};

class ClipPoses : public AnimationScene, public testing::WithParamInterface<PoseCase> {};

TEST_P(ClipPoses, MatchTheKeysAtThatTime) {
  const PoseCase& c = GetParam();
  UseGraph(c.graph);
  if (c.seconds > 0) Frame(c.seconds);
  EXPECT_TRUE(VectorIs(ArmPosition(), c.armPosition));
  EXPECT_TRUE(RotationIs(ArmRotation(), {0, c.armYaw, 0}));
  EXPECT_NEAR(HandScale(), c.handScale, 1e-5f);
  EXPECT_TRUE(RotationIs(LegRotation(), {0, 0, 0})) << "no clip of the graph moves the leg";
}

INSTANTIATE_TEST_SUITE_P(
    Raise, ClipPoses,
    testing::Values(
        PoseCase{"FirstPoseAtCreation", "animations/looping.json", 0, {0, 0, 0}, 0, 1},
        PoseCase{"BetweenKeys", "animations/looping.json", 0.5f, {0, 1, 0}, 22.5f, 1.5f},
        PoseCase{"PositionHeldAfterItsLastKey", "animations/looping.json", 1.5f, {0, 2, 0}, 67.5f, 2.5f},
        PoseCase{"LoopWrapsAtTheLength", "animations/looping.json", 2.5f, {0, 1, 0}, 22.5f, 1.5f},
        PoseCase{"LoopBackAtTheStartAfterTwoRounds", "animations/looping.json", 4.0f, {0, 0, 0}, 0, 1},
        PoseCase{"ClampedHoldsTheEnd", "animations/once.json", 2.5f, {0, 2, 0}, 90, 3},
        PoseCase{"ClampedLongAfter", "animations/once.json", 9.0f, {0, 2, 0}, 90, 3},
        PoseCase{"DoubleSpeed", "animations/doubled.json", 0.75f, {0, 2, 0}, 67.5f, 2.5f},
        PoseCase{"DoubleSpeedWraps", "animations/doubled.json", 1.25f, {0, 1, 0}, 22.5f, 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipPoses, ManySmallFramesAddUpLikeOneLongOne) {
  UseGraph("animations/looping.json");
  for (int i = 0; i < 10; ++i) Frame(0.25f);  // 2.5 s: 0.5 s into the second round
  EXPECT_TRUE(VectorIs(ArmPosition(), {0, 1, 0}));
  EXPECT_TRUE(RotationIs(ArmRotation(), {0, 22.5f, 0}));
  EXPECT_DOUBLE_EQ(controller->StateTime(), 2.5);
  EXPECT_DOUBLE_EQ(controller->NormalizedTime(), 1.25);
}

TEST(ClipKeys, RotationsTurnTheShorterWayAndEndsHold) {
  // 0 to 350 degrees about Y is 10 degrees the other way round: halfway is -5, not 175.
  const std::vector<AnimationRotationKey> turn{{0, Transform::QuatFromEuler({0, 0, 0})},
                                               {1, Transform::QuatFromEuler({0, 350, 0})}};
  EXPECT_TRUE(RotationIs(AnimationClip::SampleKeys(turn, 0.5f), {0, -5, 0}));
  // Keys from 1 s to 3 s: before the first the first value holds, after the last the last.
  const std::vector<AnimationVectorKey> slide{{1, {0, 0, 0}}, {2, {4, 0, 0}}, {3, {4, 8, 0}}};
  EXPECT_TRUE(VectorIs(AnimationClip::SampleKeys(slide, 0.0f), {0, 0, 0}));
  EXPECT_TRUE(VectorIs(AnimationClip::SampleKeys(slide, 1.25f), {1, 0, 0}));
  EXPECT_TRUE(VectorIs(AnimationClip::SampleKeys(slide, 2.0f), {4, 0, 0}));
  EXPECT_TRUE(VectorIs(AnimationClip::SampleKeys(slide, 2.75f), {4, 6, 0}));
  EXPECT_TRUE(VectorIs(AnimationClip::SampleKeys(slide, 7.0f), {4, 8, 0}));
  const std::vector<AnimationVectorKey> still{{0.5f, {1, 2, 3}}};
  EXPECT_TRUE(VectorIs(AnimationClip::SampleKeys(still, 0.1f), {1, 2, 3}));
  EXPECT_TRUE(VectorIs(AnimationClip::SampleKeys(still, 0.9f), {1, 2, 3}));
}

}  // namespace
}  // namespace engine::animtest
