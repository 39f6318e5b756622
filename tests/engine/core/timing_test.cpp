#include <gtest/gtest.h>

#include <limits>

#include "core/event.h"
#include "core/log.h"
#include "core/random.h"
#include "test_components.h"

using namespace engine;

namespace {

struct Stepper : Component {
  std::vector<std::string> log;
  RoutineHandle handle;

  Routine Inner() {
    log.push_back("inner-begin");
    co_await WaitSeconds{0.5f};
    log.push_back("inner-end");
  }
  Routine Outer() {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("frame");
    co_await WaitSeconds{1.0f};
    log.push_back("second");
    co_await Inner();
    log.push_back("end");
  }
  Routine Forever() {
    for (;;) {
      log.push_back("tick");
      co_await WaitSeconds{0.1f};
    }
  }
  void Ping() { log.push_back("ping@" + std::to_string(world().time().GameTime())); }
  void Pong() { log.push_back("pong"); }
};

class Timing : public ::testing::Test {
 protected:
  Timing() { w.time().SetMaximumDeltaTime(0.25f); }  // frames of 0.1 s count whole
  Stepper* Make() { return w.CreateEntity("s")->AddComponent<Stepper>(); }
  void Run(float seconds, float frame = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += frame) w.Frame(frame);
  }
  World w;
};

TEST_F(Timing, TimeScaleAndFixedSteps) {
  int steps = 0;
  w.AddHook(FramePhase::PhysicsStep, [&] { ++steps; });
  w.time().SetTimeScale(0.5f);
  w.Frame(0.08f);  // 0.04 s of game time: two steps of 0.02
  EXPECT_EQ(steps, 2);
  EXPECT_NEAR(w.time().GameTime(), 0.04, 1e-6);
  EXPECT_NEAR(w.time().UnscaledTime(), 0.08, 1e-6);
  w.time().SetTimeScale(0);
  w.Frame(0.1f);
  EXPECT_EQ(steps, 2);
}

// A stalled frame (a loading hitch, the phone waking) advances the game by the maximum frame
// time, 1/15 s, only: at most 4 catch-up steps of 0.02 s, however long the stall and however
// much of a step was left over from the frames before it.
TEST(Stalls, TriggerAtMostFourCatchUpSteps) {
  EXPECT_FLOAT_EQ(World().time().MaximumDeltaTime(), 1.0f / 15.0f);
  struct Case {
    float before;  // frame time run first, leaving a remainder towards the next step
    float stall;
    int steps;     // 0.0667 s of game time plus the remainder, in whole steps of 0.02
  };
  const Case cases[] = {
      {0.0f, 0.1f, 3},     {0.0f, 5.0f, 3},     {0.0f, 3600.0f, 3},  // 0.0667 s: 3 steps, 0.0067 left
      {0.019f, 0.1f, 4},   {0.019f, 5.0f, 4},   // 0.019 + 0.0667 = 0.0857: 4 steps
      {0.01f, 1.0f, 3},    {0.0135f, 1.0f, 4},  // either side of 0.08
      {0.0f, 1.0f / 15.0f, 3},                  // a frame at 15 a second is no stall
  };
  for (const Case& c : cases) {
    World world;
    int steps = 0;
    world.AddHook(FramePhase::PhysicsStep, [&] { ++steps; });
    world.Frame(c.before);
    const double game = world.time().GameTime();
    steps = 0;
    world.Frame(c.stall);
    EXPECT_EQ(steps, c.steps) << c.before << " then " << c.stall;
    EXPECT_LE(steps, 4);
    EXPECT_NEAR(world.time().GameTime() - game, 1.0 / 15.0, 1e-6) << c.before << " then " << c.stall;
  }
  // Down to 15 frames a second the game keeps to real time: 10 s of them are 500 steps.
  World w;
  int steps = 0;
  w.AddHook(FramePhase::PhysicsStep, [&] { ++steps; });
  for (int i = 0; i < 150; ++i) w.Frame(1.0f / 15.0f);
  EXPECT_NEAR(w.time().GameTime(), 10.0, 1e-4);
  EXPECT_NEAR(steps, 500, 1);
}

// Captures the error lines written while it lives.
struct ErrorLines {
  std::vector<std::string> lines;
  Log::Sink previous = Log::SetSink([this](LogLevel level, std::string_view m) {
    if (level == LogLevel::Error) lines.emplace_back(m);
  });
  ~ErrorLines() { Log::SetSink(previous); }
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST_F(Timing, ClockSettersRefuseValuesThatWouldBreakTheClocks) {
  struct Case {
    const char* what;
    void (Time::*set)(float);
    float (Time::*get)() const;
    float good;
    std::vector<float> bad;
  };
  const Case cases[] = {
      {"time scale", &Time::SetTimeScale, &Time::TimeScale, 0.5f, {kNaN, kInf, -kInf, -1.0f}},
      {"fixed step", &Time::SetFixedDeltaTime, &Time::FixedDeltaTime, 0.05f, {kNaN, kInf, -kInf, 0.0f, -0.02f}},
      {"maximum frame time", &Time::SetMaximumDeltaTime, &Time::MaximumDeltaTime, 0.5f,
       {kNaN, kInf, -kInf, 0.0f, -1.0f}},
  };
  for (const Case& c : cases) {
    Time& time = w.time();
    (time.*c.set)(c.good);
    for (float bad : c.bad) {
      ErrorLines errors;
      (time.*c.set)(bad);
      EXPECT_EQ((time.*c.get)(), c.good) << c.what << " " << bad;
      ASSERT_EQ(errors.lines.size(), 1u) << c.what << " " << bad;
      EXPECT_NE(errors.lines[0].find(c.what), std::string::npos) << errors.lines[0];
    }
  }
  // The clocks still run: 0.1 s at half speed in steps of 0.05 is one step of game time.
  int steps = 0;
  w.AddHook(FramePhase::PhysicsStep, [&] { ++steps; });
  w.Frame(0.1f);
  EXPECT_NEAR(w.time().GameTime(), 0.05, 1e-6);
  EXPECT_EQ(steps, 1);
}

TEST_F(Timing, AFrameOfNoNumberOrNegativeTimeRunsWithoutTimePassing) {
  Stepper* s = Make();
  s->StartRoutine(s->Forever());
  w.Frame(0.1f);
  const double game = w.time().GameTime(), real = w.time().UnscaledTime();
  const size_t ticks = s->log.size();
  for (float bad : {kNaN, kInf, -kInf, -0.1f}) {
    ErrorLines errors;
    w.Frame(bad);
    EXPECT_EQ(w.time().GameTime(), game) << bad;
    EXPECT_EQ(w.time().UnscaledTime(), real) << bad;
    EXPECT_EQ(w.time().DeltaTime(), 0.0f) << bad;
    ASSERT_EQ(errors.lines.size(), 1u) << bad;
    EXPECT_NE(errors.lines[0].find("frame time"), std::string::npos) << errors.lines[0];
  }
  EXPECT_EQ(s->log.size(), ticks);  // no wait of 0.1 s ended
  {
    // Each setting valid, but together more game time than a clock can hold.
    w.time().SetMaximumDeltaTime(3e38f);
    w.time().SetTimeScale(3e38f);
    ErrorLines errors;
    w.Frame(3e38f);
    EXPECT_EQ(w.time().GameTime(), game);
    EXPECT_EQ(errors.lines.size(), 1u);
    w.time().SetTimeScale(1);
    w.time().SetMaximumDeltaTime(0.25f);
  }
  w.Frame(0.1f);
  EXPECT_NEAR(w.time().GameTime(), game + 0.1, 1e-6);
  EXPECT_EQ(s->log.size(), ticks + 1);
}

TEST_F(Timing, HooksMayAddAndRemoveHooksWhileRunning) {
  int added = 0, selfRuns = 0;
  World::HookId self = 0;
  self = w.AddHook(FramePhase::Tweens, [&] {
    ++selfRuns;
    for (int i = 0; i < 64; ++i) w.AddHook(FramePhase::Tweens, [&] { ++added; });  // grows the list
    w.RemoveHook(self);  // removes the hook that is running
  });
  w.Frame(0.02f);
  w.Frame(0.02f);
  EXPECT_EQ(selfRuns, 1);
  EXPECT_EQ(added, 64 + 64);  // the new hooks ran in their first frame (appended) and the next
}

TEST_F(Timing, RoutinesWaitFramesSecondsAndChildren) {
  Stepper* s = Make();
  s->StartRoutine(s->Outer());
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
  w.Frame(0.1f);
  EXPECT_EQ(s->log.back(), "frame");
  Run(0.9f);
  EXPECT_EQ(s->log.back(), "frame");
  Run(0.2f);
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin", "frame", "second", "inner-begin"}));
  Run(0.5f);
  EXPECT_EQ(s->log.back(), "end");
  EXPECT_EQ(w.routines().RunningCount(), 0u);
}

TEST_F(Timing, RoutinesStopByHandleAndWithTheirOwner) {
  Stepper* s = Make();
  RoutineHandle h = s->StartRoutine(s->Forever());
  Run(0.3f);
  const size_t ticks = s->log.size();
  EXPECT_GE(ticks, 3u);
  s->StopRoutine(h);
  Run(0.5f);
  EXPECT_EQ(s->log.size(), ticks);

  s->StartRoutine(s->Forever());
  s->entity().SetActive(false);  // leaving the active hierarchy stops them
  Run(0.5f);
  EXPECT_EQ(w.routines().RunningCount(), 0u);

  s->entity().SetActive(true);
  s->StartRoutine(s->Forever());
  w.Destroy(&s->entity());
  w.Frame(0.1f);
  EXPECT_EQ(w.routines().RunningCount(), 0u);
}

// Switching off or destroying a component stops its own routines and nobody else's, whether the
// one going owned a routine once (its routine ended) or never did.
TEST_F(Timing, ComponentsGoingAwayStopOnlyTheirOwnRoutines) {
  enum class Away { Deactivated, Destroyed };
  for (Away away : {Away::Deactivated, Away::Destroyed}) {
    for (bool otherHadARoutine : {false, true}) {
      World world;
      world.time().SetMaximumDeltaTime(0.25f);
      auto* keeper = world.CreateEntity("keeper")->AddComponent<Stepper>();
      auto* other = world.CreateEntity("other")->AddComponent<Stepper>();
      if (otherHadARoutine) other->StartRoutine(other->Outer());  // ends after 1.5 s
      keeper->StartRoutine(keeper->Forever());
      for (int i = 0; i < 20; ++i) world.Frame(0.1f);
      ASSERT_EQ(world.routines().RunningCount(), 1u);
      const size_t ticks = keeper->log.size();
      if (away == Away::Deactivated) {
        other->entity().SetActive(false);
      } else {
        world.DestroyImmediate(&other->entity());
      }
      world.Frame(0.1f);
      world.Frame(0.1f);
      EXPECT_GT(keeper->log.size(), ticks) << static_cast<int>(away) << " " << otherHadARoutine;
      EXPECT_EQ(world.routines().RunningCount(), 1u);
      keeper->entity().SetActive(false);
      EXPECT_EQ(world.routines().RunningCount(), 0u);
    }
  }
}

// A component that starts a routine (and schedules a call) from its disable or destroy handler:
// both touch the component when they run, so running after it was freed is a use after free.
struct LastWords : Component {
  bool onDestroy = true;
  int ticks = 0;
  Routine Tick() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  void Late() { ++ticks; }
  void Start() {
    StartRoutine(Tick());
    Schedule(&LastWords::Late, 0.0f);
  }
  void OnDisable() override {
    if (!onDestroy) Start();
  }
  void OnDestroy() override {
    if (onDestroy) Start();
  }
};

TEST_F(Timing, RoutinesAndCallsStartedWhileGoingAwayStopWithTheirOwner) {
  enum class Way { EntityAtOnce, EntityAtEndOfFrame, ComponentAtOnce, ComponentAtEndOfFrame };
  for (Way way : {Way::EntityAtOnce, Way::EntityAtEndOfFrame, Way::ComponentAtOnce, Way::ComponentAtEndOfFrame}) {
    for (bool onDestroy : {false, true}) {
      World world;
      Entity* e = world.CreateEntity("e");
      auto* c = e->AddComponent<LastWords>();
      c->onDestroy = onDestroy;
      world.Frame(0.1f);
      switch (way) {
        case Way::EntityAtOnce: world.DestroyImmediate(e); break;
        case Way::EntityAtEndOfFrame: world.Destroy(e); break;
        case Way::ComponentAtOnce: world.DestroyImmediate(c); break;
        case Way::ComponentAtEndOfFrame: world.Destroy(c); break;
      }
      for (int i = 0; i < 3; ++i) world.Frame(0.1f);
      EXPECT_EQ(world.routines().RunningCount(), 0u) << static_cast<int>(way) << " " << onDestroy;
      EXPECT_EQ(world.scheduledCalls().PendingCount(), 0u) << static_cast<int>(way) << " " << onDestroy;
    }
  }
}

TEST_F(Timing, ARunnerNeverResumesARoutineWhoseOwnerIsGone) {
  // A runner of its own: the world's tear-down does not know of it.
  RoutineRunner runner;
  Entity* e = w.CreateEntity("e");
  auto* c = e->AddComponent<LastWords>();
  const RoutineHandle h = runner.Start(c, c->Tick());
  runner.Step(0, 0, 1);
  EXPECT_EQ(c->ticks, 2);
  w.DestroyImmediate(e);
  runner.Step(0, 0, 2);
  EXPECT_FALSE(runner.IsRunning(h));
  EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(Timing, ScheduledCallsOnceRepeatingAndCancelled) {
  // Frames of 1/8 s keep the clock exact.
  Stepper* s = Make();
  s->Schedule(&Stepper::Ping, 0.375f);
  s->ScheduleRepeating(&Stepper::Pong, 0.25f, 0.25f);
  EXPECT_TRUE(s->IsScheduled(&Stepper::Ping));
  Run(0.875f, 0.125f);  // pong at 0.25, 0.5, 0.75; ping at 0.375
  EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "pong"), 3);
  EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "ping@" + std::to_string(0.375)), 1);
  EXPECT_FALSE(s->IsScheduled(&Stepper::Ping));
  s->CancelScheduled(&Stepper::Pong);
  Run(0.5f, 0.125f);
  EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "pong"), 3);

  s->Schedule(&Stepper::Ping, 0.125f);
  s->Schedule(&Stepper::Pong, 0.125f);
  s->CancelAllScheduled();
  Run(0.375f, 0.125f);
  EXPECT_EQ(s->log.size(), 4u);
}

struct Listener {
  std::vector<std::string>* out;
  std::string name;
  void Heard(int v) { out->push_back(name + std::to_string(v)); }
};

TEST(Events, OrderSnapshotAndSameSubscriber) {
  Event<int> event;
  std::vector<std::string> out;
  Listener a{&out, "a"}, b{&out, "b"};
  auto da = Delegate<void(int)>::Bind<&Listener::Heard>(&a);
  auto db = Delegate<void(int)>::Bind<&Listener::Heard>(&b);
  event.Raise(0);  // no subscribers: nothing
  event.Subscribe(da);
  event.Subscribe(db);
  // During a raise, b unsubscribes a: the raise in progress still reaches a... b was first here.
  auto late = Delegate<void(int)>::From([&](int) {
    event.Unsubscribe(Delegate<void(int)>::Bind<&Listener::Heard>(&a));  // same object and method
    out.push_back("late");
  });
  event.Subscribe(late);
  event.Raise(1);
  event.Raise(2);
  EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1", "late", "b2", "late"}));
  event.Unsubscribe(late);
  event.Unsubscribe(db);
  EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(RandomDraws, BoundsFollowTheConventions) {
  Random::Seed(7);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);  // upper bound excluded
    sawLow = sawLow || v == 3;
    const float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow);
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::Seed(42);
  const int first = Random::Range(0, 1000000);
  Random::Seed(42);
  EXPECT_EQ(Random::Range(0, 1000000), first);
}

TEST(LogSwitch, OffDropsLinesUnlessForcedOn) {
  std::vector<std::string> lines;
  auto previous = Log::SetSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
  Log::Error("one");
  Log::SetEnabled(false);
  Log::Error("dropped");
  Log::SetForcedOn(true);
  Log::Error("two");
  Log::SetForcedOn(false);
  Log::SetEnabled(true);
  Log::SetSink(previous);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
}

}  // namespace
