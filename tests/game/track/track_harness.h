#pragma once
// The "Track" fixture level (tests/game/racers/fixtures/scenes/Track.json), a straight road along
// +z: an oil patch at (0, 0, 20) (4 x 4, speedReduceValue 0.5), a wall at (12, 0, 20) (0.25)
// holding a loose brick, coins at z = 80 (5 and 7), speed pads at z = 90 (+0.5, -0.5, 0), gate
// rows at z = 120 (Bicycle, Skateboard, empty), 160 (Bicycle, Skateboard) and 250 (the finish
// row), the finish line at z = 300 with three podium steps 6 units past it, a progress bar of
// maxValue 200 and three flag pictures. The spawner counts 3 racers (2 rivals) but spawns
// nobody: tests place their racers, and move them into and out of things by teleporting them.
#include <gtest/gtest.h>

#include <string>

#include "../racers/racing_harness.h"
#include "game/racers/player_movement.h"

class Track : public Racing {
 public:
  using Racing::Racing;
  bool Load() { return Racing::Load("Track"); }

  engine::Entity* Find(const std::string& path) { return g.world.FindEntity(path); }
  template <class T>
  T* Get(const std::string& path) {
    engine::Entity* e = Find(path);
    return e ? e->FindComponent<T>() : nullptr;
  }

  // Puts the racer at `p` and runs frames until a physics step has seen it there.
  bool MoveTo(Players::PlayerBase* racer, glm::vec3 p) {
    racer->transform().SetPosition(p);
    return Crash{*this, racer}.Step();
  }
  static float Multiplier(Players::PlayerBase* racer) { return racer->PlayerMovement()->SpeedMultiplier; }
};

// A test on the Track fixture with the user waiting at x = -20 and one rival ("Enemy1") at
// x = 20, both at the start, out of everything's way; the trace starts empty.
class TrackWithTwoRacers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Load()) << t.g.bootErrors;
    user = t.PlaceUser({-20, 0, 0});
    rival = t.PlaceRival({20, 0, 0}, "Enemy1");
    t.Frames(2);
    t.ClearTrace();
  }
  Track t;
  Players::UserPlayer* user = nullptr;
  Players::EnemyFolder::EnemyAI* rival = nullptr;
};
