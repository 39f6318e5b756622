// The finish and podium of the Track fixture: the line at z = 300 (x within +-20), three steps
// 6 units past it (Step1 at x = 0, Step2 at -3, Step3 at 3) rising to y = 3, 2 and 1, and two
// celebration effects. The spawner counts 3 racers. Rivals are stopped by hand so that only the
// test moves them; the user's racer holds still without input.
#include <gtest/gtest.h>

#include "game/racers/camera_follow.h"
#include "game/rivals/enemy_state_machine.h"
#include "game/rivals/player_spawner.h"
#include "game/track/finish_trigger.h"
#include "nav/navigation_agent.h"
#include "render/particle_effect.h"
#include "track_harness.h"

namespace {

using Lines = std::vector<std::string>;

class Finish : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Load()) << t.g.bootErrors;
    finish = t.Get<FinishTrigger>("Finish");
    user = t.PlaceUser({-20, 0, 0});
    rival1 = t.PlaceRival({20, 0, 0}, "Enemy1");
    rival2 = t.PlaceRival({26, 0, 0}, "Enemy2");
    t.Frames(2);
    t.Play();
    t.Frames(1);
    rival1->PlayerMovement()->Stop(false);
    rival2->PlayerMovement()->Stop(false);
    t.ClearTrace();
  }
  double Now() const { return t.g.world.time().GameTime(); }
  // Frames until `done`, at most `seconds`; the game time when it held, or -1.
  double TimeWhen(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / Racing::kFrame); ++i) {
      if (done()) return Now();
      t.Frames(1);
    }
    return done() ? Now() : -1;
  }
  GameStates State() { return t.g.GM().GameState(); }
  glm::vec3 StepAt(int id) { return t.Find("Finish/Podium/Step" + std::to_string(id))->transform().Position(); }
  bool Playing(const char* effect) { return t.Get<engine::ParticleEffect>(std::string("Finish/Effects/") + effect)->IsPlaying(); }
  void RacersInLevel(int n) { t.Level().PlayerSpawner->enemyCount = n - 1; }
  static glm::vec3 Facing(Players::PlayerBase* r) { return r->dieMesh->transform().Rotation() * glm::vec3(0, 0, 1); }

  Track t;
  FinishTrigger* finish = nullptr;
  Players::UserPlayer* user = nullptr;
  Players::EnemyFolder::EnemyAI* rival1 = nullptr;
  Players::EnemyFolder::EnemyAI* rival2 = nullptr;
};

// The user first, then two rivals: each walks to the step of its place; about 1.9 s after the
// last one crosses the steps rise (over 0.8, 0.85 and 0.9 s), the camera turns to the user, and
// after the 0.9 s rise of the last step the effects play and the level is complete.
TEST_F(Finish, TheUserFirstWinsAfterThePodiumRises) {
  const int level = Managers::SaveManager::Instance()->GetCurrentLevel();
  ASSERT_TRUE(t.MoveTo(user, {0, 0, 300}));
  EXPECT_FALSE(user->PlayerMovement()->CanMove);
  t.Seconds(0.5f);
  ASSERT_TRUE(t.MoveTo(rival1, {-8, 0, 300}));
  t.Seconds(0.5f);
  ASSERT_TRUE(t.MoveTo(rival2, {8, 0, 300}));
  const double last = Now();
  EXPECT_EQ(t.Trace("finish"), (Lines{"finish User 1", "finish Enemy1 2", "finish Enemy2 3"}));

  const double rise = TimeWhen([&] { return finish->HasRisen(); }, 3);
  ASSERT_GT(rise, 0);
  EXPECT_NEAR(rise - last, 1.9, 0.05);
  Players::PlayerBase* racers[] = {user, rival1, rival2};
  for (int place = 1; place <= 3; ++place) {
    Players::PlayerBase* r = racers[place - 1];
    EXPECT_NEAR(r->transform().Position().x, StepAt(place).x, 1e-3f) << place;
    EXPECT_NEAR(r->transform().Position().z, StepAt(place).z, 1e-3f) << place;
    EXPECT_NEAR(Facing(r).z, -1, 1e-3f) << place;  // back down the track
  }
  EXPECT_EQ(t.Level().followCamera->Target(), &user->entity());
  EXPECT_EQ(State(), GameStates::GAME);
  EXPECT_FALSE(Playing("Confetti"));

  const double end = TimeWhen([&] { return State() == GameStates::LEVELCOMPLETE; }, 2);
  ASSERT_GT(end, 0);
  EXPECT_NEAR(end - rise, 0.9, 0.05);
  EXPECT_TRUE(Playing("Confetti"));
  EXPECT_TRUE(Playing("Sparks"));
  EXPECT_NEAR(user->transform().Position().y, 3, 1e-3f);  // carried up by its step
  EXPECT_NEAR(rival2->transform().Position().y, 1, 1e-3f);
  EXPECT_EQ(Managers::SaveManager::Instance()->GetCurrentLevel(), level + 1);
}

TEST_F(Finish, ARivalFirstIsGameOverWithTheCameraOnTheRival) {
  RacersInLevel(2);
  const int level = Managers::SaveManager::Instance()->GetCurrentLevel();
  ASSERT_TRUE(t.MoveTo(rival1, {0, 0, 300}));
  t.Seconds(0.3f);
  ASSERT_TRUE(t.MoveTo(user, {-8, 0, 300}));
  ASSERT_GT(TimeWhen([&] { return State() == GameStates::GAMEOVER; }, 4), 0);
  EXPECT_EQ(t.Trace("finish"), (Lines{"finish Enemy1 1", "finish User 2"}));
  EXPECT_EQ(t.Level().followCamera->Target(), &rival1->entity());
  EXPECT_FALSE(Playing("Confetti"));
  EXPECT_EQ(Managers::SaveManager::Instance()->GetCurrentLevel(), level);
}

TEST_F(Finish, RacersCrossingTogetherAreBothTakenAndARacerIsPlacedOnce) {
  RacersInLevel(2);
  user->transform().SetPosition({-10, 0, 300});
  rival1->transform().SetPosition({10, 0, 300});
  ASSERT_TRUE((Crash{t, user}.Step()));
  EXPECT_EQ(t.Trace("finish").size(), 2u);
  ASSERT_GT(TimeWhen([&] { return finish->PlacedPlayerCount() == 2; }, 3), 0);
  // Back over the line (moved by hand): not placed again.
  ASSERT_TRUE(t.MoveTo(user, {-10, 0, 300}));
  t.Seconds(2);
  EXPECT_EQ(t.Trace("finish").size(), 2u);
  EXPECT_EQ(finish->PlacedPlayerCount(), 2);
  EXPECT_EQ(finish->Finishers().size(), 2u);
}

// A race always ends: timeLimit (20 s) after the first arrival the racers still out are put on
// the steps left, nearest to the line first, and the podium rises.
TEST_F(Finish, TheTimeLimitPlacesTheRacersStillOutNearestFirst) {
  rival1->transform().SetPosition({-10, 0, 100});  // stuck, 200 from the line
  rival2->transform().SetPosition({10, 0, 200});   // 100 from the line, and broken down
  t.Frames(2);
  rival2->PlayerDeathController()->resetDelay = {30, 30};
  rival2->PlayerDeathController()->Die();
  ASSERT_TRUE(t.MoveTo(user, {0, 0, 300}));
  const double first = Now();
  t.Seconds(19.9f);
  EXPECT_FALSE(finish->HasRisen());
  EXPECT_EQ(t.Trace("finish"), Lines{"finish User 1"});
  const double rise = TimeWhen([&] { return finish->HasRisen(); }, 1);
  ASSERT_GT(rise, 0);
  EXPECT_NEAR(rise - first, 20, 0.05);
  EXPECT_EQ(t.Trace("finish"), (Lines{"finish User 1", "finish Enemy2 2", "finish Enemy1 3"}));
  EXPECT_NEAR(rival2->transform().Position().x, StepAt(2).x, 1e-3f);
  EXPECT_NEAR(rival1->transform().Position().z, StepAt(3).z, 1e-3f);
  EXPECT_TRUE(rival2->dieMesh->ActiveSelf());  // back on a fresh vehicle, on its step
  ASSERT_GT(TimeWhen([&] { return State() == GameStates::LEVELCOMPLETE; }, 1.5f), 0);
}

TEST_F(Finish, TheTimeLimitAlsoEndsARaceTheUserNeverFinishes) {
  user->transform().SetPosition({-10, 0, 250});
  rival2->transform().SetPosition({10, 0, 260});
  ASSERT_TRUE(t.MoveTo(rival1, {0, 0, 300}));
  ASSERT_GT(TimeWhen([&] { return State() == GameStates::GAMEOVER; }, 22), 0);
  EXPECT_EQ(t.Trace("finish"), (Lines{"finish Enemy1 1", "finish Enemy2 2", "finish User 3"}));
}

// The spawner counts three racers but only two are in the level (one was never spawned): the
// two that finish wait on their steps until the limit, then the podium rises.
TEST_F(Finish, AMissingRacerHoldsThePodiumOnlyUntilTheTimeLimit) {
  t.g.world.Destroy(&rival2->entity());
  t.Frames(1);
  ASSERT_TRUE(t.MoveTo(user, {0, 0, 300}));
  ASSERT_TRUE(t.MoveTo(rival1, {-8, 0, 300}));
  t.Seconds(5);
  EXPECT_EQ(finish->PlacedPlayerCount(), 2);
  EXPECT_FALSE(finish->HasRisen());
  ASSERT_GT(TimeWhen([&] { return State() == GameStates::LEVELCOMPLETE; }, 17), 0);
}

// A photo finish: the two racers cross the line touching each other's vehicles, so each is hit
// (or broken down) by the other as it finishes. Finishing is final: nobody gets control back at
// the get-up or the respawn, and nothing moves on the podium but the steps.
class PhotoFinish : public Finish, public ::testing::WithParamInterface<int> {};

TEST_P(PhotoFinish, NothingMovesAfterFinishing) {
  RacersInLevel(2);
  t.Parts(user)->maxCollisionCount = GetParam();
  t.Parts(rival1)->maxCollisionCount = GetParam();
  t.Stick({0, 1});  // the user holds the stick forward all along
  // Touching just before the line, then over it in the next step.
  user->transform().SetPosition({0, 0, 297.5f});
  rival1->transform().SetPosition({0.4f, 0, 297.7f});
  ASSERT_TRUE((Crash{t, user}.Step()));
  EXPECT_EQ(t.Trace("hit").size(), 2u);
  user->transform().SetPosition({-0.5f, 0, 300});
  rival1->transform().SetPosition({0.5f, 0, 300});
  ASSERT_TRUE((Crash{t, user}.Step()));
  EXPECT_EQ(t.Trace("finish").size(), 2u);
  ASSERT_GT(TimeWhen([&] { return finish->PlacedPlayerCount() == 2; }, 2.5f), 0);
  const glm::vec3 userAt = user->transform().LocalPosition(), rivalAt = rival1->transform().LocalPosition();
  t.Seconds(1.5f);  // past the get-up (2 s after the hit) and the respawn (1 s)
  EXPECT_FALSE(user->PlayerMovement()->CanMove);
  EXPECT_FALSE(rival1->PlayerMovement()->CanMove);
  EXPECT_FALSE(rival1->NavigationAgent()->Enabled());
  EXPECT_STREQ(rival1->EnemyStateMachine()->stateName, "IdleState");
  EXPECT_NEAR(glm::length(user->transform().LocalPosition() - userAt), 0, 1e-3f);
  EXPECT_NEAR(glm::length(rival1->transform().LocalPosition() - rivalAt), 0, 1e-3f);
  EXPECT_TRUE(user->dieMesh->ActiveSelf());
  EXPECT_TRUE(rival1->dieMesh->ActiveSelf());
  EXPECT_TRUE(t.Trace("respawn").size() <= 2u);
  EXPECT_NE(State(), GameStates::GAME);
}

INSTANTIATE_TEST_SUITE_P(Finish, PhotoFinish, ::testing::Values(3, 1),
                         [](const auto& info) { return info.param == 1 ? "BreakDown" : "KnockBack"; });

// Once the level is over nobody takes hits.
TEST_F(Finish, AfterTheLevelNoHitCounts) {
  t.g.GM().SetState(GameStates::GAMEOVER);
  t.Frames(1);
  Crash crash{t, rival1};
  rival1->VehicleMeshController()->OpenVehicle(Players::VehicleFolder::VehicleType::None);
  ASSERT_TRUE(crash.Into(user));
  EXPECT_TRUE(t.Trace("hit").empty());
  EXPECT_TRUE(t.Driving(user));
}

}  // namespace
