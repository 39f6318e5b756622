// The order of one frame, as frame_loop.h documents it: every phase in its place whichever
// service was made first.
#include <gtest/gtest.h>

#include "test_components.h"
#include "tween/tweens.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {

using Lines = std::vector<std::string>;

struct Timed : Component {
  // Suspends on its first statement, so the line is journaled a frame after OnStart starts the
  // routine, not within OnStart.
  Routine Wait() {
    co_await NextFrame{};
    Journal().push_back("routine");
  }
  void Call() { Journal().push_back("scheduled call"); }
  void OnStart() override {  // both come due in the next frame
    StartRoutine(Wait());
    // The delay is shorter than the test's 0.02 s frame, so a single further frame is enough for
    // the call to come due.
    Schedule(&Timed::Call, 0.01f);
  }
};

// Journals only the end of its life.
struct Quiet : Component {
  void OnDisable() override { Journal().push_back("doomed:disable"); }
  void OnDestroy() override { Journal().push_back("doomed:destroy"); }
};

struct Phase {
  FramePhase phase;
  const char* name;
};
// Hook phases in the frame's order.
const Phase kPhases[] = {
    {FramePhase::SceneLoading, "scene loading"}, {FramePhase::Input, "input"},
    {FramePhase::UiInput, "ui input"},           {FramePhase::PhysicsStep, "physics step"},
    {FramePhase::Navigation, "navigation"},      {FramePhase::Tweens, "tweens"},
    {FramePhase::UiDraw, "ui draw"},             {FramePhase::ScriptedInput, "scripted input"},
    {FramePhase::DebugDraw, "debug draw"},       {FramePhase::Render, "render"},
    {FramePhase::SceneActivation, "scene activation"},
};

TEST(FrameOrder, PhasesRunInTheDocumentedOrderWhateverOrderTheirHooksWereAddedIn) {
  // Fails to compile when a phase is added without a row here. It checks the count alone; the
  // order of the rows is kept by hand.
  static_assert(std::size(kPhases) == static_cast<size_t>(FramePhase::Count));
  Journal().clear();
  World w;
  // Equal to the frame time passed below, so the measured frame holds a single "c:step" and a
  // single "physics step".
  w.time().SetFixedDeltaTime(0.02f);
  // Adds the hooks last phase first. The test comes before the decrement, so with 11 rows the body
  // sees i from 10 down to 0 and the unsigned index never wraps inside it.
  for (size_t i = std::size(kPhases); i-- > 0;) {
    const char* name = kPhases[i].name;
    w.AddHook(kPhases[i].phase, [name] { Journal().push_back(name); });
  }
  Entity* e = w.CreateEntity("e");
  // Kept inactive while it is built, so that the recorder has its label before its handlers
  // journal anything.
  e->SetActive(false);
  Recorder* recorder = e->AddComponent<Recorder>();
  ASSERT_NE(recorder, nullptr);
  recorder->label = "c";
  e->AddComponent<Timed>();
  e->SetActive(true);
  Entity* doomed = w.CreateEntity("doomed");
  doomed->AddComponent<Quiet>();
  w.Frame(0.02f);  // one fixed step
  // Drops the first frame's lines, start-up included; that frame also ran Timed's OnStart, which
  // the second frame depends on.
  Journal().clear();
  // Deferred, unlike DestroyImmediate: the doomed lines are expected after "c:after" and before
  // "ui draw".
  w.Destroy(doomed);
  w.Frame(0.02f);
  EXPECT_EQ(Journal(), (Lines{"scene loading", "input", "ui input",           //
                              "c:step", "physics step",                       //
                              "c:update", "routine", "scheduled call",        //
                              "navigation", "tweens", "c:after",              //
                              "doomed:disable", "doomed:destroy",             //
                              "ui draw", "scripted input", "debug draw", "render", "scene activation"}));
}

TEST(FrameOrder, TweensStepInTheirPhaseWhenMadeAfterLaterPhasesHooks) {
  Journal().clear();
  World w;
  w.AddHook(FramePhase::UiDraw, [] { Journal().push_back("ui draw"); });
  w.AddHook(FramePhase::Navigation, [] { Journal().push_back("navigation"); });
  Entity* e = w.CreateEntity("e");
  // First use of the tweens here, after both hooks exist: going by the order of creation, "tween"
  // would come last.
  Tweens::Of(w).LocalMoveY(e->transform(), 1.0f, 1.0f).OnStep([] { Journal().push_back("tween"); });
  w.Frame(0.1f);
  EXPECT_EQ(Journal(), (Lines{"navigation", "tween", "ui draw"}));
}

}  // namespace
