// Transform tweens driven by a real World's frame loop.
#include <gtest/gtest.h>

#include <vector>

#include "core/world.h"
#include "tween/tweens.h"

namespace engine {
namespace {

// Tolerance for positions and directions built up over several float frames.
constexpr float kEps = 1e-4f;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// Reads the position in both moments around the Tweens phase of the frame.
struct Watcher : Component {
  std::vector<float> duringUpdate, afterUpdate;
  void OnUpdate() override { duringUpdate.push_back(transform().LocalPosition().x); }
  void OnAfterUpdate() override { afterUpdate.push_back(transform().LocalPosition().x); }
};

class TweenWorld : public ::testing::Test {
 protected:
  TweenWorld() { w.time().SetMaximumDeltaTime(1); }  // frames of 0.1 to 0.25 s count whole
  void Frames(int n, float seconds = 0.1f) {
    for (int i = 0; i < n; ++i) w.Frame(seconds);
  }
  World w;
  // Bound from w, so w has to stay declared above it: members are initialised in declaration
  // order.
  Tweens& tweens = Tweens::Of(w);
};

TEST_F(TweenWorld, RunsOnGameTimeBetweenUpdatesAndAfterUpdates) {
  EXPECT_EQ(&Tweens::Of(w), &tweens);
  Entity* e = w.CreateEntity("mover");
  e->transform().SetPosition({0, 5, 7});
  auto* watcher = e->AddComponent<Watcher>();
  bool done = false;
  // 3 units in 0.5 s is 6 units per second, or 0.6 per frame of 0.1 s. In the second frame
  // OnUpdate therefore still sees 0.6 and OnAfterUpdate sees 1.2.
  tweens.MoveX(e->transform(), 3.0f, 0.5f).SetEase(EaseType::Linear).OnComplete([&] {
    done = true;
  });
  Frames(2);
  EXPECT_NEAR(watcher->duringUpdate.back(), 0.6f, kEps);  // before this frame's step
  EXPECT_NEAR(watcher->afterUpdate.back(), 1.2f, kEps);   // after it
  w.time().SetTimeScale(0.5f);
  Frames(2);  // 0.1 s of game time
  EXPECT_NEAR(e->transform().Position().x, 1.8f, kEps);
  EXPECT_FALSE(done);
  w.time().SetTimeScale(1);
  // 0.3 s of game time has passed so far; three more frames bring it to 0.6 s, past the duration
  // of 0.5 s.
  Frames(3);
  EXPECT_TRUE(done);
  ExpectVec(e->transform().Position(), {3, 5, 7}, "one axis moves, the others stay");
}

TEST_F(TweenWorld, EachWorldHasItsOwnManager) {
  World other;
  // This world has its own clock, so the fixture's limit does not reach it and is set again for
  // the 0.2 s frame.
  other.time().SetMaximumDeltaTime(1);
  Entity* a = w.CreateEntity("a");
  Entity* b = other.CreateEntity("b");
  Tweens::Of(other).MoveY(b->transform(), 1, 0.1f);
  EXPECT_NE(&Tweens::Of(other), &tweens);
  // Only w advances here, so b has to stay at 0 although its tween is shorter than the frame.
  w.Frame(0.2f);
  EXPECT_FLOAT_EQ(b->transform().Position().y, 0);
  other.Frame(0.2f);
  EXPECT_FLOAT_EQ(b->transform().Position().y, 1);
  EXPECT_FLOAT_EQ(a->transform().Position().y, 0);
}

TEST_F(TweenWorld, JumpRisesItsHeightAboveTheStraightPath) {
  Transform& t = w.CreateEntity("jumper")->transform();
  // Half way along the straight path is (2, 1, 0), and the height of 3 is added on top of that, so
  // the apex is at y = 4.
  tweens.Jump(t, {4, 2, 0}, 3.0f, 1, 1.0f).SetEase(EaseType::Linear);
  Frames(5);  // half way: the apex
  ExpectVec(t.Position(), {2, 1 + 3, 0}, "apex");
  Frames(5);
  ExpectVec(t.Position(), {4, 2, 0}, "landing");

  Transform& u = w.CreateEntity("hopper")->transform();
  // Two jumps share the one second, so each lasts 0.5 s and covers 2 units. The apexes fall at
  // 0.25 s and 0.75 s, with a touchdown at 0.5 s.
  tweens.Jump(u, {4, 0, 0}, 1.0f, 2, 1.0f).SetEase(EaseType::Linear);
  w.Frame(0.25f);
  ExpectVec(u.Position(), {1, 1, 0}, "first apex");
  w.Frame(0.25f);
  ExpectVec(u.Position(), {2, 0, 0}, "touches down between the jumps");
  w.Frame(0.25f);
  ExpectVec(u.Position(), {3, 1, 0}, "second apex");
}

TEST_F(TweenWorld, LocalJumpFollowsAMovingParent) {
  Entity* carrier = w.CreateEntity("carrier");
  carrier->transform().SetPosition({10, 0, 0});
  carrier->transform().SetEulerAngles({0, 90, 0});
  Entity* item = w.CreateEntity("item", carrier);
  item->transform().SetLocalPosition({0, 0, 0});
  // The target and the height are in the parent's space. Half way the path is at (0, 0.5, 1), and
  // the height of 2 lifts y to 2.5.
  tweens.LocalJump(item->transform(), {0, 1, 2}, 2.0f, 1, 1.0f).SetEase(EaseType::Linear);
  Frames(5);
  ExpectVec(item->transform().LocalPosition(), {0, 0.5f + 2, 1}, "apex in the parent's space");
  carrier->transform().SetPosition({20, 0, 0});  // the carrier drives on during the jump
  Frames(5);
  ExpectVec(item->transform().LocalPosition(), {0, 1, 2}, "lands on its local slot");
  // Local +Z of a parent turned 90 degrees about Y is world +X.
  ExpectVec(item->transform().Position(), {22, 1, 0}, "and is carried along");
}

TEST_F(TweenWorld, IncrementalTurnsSpinBeyond360AndChainAZeroDurationReset) {
  Entity* mesh = w.CreateEntity("mesh");
  Transform& t = mesh->transform();
  bool spun = false;
  // One loop is 360 degrees in 0.8 s, so a 0.2 s frame turns 90. A start and end compared as
  // rotations would be equal and give no motion at all, so the angle itself has to be tweened.
  // Incremental starts the second loop where the first one ended.
  tweens.Turn(t, {0, 360, 0}, 0.8f)
      .SetEase(EaseType::Linear)
      .SetLoops(2, LoopType::Incremental)
      .OnComplete([&] {
        spun = true;
        // Started inside a callback, so it does not run in the same step. That is why the forward
        // check after the spin still sees the spin's own result, and the 45 degrees set by hand
        // are overwritten one frame later.
        tweens.RotateEuler(t, {0, 0, 0}, 0);
      });
  w.Frame(0.2f);
  ExpectVec(t.Forward(), {1, 0, 0}, "a quarter turn");
  w.Frame(0.2f);
  ExpectVec(t.Forward(), {0, 0, -1}, "half a turn: a turn, not the shortest arc to itself");
  Frames(3, 0.2f);  // 1.0 s: second loop, a quarter in
  ExpectVec(t.Forward(), {1, 0, 0}, "second turn");
  EXPECT_FALSE(spun);
  Frames(2, 0.2f);
  // The frames so far add up to 1.4 s; 0.25 s more gives 1.65 s, which clears the end at 1.6 s by
  // more than float rounding.
  w.Frame(0.25f);  // past 1.6 s
  EXPECT_TRUE(spun);
  ExpectVec(t.Forward(), {0, 0, 1}, "two whole turns");
  t.SetEulerAngles({0, 45, 0});  // disturbed before the reset applies
  w.Frame(0.1f);
  ExpectVec(t.EulerAngles(), {0, 0, 0}, "the zero-duration reset applies at the next step");
}

TEST_F(TweenWorld, RotationsTakeTheShortestArcInWorldOrLocalSpace) {
  Entity* parent = w.CreateEntity("parent");
  parent->transform().SetEulerAngles({0, 90, 0});
  Transform& child = w.CreateEntity("child", parent)->transform();
  // The child starts at 90 degrees in the world, inherited from its parent. Half way to 180 is 135
  // degrees, and the finished local turn is 180 - 90 = 90.
  tweens.RotateEuler(child, {0, 180, 0}, 1).SetEase(EaseType::Linear);
  Frames(5);
  ExpectVec(child.Forward(), glm::normalize(glm::vec3(1, 0, -1)), "half way, world 135 degrees");
  Frames(6);
  ExpectVec(child.Forward(), {0, 0, -1}, "world target, 180 degrees");
  ExpectVec(child.LocalRotation() * glm::vec3(0, 0, 1), {1, 0, 0}, "so the local turn was 90");

  Transform& root = w.CreateEntity("root")->transform();
  // 270 degrees is the same rotation as -90, so the shortest arc passes -45 half way, where
  // forward is (-1, 0, 1) normalised.
  tweens.LocalRotate(root, Transform::QuatFromEuler({0, 270, 0}), 1).SetEase(EaseType::Linear);
  Frames(5);
  ExpectVec(root.Forward(), glm::normalize(glm::vec3(-1, 0, 1)), "270 the short way, via -45");
}

TEST_F(TweenWorld, LookAtTurnsTowardAPointSeenAtCreation) {
  Transform& t = w.CreateEntity("looker")->transform();
  t.SetPosition({1, 0, 1});
  // The direction is (4, 0, 5) - (1, 0, 1) = (3, 0, 4), of length 5, hence (0.6, 0, 0.8). Only the
  // end is checked, after 0.4 s, so the default ease does not matter.
  tweens.LookAt(t, {4, 0, 5}, 0.3f);
  Frames(4);
  ExpectVec(t.Forward(), {0.6f, 0, 0.8f}, "faces the point");
  ExpectVec(t.Up(), {0, 1, 0}, "stays upright");
}

TEST_F(TweenWorld, ScalesUniformPerAxisAndOneAxis) {
  Transform& t = w.CreateEntity("s")->transform();
  tweens.Scale(t, 0.0f, 1).SetEase(EaseType::Linear);
  Frames(5);
  ExpectVec(t.LocalScale(), {0.5f, 0.5f, 0.5f}, "uniform");
  // Lets the first scale tween finish, 1.1 s in total, so that it no longer writes the scale when
  // the next one starts.
  Frames(6);
  tweens.Scale(t, glm::vec3(1, 2, 3), 0);
  w.Frame(0.1f);
  ExpectVec(t.LocalScale(), {1, 2, 3}, "per axis, duration 0");
  tweens.ScaleX(t, 0, 0.2f).SetEase(EaseType::Linear);
  w.Frame(0.1f);
  ExpectVec(t.LocalScale(), {0.5f, 2, 3}, "one axis");
}

TEST_F(TweenWorld, LocalMovesKeepTheParentOutOfIt) {
  Entity* parent = w.CreateEntity("p");
  parent->transform().SetPosition({100, 0, 0});
  Transform& t = w.CreateEntity("c", parent)->transform();
  tweens.LocalMove(t, {0, 0, 4}, 1).SetEase(EaseType::Linear);
  // Both tweens run over the same second and disagree on y: LocalMove aims at 0, this one at 2.
  // Tweens step in creation order, so the later one has the last word and y ends at 2.
  tweens.LocalMoveY(t, 2, 1).SetEase(EaseType::Linear);
  Frames(11);
  ExpectVec(t.LocalPosition(), {0, 2, 4}, "local");
  // Move takes a world position, so with the parent at x = 100 the world origin becomes -100 in
  // local space.
  tweens.Move(t, {0, 0, 0}, 0);
  w.Frame(0.1f);
  ExpectVec(t.LocalPosition(), {-100, 0, 0}, "world origin seen from the parent");
}

TEST_F(TweenWorld, DestroyedTargetsStopTheirTweensSafely) {
  Entity* doomed = w.CreateEntity("doomed");
  Entity* child = w.CreateEntity("child", doomed);
  Entity* gone = w.CreateEntity("gone");
  int callbacks = 0;
  for (Entity* e : {doomed, child, gone}) {
    tweens.MoveX(e->transform(), 10, 1)
        .OnStep([&] { ++callbacks; })
        .OnComplete([&] { ++callbacks; });
  }
  w.Frame(0.1f);
  // One OnStep call from each of the three tweens.
  EXPECT_EQ(callbacks, 3);
  w.Destroy(doomed);  // with its child, at the end of the next frame
  w.DestroyImmediate(gone);
  // The doomed entities still exist while this frame's tweens run, yet the count may not rise: a
  // pending destruction already stops the tweens.
  w.Frame(0.1f);
  // Two more seconds, longer than the duration, so a surviving tween would have stepped and
  // completed by now.
  Frames(20);
  EXPECT_EQ(callbacks, 3);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

struct Panel : Component {};

TEST_F(TweenWorld, KillAllOnATransformOrAComponent) {
  Entity* e = w.CreateEntity("e");
  auto* panel = e->AddComponent<Panel>();
  float fill = 0;
  tweens.MoveX(e->transform(), 1, 1);
  tweens.Scale(e->transform(), 2.0f, 1);
  tweens.Float(0, 1, 1, [&](float v) { fill = v; }).SetTarget(panel);
  w.Frame(0.1f);
  // Tweens are matched by target object, not by entity: the move and the scale belong to the
  // transform, while the float tween belongs to the panel and stays.
  EXPECT_EQ(tweens.KillAll(e->transform()), 2);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  EXPECT_EQ(tweens.KillAll(panel, true), 1);
  EXPECT_FLOAT_EQ(fill, 1);
  // A component destroyed on its own stops its tweens too, while its entity's keep running.
  tweens.Float(0, 1, 1, [&](float v) { fill = v; }).SetTarget(panel);
  Tween move = tweens.MoveY(e->transform(), 1, 1);
  // Destroyed before the new tween's first step. fill still holds 1 from the completed tween, so a
  // step that slipped through would show as a lower value.
  w.Destroy(panel);
  w.Frame(0.1f);
  EXPECT_FLOAT_EQ(fill, 1);
  EXPECT_TRUE(move.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 1u);
}

}  // namespace
}  // namespace engine
