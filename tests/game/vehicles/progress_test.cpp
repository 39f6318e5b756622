// Progress and growth along the fixture chain: skateboard (10 pieces, scale 1 -> 2, camera
// offset (0,-5,8) -> (0,-10,13)) evolves into the bicycle (3 pieces, scale 1.5 -> 3, offset
// (0,-6,9) -> (0,-9,12)), the last vehicle.
#include <gtest/gtest.h>

#include "../racers/racing_harness.h"
#include "game/racers/camera_follow.h"
#include "game/vehicles/vehicle_progress_ui_controller.h"
#include "game/vehicles/vehicle_scale_controller.h"

namespace {

using Players::VehicleFolder::VehicleType;

class Progress : public ::testing::Test {
 protected:
  // The trace is not cleared here, so it still holds the line for the skateboard opened at the
  // start; tests that compare the whole vehicle trace have to count it.
  void SetUp() override {
    ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
    user = r.PlaceUser({0, 0, 0});
    r.Frames(2);
    progress = user->VehicleProgressController();
    scale = user->entity().FindComponent<Players::VehicleFolder::VehicleScaleController>();
    bar = user->entity().FindComponent<Players::VehicleFolder::VehicleProgressUIController>();
  }
  glm::vec3 Offset() { return r.Level().followCamera->offset; }
  Racing r;
  Players::UserPlayer* user = nullptr;
  Players::VehicleFolder::VehicleProgressController* progress = nullptr;
  Players::VehicleFolder::VehicleScaleController* scale = nullptr;
  Players::VehicleFolder::VehicleProgressUIController* bar = nullptr;
};

// Pieces one to nine move scale, bar and camera by the same fraction f of their range. At piece 3,
// f is 0.3: scale 1.3, bar 0.3, offset (0, -6.5, 9.5).
TEST_F(Progress, TenPiecesGrowTheSkateboardAndTheTenthEvolvesIt) {
  EXPECT_EQ(scale->TargetScale(), glm::vec3(1.0f));
  EXPECT_EQ(Offset(), glm::vec3(0, -5, 8));
  for (int piece = 1; piece <= 9; ++piece) {
    progress->UpdateProgress();
    const float f = piece / 10.0f;
    EXPECT_NEAR(scale->TargetScale().x, 1 + f, 1e-5f) << piece;
    EXPECT_NEAR(bar->TargetProgress(), f, 1e-5f) << piece;
    EXPECT_NEAR(glm::length(Offset() - glm::vec3(0, -5 - 5 * f, 8 + 5 * f)), 0, 1e-4f) << piece;
  }
  // The tenth piece reaches 10 of 10, and the evolution replaces the skateboard's end values at
  // once: the targets read the bicycle's starting scale and offset, and the bar counts from 0
  // toward 3. The full scale of 2 is therefore not what is left afterwards.
  progress->UpdateProgress();
  EXPECT_EQ(r.Vehicle(user)->VehicleType(), VehicleType::Bicycle);
  EXPECT_EQ(scale->TargetScale(), glm::vec3(1.5f));
  EXPECT_EQ(bar->TargetProgress(), 0.0f);
  EXPECT_EQ(Offset(), glm::vec3(0, -6, 9));
  EXPECT_EQ(progress->MaxAmount(), 3);
  // The bar empties at once; the racer shrinks toward its bicycle size.
  r.Frames(1);
  EXPECT_EQ(bar->fillImage->FillAmount(), 0.0f);
  // TargetScale changed at the switch, but the transform follows over several frames, so the real
  // size is read only after time to settle.
  r.Seconds(3);
  EXPECT_NEAR(user->transform().LocalScale().x, 1.5f, 1e-3f);
  EXPECT_EQ(r.Trace("vehicle"), (std::vector<std::string>{"vehicle User Skateboard", "vehicle User Bicycle"}));
}

TEST_F(Progress, TheBarGlidesAtItsRateAndSnapsWithinAHundredth) {
  bar->fillImage->SetFillAmount(0.3f);
  bar->UpdateProgressText(0.4f);
  // One frame of known length keeps the sum exact: 5 x 0.05 = 0.25 of the gap of 0.1 gives 0.3 +
  // 0.025 = 0.325.
  r.g.world.Frame(0.05f);  // fillSmoothness 5: a quarter of the way
  EXPECT_NEAR(bar->fillImage->FillAmount(), 0.325f, 1e-4f);
  EXPECT_TRUE(bar->IsFilling());
  r.Seconds(0.5f);
  // Moving a share of the remaining gap would only approach 0.4; the exact comparison holds
  // because the bar snaps once it is close.
  EXPECT_EQ(bar->fillImage->FillAmount(), 0.4f);
  EXPECT_FALSE(bar->IsFilling());
}

TEST_F(Progress, TheLastVehicleFillsToItsLastStepAndStops) {
  user->VehicleMeshController()->OpenVehicle(VehicleType::Bicycle);
  auto* next = bar->nextVehicleImageParent.Get();
  for (int piece = 1; piece <= 2; ++piece) progress->UpdateProgress();
  // The product runs left to right in floats: 1.5 x 2 / 3 = 1, so the target is 2.5. Grouping 2 /
  // 3 by itself would be integer division and give 0.
  EXPECT_NEAR(scale->TargetScale().x, 1.5f + 1.5f * 2 / 3, 1e-5f);
  EXPECT_TRUE(next->ActiveSelf());
  progress->UpdateProgress();  // the chain ends: no evolution, the next-vehicle icon goes
  EXPECT_EQ(r.Vehicle(user)->VehicleType(), VehicleType::Bicycle);
  EXPECT_FALSE(next->ActiveSelf());
  // The count keeps rising to 6 past the maximum of 3, while scale and bar hold the values of
  // piece 2 (2.5 and 2/3). CurrentProgress may thus exceed MaxAmount on the last vehicle.
  for (int piece = 4; piece <= 6; ++piece) progress->UpdateProgress();
  EXPECT_NEAR(scale->TargetScale().x, 2.5f, 1e-5f);
  EXPECT_NEAR(bar->TargetProgress(), 2.0f / 3.0f, 1e-5f);
  EXPECT_EQ(progress->CurrentProgress(), 6);
  // A switch back restarts the bar but the icon stays hidden.
  user->VehicleMeshController()->OpenVehicle(VehicleType::Skateboard);
  EXPECT_EQ(bar->TargetProgress(), 0.0f);
  EXPECT_FALSE(next->ActiveSelf());
}

TEST_F(Progress, ARivalWithoutABarGrowsAndEvolvesButLeavesTheCameraAlone) {
  auto* rival = r.PlaceRival({10, 0, 0}, "Enemy1");
  r.Frames(1);
  // Taken after the rival is placed and has run a frame, so the comparison at the end covers its
  // ten pieces and its evolution, both of which would move the camera for the user.
  const glm::vec3 offset = Offset();
  for (int piece = 1; piece <= 10; ++piece) rival->VehicleProgressController()->UpdateProgress();
  EXPECT_EQ(r.Vehicle(rival)->VehicleType(), VehicleType::Bicycle);
  EXPECT_EQ(rival->entity().FindComponent<Players::VehicleFolder::VehicleScaleController>()->TargetScale(), glm::vec3(1.5f));
  EXPECT_EQ(Offset(), offset);
}

}  // namespace
