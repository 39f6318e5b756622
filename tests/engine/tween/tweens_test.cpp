// The tween manager on plain values, stepped by hand.
#include "tween/tweens.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/object.h"

namespace engine {
namespace {

class TweensTest : public ::testing::Test {
 protected:
  // A float tween from `value` to `end`, read and written through `value`.
  Tween ToEnd(float end, float duration) {
    // The getter and setter go through this, so a test may change value between steps and the
    // tween sees it when it reads its start. Linear is set here to keep expected values simple; a
    // later SetEase replaces it.
    return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, end,
                            duration)
        .SetEase(EaseType::Linear);
  }
  void StepTimes(int n, float seconds) {
    for (int i = 0; i < n; ++i) tweens.Step(seconds);
  }

  // Stands alone without a World, so time passes only through the Step calls in the tests.
  Tweens tweens;
  float value = 0;
};

TEST_F(TweensTest, MovesOverItsDurationAndCompletesOnce) {
  int completions = 0;
  Tween t = ToEnd(10, 1).OnComplete([&] { ++completions; });
  tweens.Step(0.25f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  tweens.Step(0.5f);
  EXPECT_FLOAT_EQ(value, 7.5f);
  EXPECT_TRUE(t.IsActive());
  // The steps add up to 1.25 s for a duration of 1 s. The excess is dropped, and the later step
  // must not report completion again.
  tweens.Step(0.5f);  // past the end: clamps to the end value
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  tweens.Step(0.5f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweensTest, StartValueIsReadAtTheFirstStepNotAtCreation) {
  ToEnd(10, 1);
  value = 6;  // changed between creation and the first step
  // Half way from 6 to 10 is 8. A start taken at creation would give 5.
  tweens.Step(0.5f);
  EXPECT_FLOAT_EQ(value, 8);
}

TEST_F(TweensTest, ZeroDurationAppliesAtTheNextStep) {
  value = 3;
  bool done = false;
  ToEnd(0, 0).OnComplete([&] { done = true; });
  EXPECT_FLOAT_EQ(value, 3);
  // Even a step of no length finishes it; until then nothing has been written.
  tweens.Step(0);
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_TRUE(done);
}

TEST_F(TweensTest, NonsenseDurationsAndStepsAreHarmless) {
  ToEnd(5, std::nanf(""));  // counts as 0
  tweens.Step(std::nanf(""));
  EXPECT_FLOAT_EQ(value, 5);
  ToEnd(10, 1);
  // A negative step counts as no time. If it were added to the clock, the half second that follows
  // would not bring the tween to 7.5, half way from 5 to 10.
  tweens.Step(-3);
  EXPECT_FLOAT_EQ(value, 5);
  tweens.Step(0.5f);
  EXPECT_FLOAT_EQ(value, 7.5f);
}

TEST_F(TweensTest, UsesTheDefaultEaseAtCreation) {
  // The default ease is static and shared by all managers, so it is saved here and put back before
  // the checks, or later tests would inherit it.
  const EaseType saved = Tweens::DefaultEase();
  Tweens::SetDefaultEase(EaseType::InQuad);
  float a = 0, b = 0;
  tweens.Float(0, 1, 1, [&](float v) { a = v; });
  Tweens::SetDefaultEase(EaseType::OutQuad);
  tweens.Float(0, 1, 1, [&](float v) { b = v; });
  Tweens::SetDefaultEase(saved);
  // Both tweens run after the default was restored, yet each keeps the curve that was set when it
  // was made: 0.5 gives 0.25 for InQuad and 0.75 for OutQuad.
  tweens.Step(0.5f);
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_FLOAT_EQ(b, 0.75f);
}

TEST_F(TweensTest, EaseShapesTheValue) {
  ToEnd(100, 1).SetEase(EaseType::OutBack);
  tweens.Step(0.5f);
  EXPECT_NEAR(value, 108.76975f, 1e-3f);
}

TEST_F(TweensTest, RelativeEndIsAnOffsetFromTheStart) {
  value = 4;
  // With SetRelative the end is 4 + 3 = 7; as an absolute end it would be 3.
  ToEnd(3, 1).SetRelative();
  tweens.Step(1);
  EXPECT_FLOAT_EQ(value, 7);
}

TEST_F(TweensTest, DelayHoldsTheStartAndCarriesTheRemainder) {
  ToEnd(10, 1).SetDelay(0.5f);
  tweens.Step(0.25f);
  EXPECT_FLOAT_EQ(value, 0);
  // The tween writes nothing during its delay, so this value survives and becomes the start.
  value = 2;  // read at the end of the delay
  tweens.Step(0.5f);  // 0.25 s of delay left, 0.25 s of motion
  EXPECT_FLOAT_EQ(value, 2 + 8 * 0.25f);
}

// One run of the loop test. A negative loop count means endless.
struct LoopCase {
  LoopType type;
  int loops;
  float step;
  std::vector<float> expected;  // after each step
};

// GoogleTest finds this by argument lookup and uses it to print a failing case, so it must stay in
// the namespace of LoopCase.
void PrintTo(const LoopCase& c, std::ostream* os) {
  *os << "type " << static_cast<int>(c.type) << ", " << c.loops << " loops, steps of " << c.step;
}

std::string LoopCaseName(const ::testing::TestParamInfo<LoopCase>& info) {
  // Indexed by the enum's numeric value, so the order must match LoopType.
  static const char* const kNames[] = {"Restart", "Yoyo", "Incremental"};
  const LoopCase& c = info.param;
  // GoogleTest needs unique names of letters, digits and underscores. A minus sign would break
  // that, hence "Forever", and the index keeps equal type and count pairs apart. The first case
  // becomes Restart2_0.
  return std::string(kNames[static_cast<int>(c.type)]) +
         (c.loops < 0 ? std::string("Forever") : std::to_string(c.loops)) + "_" +
         std::to_string(info.index);
}

class LoopTest : public TweensTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, ValuesPerStep) {
  const LoopCase& c = GetParam();
  value = 0;
  int completions = 0;
  ToEnd(10, 1).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
  for (size_t i = 0; i < c.expected.size(); ++i) {
    tweens.Step(c.step);
    EXPECT_NEAR(value, c.expected[i], 1e-4f) << "step " << i;
  }
  // OnComplete fires once for the whole tween, not once per loop, and an endless tween stays
  // active without firing it.
  EXPECT_EQ(completions, c.loops > 0 ? 1 : 0);
  EXPECT_EQ(tweens.ActiveCount(), c.loops > 0 ? 0u : 1u);
}

// A step that lands exactly on a loop boundary belongs to the next loop: Restart shows 0 there and
// reaches 10 only at the very end. With Yoyo at 0.75 s steps, 1.5 s is half way back (5), 2.25 s a
// quarter into the third loop (2.5), and 3 s the end (10). The finite half-second cases have one
// extra entry to show that the value then holds.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopTest,
    ::testing::Values(
        LoopCase{LoopType::Restart, 2, 0.5f, {5, 0, 5, 10, 10}},
        LoopCase{LoopType::Yoyo, 2, 0.5f, {5, 10, 5, 0, 0}},
        LoopCase{LoopType::Yoyo, 3, 0.75f, {7.5f, 5, 2.5f, 10}},
        LoopCase{LoopType::Incremental, 3, 0.5f, {5, 10, 15, 20, 25, 30, 30}},
        // One long step crosses several loops at once.
        LoopCase{LoopType::Incremental, 3, 2.5f, {25, 30}},
        LoopCase{LoopType::Restart, -1, 0.75f, {7.5f, 5, 2.5f, 0, 7.5f, 5}},
        LoopCase{LoopType::Incremental, -1, 0.5f, {5, 10, 15, 20, 25, 30, 35, 40}}),
    LoopCaseName);

TEST_F(TweensTest, ZeroDurationLoopsEndAtOnceAndEndlessOnesDoNotHang) {
  value = 0;
  // No loop takes any time, so all three finish in one step, each adding 2.
  ToEnd(2, 0).SetLoops(3, LoopType::Incremental);
  tweens.Step(0.1f);
  EXPECT_FLOAT_EQ(value, 6);
  EXPECT_EQ(tweens.ActiveCount(), 0u);

  value = 0;
  // An endless tween of zero duration would never use up a step's time, so each step is limited to
  // a single loop.
  Tween t = ToEnd(2, 0).SetLoops(-1, LoopType::Incremental);
  tweens.Step(0.1f);
  tweens.Step(0.1f);
  EXPECT_FLOAT_EQ(value, 4);  // one loop per step
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweensTest, StepThenCompleteAndTweensRunInCreationOrder) {
  std::vector<std::string> calls;
  ToEnd(1, 0.5f).OnStep([&] { calls.push_back("a.step"); }).OnComplete([&] {
    calls.push_back("a.complete");
  });
  tweens.Float(0, 1, 1, [&](float) { calls.push_back("b.set"); }).OnStep([&] {
    calls.push_back("b.step");
  });
  // In the second of these steps a finishes. Its completion runs right after its own step callback
  // and before b is touched, rather than after all tweens have moved.
  tweens.Step(0.25f);
  tweens.Step(0.25f);
  const std::vector<std::string> expected = {"a.step", "b.set", "b.step",     "a.step",
                                             "a.complete", "b.set", "b.step"};
  EXPECT_EQ(calls, expected);
}

TEST_F(TweensTest, ATweenStartedInACallbackWaitsForTheNextStep) {
  float second = -1;
  Tween next;
  ToEnd(1, 0.5f).OnComplete([&] {
    // Created while the manager is stepping. Although its duration is 0, the running step must not
    // reach it, so second stays at -1 until the next one.
    next = tweens.Float(0, 1, 0, [&](float v) { second = v; });
  });
  tweens.Step(1);
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_FLOAT_EQ(second, -1);
  EXPECT_TRUE(next.IsActive());
  tweens.Step(1);
  EXPECT_FLOAT_EQ(second, 1);
}

TEST_F(TweensTest, KillStopsWithoutCallbacksAndKillCompleteJumpsToTheEnd) {
  int steps = 0, completions = 0;
  Tween a = ToEnd(10, 1).OnStep([&] { ++steps; }).OnComplete([&] { ++completions; });
  tweens.Step(0.5f);
  // Leaves the value where the last step put it and calls nothing.
  a.Kill();
  tweens.Step(0.5f);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(a.IsActive());

  // The start is 5, so each loop adds 20 - 5 = 15 and three loops end at 50.
  Tween b = ToEnd(20, 1).SetLoops(3, LoopType::Incremental).OnComplete([&] { ++completions; });
  b.Complete();  // before its first step: reads the start, then ends all loops
  EXPECT_FLOAT_EQ(value, 5 + 3 * 15);
  EXPECT_EQ(completions, 1);
  b.Complete();  // a finished tween's handle does nothing
  EXPECT_EQ(completions, 1);

  value = 0;
  Tween c = ToEnd(10, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  // 1.5 s is in the second loop, which runs back towards 0, so that is where Complete ends it.
  // OnComplete fires here although the tween is endless.
  tweens.Step(1.5f);  // half way back in the second loop
  c.Complete();       // an endless tween ends where its current loop ends
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweensTest, CallbacksMayKillOrCompleteTweensIncludingTheirOwn) {
  Tween self;
  int steps = 0;
  // Captures self by reference: the handle is assigned only after the chain returns, but before
  // any step can run the callback.
  self = ToEnd(10, 1).OnStep([&] {
    ++steps;
    self.Kill();
  });
  float other = 0;
  Tween victim = tweens.Float(0, 1, 1, [&](float v) { other = v; });
  // This tween steps after the victim in the same pass. It calls Complete again on the second
  // step, by which time the victim's handle does nothing.
  ToEnd(10, 1).OnStep([&] { victim.Complete(); });
  tweens.Step(0.1f);
  tweens.Step(0.1f);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(victim.IsActive());
  EXPECT_FLOAT_EQ(other, 1);
}

TEST_F(TweensTest, ACallbackCannotReplaceItselfButMayReplaceOthers) {
  Tween t;
  int first = 0, second = 0, completions = 0;
  t = ToEnd(10, 1).OnStep([&] {
    ++first;
    t.OnStep([&] { ++second; });  // ignored: would destroy the running callback
    // A different callback may be set from inside OnStep. The step callback runs before completion
    // is reported, so even a handler set in the final step is called.
    t.OnComplete([&] { ++completions; });
  });
  tweens.Step(0.5f);
  tweens.Step(0.5f);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, AStaleHandleDoesNotReachTheTweenThatReusedItsRecord) {
  Tween old = ToEnd(1, 0);
  tweens.Step(0.1f);
  Tween fresh = ToEnd(5, 1);  // may take the recycled record
  // The old handle must not match a record that now belongs to another tween, or this call would
  // kill the fresh one.
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
  tweens.Step(1);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweensTest, KillAllOnATargetLeavesOtherTargetsRunning) {
  Object a, b;
  float va = 0, vb = 0;
  int completions = 0;
  tweens.Float(0, 1, 1, [&](float v) { va = v; }).SetTarget(&a);
  tweens.Float(0, 1, 1, [&](float v) { va = v; }).SetTarget(&a).OnComplete([&] {
    ++completions;
  });
  tweens.Float(0, 1, 1, [&](float v) { vb = v; }).SetTarget(&b);
  tweens.Step(0.5f);
  // Returns how many tweens it stopped, so a repeated call gives 0. va then stays frozen while vb
  // moves on.
  EXPECT_EQ(tweens.KillAll(&a), 2);
  EXPECT_EQ(tweens.KillAll(&a), 0);
  tweens.Step(0.25f);
  EXPECT_EQ(completions, 0);
  EXPECT_GT(vb, va);

  tweens.Float(0, 1, 1, [&](float v) { va = v; }).SetTarget(&a).OnComplete([&] {
    ++completions;
  });
  // With true the tween jumps to its end value and fires OnComplete, even though it has not been
  // stepped yet.
  EXPECT_EQ(tweens.KillAll(&a, true), 1);
  EXPECT_FLOAT_EQ(va, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, ATweenWhoseTargetWasFreedStopsWithoutTouchingIt) {
  auto target = std::make_unique<Object>();
  auto* written = new float(0);  // stands for the target's state; freed with it
  int calls = 0;
  // The setter captures the pointer by reference, so it sees the null set below and any late write
  // would fail at once.
  Tween t = tweens.Float(0, 1, 1, [&](float v) { *written = v; })
                .SetTarget(target.get())
                .OnStep([&] { ++calls; })
                .OnComplete([&] { ++calls; });
  tweens.Step(0.5f);
  EXPECT_EQ(calls, 1);
  target.reset();
  delete written;
  written = nullptr;  // a write now would crash
  tweens.Step(0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t.IsActive());
  t.Complete();  // nothing to complete any more
  EXPECT_EQ(calls, 1);
}

TEST_F(TweensTest, GrowsPastItsFirstChunkAndRecyclesRecords) {
  std::vector<float> values(1000, 0);
  for (size_t i = 0; i < values.size(); ++i) {
    // i is captured by value, giving each tween its own slot and end value. The vector is not
    // resized, so its elements stay in place.
    tweens.Float(0, float(i), 1, [&values, i](float v) { values[i] = v; }).SetEase(EaseType::Linear);
  }
  EXPECT_EQ(tweens.ActiveCount(), 1000u);
  const size_t capacity = tweens.Capacity();
  EXPECT_GE(capacity, 1000u);
  tweens.Step(1);
  // ASSERT stops at the first wrong slot and so avoids up to a thousand failure messages.
  for (size_t i = 0; i < values.size(); ++i) ASSERT_FLOAT_EQ(values[i], float(i));
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  // A second wave fits into the recycled records.
  for (size_t i = 0; i < values.size(); ++i) tweens.Float(0, 1, 1, [](float) {});
  // An unchanged capacity shows that finished tweens gave their records back.
  EXPECT_EQ(tweens.Capacity(), capacity);
}

TEST_F(TweensTest, AlphaFadeKeepsTheOtherChannels) {
  Color c{0.2f, 0.4f, 0.6f, 1.0f};
  tweens.Fade([&] { return c; }, [&](Color v) { c = v; }, 0.0f, 1).SetEase(EaseType::Linear);
  // A quarter of the way from alpha 1 to 0 is 0.75; red, green and blue must come back unchanged.
  tweens.Step(0.25f);
  EXPECT_EQ(c, (Color{0.2f, 0.4f, 0.6f, 0.75f}));
}

TEST_F(TweensTest, ColoursAndVectorsInterpolatePerComponent) {
  Color c = Color::White();
  glm::vec2 anchored{0, 100};
  tweens.To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color{0, 0, 1, 0}, 1)
      .SetEase(EaseType::Linear);
  tweens.To<glm::vec2>([&] { return anchored; }, [&](glm::vec2 v) { anchored = v; }, {-30, 0}, 1)
      .SetEase(EaseType::Linear);
  // At half time each component is the mean of its ends: blue stays 1 because both ends are 1, and
  // the vector is at (-15, 50).
  tweens.Step(0.5f);
  EXPECT_EQ(c, (Color{0.5f, 0.5f, 1, 0.5f}));
  EXPECT_EQ(anchored, glm::vec2(-15, 50));
}

}  // namespace
}  // namespace engine
