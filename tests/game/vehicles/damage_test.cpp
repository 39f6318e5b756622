// Vehicle damage on the fixture user's skateboard: one part, 8 visual pieces, 3 hits.
#include <gtest/gtest.h>

#include "../racers/racing_harness.h"

namespace {

using Players::VehicleFolder::VehicleType;

class Damage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
    user = r.PlaceUser({0, 0, 0});
    crash.hitter = r.PlaceRival({50, 0, 50}, "Enemy1");
    r.Frames(2);
    crash.hitter->VehicleMeshController()->OpenVehicle(VehicleType::None);
    part = r.Vehicle(user)->entity().FindComponentInDescendants<Players::VehicleFolder::VehiclePart>();
    r.ClearTrace();
  }
  Racing r;
  Crash crash{r, nullptr};
  Players::UserPlayer* user = nullptr;
  Players::VehicleFolder::VehiclePart* part = nullptr;
};

// Asked for more pieces than it has left, a part throws them all the same: the extra pieces
// leave from the part itself in the colour of its first visual piece.
TEST_F(Damage, APartWithNoVisualPieceLeftStillThrows) {
  part->dropCount = 5;
  ASSERT_TRUE(crash.Into(user));
  ASSERT_TRUE(crash.Away());
  ASSERT_TRUE(crash.Into(user));
  EXPECT_EQ(r.Trace("throw"), (std::vector<std::string>{"throw User 5", "throw User 5"}));
  EXPECT_EQ(part->UsedVehiclePieces().size(), 8u);
  for (auto* v : part->VehiclePieces()) EXPECT_FALSE(v->entity().ActiveSelf());
  const auto pieces = r.LivePieces();
  ASSERT_EQ(pieces.size(), 10u);
  const auto& red = part->VehiclePieces().front()->entity().FindComponent<engine::Renderer>()->Material();
  for (auto* p : pieces) EXPECT_EQ(p->currentRenderer->Material(), red);
}

TEST_F(Damage, NoPiecesToDropStillCountsAndKnocksBack) {
  part->dropCount = 0;
  ASSERT_TRUE(crash.Into(user));
  EXPECT_EQ(r.Trace("hit"), std::vector<std::string>{"hit User Enemy1 1/3"});
  EXPECT_TRUE(r.Trace("throw").empty());
  EXPECT_TRUE(r.LivePieces().empty());
  EXPECT_FALSE(r.Driving(user));
}

TEST_F(Damage, TheBarGoesFromFullGreenToEmptyRed) {
  auto* bar = user->VehicleHealthBarController();
  r.Seconds(1);
  EXPECT_TRUE(bar->healthBarPanel->ActiveSelf());
  EXPECT_EQ(bar->fillImage->FillAmount(), 1.0f);
  EXPECT_EQ(bar->fillImage->color, (engine::Color{0, 1, 0, 1}));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(crash.Into(user));
    ASSERT_TRUE(crash.Away());
  }
  r.Seconds(0.6f);  // broken; the respawn comes at 1 s
  EXPECT_EQ(bar->fillImage->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_NEAR(bar->fillImage->FillAmount(), 0.0f, 0.01f);
}

TEST_F(Damage, AKnockedBackRacerIsStillHit) {
  ASSERT_TRUE(crash.Into(user));
  r.Seconds(0.3f);
  ASSERT_FALSE(r.Driving(user));
  ASSERT_TRUE(crash.Into(user));
  EXPECT_EQ(r.Trace("hit").size(), 2u);
}

}  // namespace
