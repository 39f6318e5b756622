// The follow camera of the Arena level at (0, 10, -12), smoothness 3, given the offset
// (0, -10, 12): it wants to stand at the target's position + (0, 10, -12).
#include <gtest/gtest.h>

#include "game/racers/camera_follow.h"
#include "game/racers/cams_manager.h"
#include "game/racers/lerp_camera_position_and_rotation.h"
#include "game/rivals/player_spawner.h"
#include "racing_harness.h"

namespace {

class Follow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
    cam = r.Level().followCamera.Get();
    ASSERT_NE(cam, nullptr);
    // With the offset set below, the camera's goal is (6, 0, 9) - (0, -10, 12) = (6, 10, -3), the
    // point the tests measure against.
    user = r.PlaceUser({6, 0, 9});
    r.Frames(1);
    cam->SetOffset({0, -10, 12});  // the user's start vehicle set its own
  }
  glm::vec3 At() const { return cam->transform().Position(); }
  Racing r;
  CameraScripts::CameraFollow* cam = nullptr;
  Players::UserPlayer* user = nullptr;
};

TEST_F(Follow, ClosesInOnTheTargetMinusTheOffsetOnlyDuringPlay) {
  cam->SetTarget(&user->transform());
  r.Frames(10);
  EXPECT_EQ(At(), glm::vec3(0, 10, -12)) << "MENU: it does not move";
  r.Play();
  // The start point is read after Play(), so whatever the camera moved until then does not count
  // towards the single frame measured next.
  const glm::vec3 p = At();
  r.g.world.Frame(1.0f / 60.0f);
  // One frame of 1/60 s at smoothness 3: a twentieth of the way to (6, 10, -3).
  EXPECT_NEAR(glm::length(At() - (p + (glm::vec3(6, 10, -3) - p) * 0.05f)), 0, 1e-4f);
  // A frame long enough that frame time x smoothness >= 1 lands on the spot.
  cam->smoothness = 16;
  // 16 / 15 is about 1.07, so the blend has to be capped at 1; uncapped, the camera would
  // overshoot the goal by 7% of the way.
  r.g.world.Frame(1.0f / 15.0f);
  EXPECT_NEAR(glm::length(At() - glm::vec3(6, 10, -3)), 0, 1e-4f);
}

// The large smoothness makes each frame land on the goal, so a single frame shows whether the
// camera follows at all.
TEST_F(Follow, FollowsOnlyTheAxesItMayAndStopsAtGameOver) {
  cam->SetTarget(&user->transform());
  cam->canFollowY = false;
  cam->smoothness = 16;
  r.Play();
  // Raising the target to 4 would lift the goal to y = 14; with the y axis locked the camera stays
  // at 10.
  user->transform().SetPosition({6, 4, 9});
  r.g.world.Frame(1.0f / 15.0f);
  EXPECT_NEAR(glm::length(At() - glm::vec3(6, 10, -3)), 0, 1e-4f) << "keeps its height";
  r.g.GM().SetState(GameStates::GAMEOVER);
  user->transform().SetPosition({-6, 0, 0});
  r.g.world.Frame(1.0f / 15.0f);
  EXPECT_NEAR(glm::length(At() - glm::vec3(6, 10, -3)), 0, 1e-4f) << "GAMEOVER: it stays";
  // The state is still GAMEOVER here, so SetFollow(true) alone is enough to start the camera
  // again. The new goal is (-6, 0, 0) plus (0, 10, -12).
  cam->SetFollow(true);
  r.g.world.Frame(1.0f / 15.0f);
  EXPECT_NEAR(glm::length(At() - glm::vec3(-6, 10, -12)), 0, 1e-4f) << "following again";
}

// The test never calls SetTarget() itself: the target must have been set by the level's own
// start-up within the load and one frame.
TEST(FollowSpawn, AimsAtTheUsersRacerOnceItIsSpawned) {
  Racing r;
  ASSERT_TRUE(r.Load("Spawns")) << r.g.bootErrors;
  r.Frames(1);
  auto* user = dynamic_cast<Players::UserPlayer*>(r.g.GM().userPlayer.Get());
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(r.Level().followCamera->Target(), &user->entity());
}

TEST(CameraRig, SetCamShowsTheSetUpsOfOneKind) {
  engine::World w;
  engine::Entity* rig = w.CreateEntity("Rig");
  // The rig stays inactive while it is built, so all the set-ups and their kinds are in place
  // before the manager first becomes active.
  rig->SetActive(false);
  using CameraScripts::CamTypeEnum;
  // Two set-ups share a kind, so that a SetCam() which stops at the first match would fail.
  const CamTypeEnum kinds[] = {CamTypeEnum::FollowCam, CamTypeEnum::LevelEndCam, CamTypeEnum::LevelEndCam};
  std::vector<engine::Entity*> setups;
  for (CamTypeEnum k : kinds) {
    engine::Entity* e = w.CreateEntity("Cam", rig);
    e->AddComponent<CameraScripts::CamType>()->camTypeEnum = k;
    setups.push_back(e);
  }
  auto* manager = rig->AddComponent<CameraScripts::CamsManager>();
  rig->SetActive(true);
  manager->SetCam(CamTypeEnum::LevelEndCam);
  EXPECT_EQ((std::vector<bool>{setups[0]->ActiveSelf(), setups[1]->ActiveSelf(), setups[2]->ActiveSelf()}),
            (std::vector<bool>{false, true, true}));
  manager->SetCam(CamTypeEnum::FollowCam);
  EXPECT_EQ((std::vector<bool>{setups[0]->ActiveSelf(), setups[1]->ActiveSelf(), setups[2]->ActiveSelf()}),
            (std::vector<bool>{true, false, false}));
}

// A glide whose state is MENU starts when the level context resets the game to MENU.
TEST(CameraRig, AStatedGlideStartsWithItsStateAndHoldsThePose) {
  engine::World w;
  engine::Entity* e = w.CreateEntity("Glide");
  auto* glide = e->AddComponent<CameraScripts::StatedLerpCameraPositionAndRotation>();
  glide->stateToRun = GameStates::GAME;
  glide->cameraPosition = {0, 20, 0};
  glide->cameraRotation = {90, 0, 0};
  glide->smoothness = 100;  // one fixed step of 0.02 s lands on the pose
  // Five frames without any state event: the glide must not start by itself, although its
  // smoothness would carry it to the pose at once.
  for (int i = 0; i < 5; ++i) w.Frame(0.02f);
  EXPECT_EQ(e->transform().Position(), glm::vec3(0.0f));
  // The events are raised by hand, as this world has no game manager. MENU is not the glide's
  // state and must leave it where it is.
  Managers::GameStateEvent::OnGameStateChange.Raise(GameStates::MENU);
  w.Frame(0.02f);
  EXPECT_EQ(e->transform().Position(), glm::vec3(0.0f));
  Managers::GameStateEvent::OnGameStateChange.Raise(GameStates::GAME);
  for (int i = 0; i < 2; ++i) w.Frame(0.02f);
  EXPECT_NEAR(glm::length(e->transform().Position() - glm::vec3(0, 20, 0)), 0, 1e-4f);
  // A pitch of 90 degrees turns the view straight down. Comparing the forward vector avoids
  // comparing Euler angles, where different triples can mean the same rotation.
  EXPECT_NEAR(glm::length(e->transform().Forward() - glm::vec3(0, -1, 0)), 0, 1e-4f);
}

}  // namespace
