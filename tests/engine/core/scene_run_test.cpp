// A headless run of a small scene file whose components use a stepped routine, scheduled calls
// and a tween, all set up from designer data and driven by the frame loop alone.
#include <gtest/gtest.h>

#include "core/assets.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "tween/tweens.h"

using namespace engine;

namespace {

// Switches its child on and off every `interval` seconds, `blinks` times, then stops.
struct BlinkProbe : Component {
  float interval = 1;
  int blinks = 1;
  int done = 0;
  static void DeclareFields(FieldList<BlinkProbe>& f) {
    f.Add("interval", &BlinkProbe::interval);
    f.Add("blinks", &BlinkProbe::blinks);
  }
  Routine Blink() {
    Entity* lamp = entity().Child(0);
    for (int i = 0; i < blinks; ++i) {
      co_await WaitSeconds{interval};
      lamp->SetActive(!lamp->ActiveSelf());
      ++done;
    }
  }
  void OnStart() override { StartRoutine(Blink()); }
};

// Rings once after `delay`, then every `every` seconds until told to stop after five rings.
struct BellProbe : Component {
  float delay = 1, every = 1;
  std::vector<double> rings;
  static void DeclareFields(FieldList<BellProbe>& f) {
    f.Add("delay", &BellProbe::delay);
    f.Add("every", &BellProbe::every);
  }
  void Ring() {
    rings.push_back(world().time().GameTime());
    if (rings.size() == 5) CancelScheduled(&BellProbe::Ring);
  }
  void OnStart() override { ScheduleRepeating(&BellProbe::Ring, delay, every); }
};

// Slides its entity to `to` over `seconds`.
struct SlideProbe : Component {
  glm::vec3 to{0.0f};
  float seconds = 1;
  EaseType ease = EaseType::Linear;
  bool arrived = false;
  static void DeclareFields(FieldList<SlideProbe>& f) {
    f.Add("to", &SlideProbe::to);
    f.Add("seconds", &SlideProbe::seconds);
    f.Add("ease", &SlideProbe::ease);
  }
  void OnStart() override {
    Tweens::Of(world()).Move(transform(), to, seconds).SetEase(ease).OnComplete([this] { arrived = true; });
  }
};

TEST(SceneRun, RoutinesScheduledCallsAndTweensFromDesignerData) {
  TypeRegistry::Global().Register<BlinkProbe>();
  TypeRegistry::Global().Register<BellProbe>();
  TypeRegistry::Global().Register<SlideProbe>();
  World w;
  w.assets().SetRoot(SCRAPRUSH_TEST_DIR "/fixtures");
  LoadErrors errors;
  ASSERT_TRUE(w.scenes().LoadScene("Timed", errors)) << errors.Format();
  auto* blink = w.FindEntity("Blinker")->FindComponent<BlinkProbe>();
  auto* bell = w.FindEntity("Bell")->FindComponent<BellProbe>();
  auto* slide = w.FindEntity("Slider")->FindComponent<SlideProbe>();
  Entity* lamp = w.FindEntity("Blinker/Lamp");

  // Frames of 1/64 s keep the clock exact. The components start in the first frame, at 1/64 s,
  // and each wait counts from the frame its routine resumed in.
  constexpr double kStart = 1.0 / 64;
  auto run = [&](double until) {
    while (w.time().GameTime() < kStart + until - 1e-6) w.Frame(1.0f / 64);
  };
  run(0.5);
  EXPECT_EQ(blink->done, 2);
  EXPECT_TRUE(lamp->ActiveSelf());  // off at 0.25, on again at 0.5
  EXPECT_NEAR(slide->transform().Position().x, 5.0f, 0.2f);
  EXPECT_FALSE(slide->arrived);
  run(1.1);
  EXPECT_EQ(blink->done, 4);
  EXPECT_TRUE(slide->arrived);
  EXPECT_EQ(slide->transform().Position(), glm::vec3(10, 0, 0));
  run(3);
  EXPECT_EQ(blink->done, 4);  // the routine ended after its blinks
  ASSERT_EQ(bell->rings.size(), 5u);
  EXPECT_NEAR(bell->rings[0], kStart + 0.5, 1.0 / 64);
  EXPECT_NEAR(bell->rings[4], kStart + 0.5 + 4 * 0.2, 1.0 / 64);
  EXPECT_EQ(w.routines().RunningCount(), 0u);
  EXPECT_EQ(Tweens::Of(w).ActiveCount(), 0u);
}

}  // namespace
