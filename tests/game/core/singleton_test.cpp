/*
 * Checks the component bases for singletons, game state listening and delayed destruction, each in
 * a World of its own. A plain singleton registers when it is added and gives up its place when
 * destroyed, while an auto-created one is made by the first Instance() call. State listeners hear
 * a shared static event only while enabled.
 */
#include <gtest/gtest.h>

#include "core/log.h"
#include "game/core/do_not_destroy_that.h"
#include "game/core/game_stated_component.h"
#include "game/core/simple_timer.h"
#include "game/core/singleton_component.h"

using namespace engine;

namespace {

struct Registry : Utilities::SingletonComponent<Registry> {};

// Swaps the global log sink for its own lifetime. The sink captures this, so the object must stay
// where it is while installed.
struct LogCapture {
  std::vector<std::string> lines;
  Log::Sink previous;
  LogCapture() {
    previous = Log::SetSink([this](LogLevel, std::string_view m) { lines.emplace_back(m); });
  }
  ~LogCapture() { Log::SetSink(previous); }
};

TEST(SingletonComponent, FirstRegistersSecondLosesItsComponentOnly) {
  // Declared before the World, so it is destroyed after it and still takes messages logged while
  // the world is torn down.
  LogCapture log;
  World w;
  Entity* a = w.CreateEntity("Managers");
  Entity* b = w.CreateEntity("Copy");
  auto* first = a->AddComponent<Registry>();
  b->AddComponent<Registry>();
  w.Frame(0.016f);
  EXPECT_EQ(Registry::Instance(), first);
  EXPECT_TRUE(b->Components().empty());
  EXPECT_NE(w.FindEntity("Copy"), nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Singleton object already defined: Copy"}));

  // Destroying the instance frees the place, so a component added later can register, and does so
  // at once, without a frame.
  w.Destroy(first);
  w.Frame(0.016f);
  EXPECT_EQ(Registry::Instance(), nullptr);
  auto* again = b->AddComponent<Registry>();
  EXPECT_EQ(Registry::Instance(), again);
}

TEST(SingletonComponentAutoCreated, MakesOneEntityNamedAfterTheType) {
  World w;
  auto* r1 = Utilities::SimpleTimerRunner::Instance();
  auto* r2 = Utilities::SimpleTimerRunner::Instance();
  EXPECT_EQ(r1, r2);
  EXPECT_EQ(r1->entity().Name(), "SimpleTimerRunner (AutoCreated)");
  EXPECT_EQ(w.Roots(w.ActiveScene()).size(), 1u);
  w.DestroyImmediate(&r1->entity());
  // Exists() only asks; calling Instance() here would create a new runner.
  EXPECT_FALSE(Utilities::SimpleTimerRunner::Exists());
  // One added by hand never becomes the instance, and destroying it makes none either.
  Entity* byHand = w.CreateEntity("byHand");
  byHand->AddComponent<Utilities::SimpleTimerRunner>();
  w.DestroyImmediate(byHand);
  EXPECT_FALSE(Utilities::SimpleTimerRunner::Exists());
  EXPECT_TRUE(w.Roots(w.ActiveScene()).empty());
}

// Records its own working state as "working" and other states by name, so one list shows both the
// routing and the order.
struct StateProbe : Utilities::StatedComponent {
  std::vector<std::string> calls;
  GameStates WorkingState() const override { return GameStates::GAME; }
  void OnStateEnabled() override { calls.push_back("working"); }
  void OnDifferentStateEnabled(GameStates s) override { calls.push_back(std::string(EnumToString(s))); }
};

TEST(StatedComponent, SplitsStatesAndListensOnlyWhileEnabled) {
  World w;
  auto* probe = w.CreateEntity("p")->AddComponent<StateProbe>();
  EXPECT_TRUE(probe->calls.empty());  // enabling replays nothing
  auto& event = Managers::GameStateEvent::OnGameStateChange;
  event.Raise(GameStates::GAME);
  event.Raise(GameStates::MENU);
  // A repeated state is passed on again, which is why MENU appears twice below.
  event.Raise(GameStates::MENU);
  probe->SetEnabled(false);
  // Missed while disabled, and not replayed when the probe is enabled again.
  event.Raise(GameStates::GAME);
  probe->SetEnabled(true);
  event.Raise(GameStates::LEVELCOMPLETE);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"working", "MENU", "MENU", "LEVELCOMPLETE"}));
}

TEST(AutoDestroy, DefaultDelayRemovesTheEntityAfterOneSecond) {
  World w;
  Entity* e = w.CreateEntity("e");
  e->AddComponent<Utilities::AutoDestroy>();
  // Turns false once the entity is gone, whereas the raw pointer could no longer be used.
  Ref<Entity> ref(e);
  for (int i = 0; i < 45; ++i) w.Frame(0.02f);  // 0.9 s
  EXPECT_TRUE(ref);
  for (int i = 0; i < 10; ++i) w.Frame(0.02f);  // 1.1 s
  EXPECT_FALSE(ref);
}

}  // namespace
