// Vehicle switching on the fixture user (skateboard: base speed 4; bicycle: base speed 6).
#include <gtest/gtest.h>

#include "../racers/racing_harness.h"
#include "game/racers/player_effect_controller.h"
#include "game/vehicles/vehicle_effect_controller.h"

namespace {

using Players::VehicleFolder::VehicleType;

class Switching : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
    user = r.PlaceUser({0, 0, 0});
    r.Frames(2);
    vehicles = user->VehicleMeshController();
  }
  // Visual pieces in place on the shown vehicle.
  int PiecesInPlace() {
    int n = 0;
    // Looks at the first part found under the vehicle, which is enough for the skateboard, whose 8
    // pieces all belong to one part. A piece thrown off is deactivated, so the active ones are
    // those still in place.
    for (auto* p : r.Vehicle(user)->entity().FindComponentInDescendants<Players::VehicleFolder::VehiclePart>()->VehiclePieces()) {
      n += p->entity().ActiveSelf() ? 1 : 0;
    }
    return n;
  }
  Racing r;
  Players::UserPlayer* user = nullptr;
  Players::VehicleFolder::VehicleMeshController* vehicles = nullptr;
};

TEST_F(Switching, OpeningNoneHidesTheVehicleAndChangesNothingElse) {
  auto* change = user->PlayerEffectController()->vehicleChangeParticle.Get();
  // Clears what the opening of the first vehicle may have left playing, so that IsPlaying below
  // speaks for this call.
  change->Clear();
  // The argument is added to the multiplier, not stored as it is: 1 + 0.5 gives the 1.5 expected
  // below. With the progress of 1 from the next line, it gives the test state that a real switch
  // would have reset.
  user->PlayerMovement()->SetSpeedMultiplier(0.5f);
  user->VehicleProgressController()->UpdateProgress();
  auto* shown = r.Vehicle(user);
  vehicles->OpenVehicle(VehicleType::None);
  EXPECT_TRUE(change->IsPlaying());
  EXPECT_FALSE(shown->entity().ActiveSelf());
  // The hidden skateboard remains the current vehicle, so callers must not take CurrentVehicle to
  // mean that something is visible.
  EXPECT_EQ(vehicles->CurrentVehicle(), shown);
  EXPECT_EQ(user->PlayerMovement()->SpeedMultiplier, 1.5f);
  EXPECT_EQ(user->PlayerMovement()->VehicleBaseSpeed, 4);
  EXPECT_EQ(user->VehicleProgressController()->CurrentProgress(), 1);
  // The single line comes from the set-up; opening None adds nothing to the trace.
  EXPECT_EQ(r.Trace("vehicle"), std::vector<std::string>{"vehicle User Skateboard"});
}

TEST_F(Switching, EverySwitchShowsAFreshBodyAtFullHealthWithTheCataloguesSpeed) {
  Crash crash{r, r.PlaceRival({50, 0, 50}, "Enemy1")};
  r.Frames(1);
  crash.hitter->VehicleMeshController()->OpenVehicle(VehicleType::None);
  ASSERT_TRUE(crash.Into(user));
  ASSERT_TRUE(crash.Away());
  // One hit has thrown 2 of the 8 pieces, so the return to 8 below proves the body was restored.
  ASSERT_EQ(PiecesInPlace(), 6);
  // Raises the multiplier by 1, so that reading exactly 1 after the reopening shows a reset.
  user->PlayerMovement()->SetSpeedMultiplier(1);
  // The type already shown: a fresh body, the multiplier back to 1.
  vehicles->OpenVehicle(VehicleType::Skateboard);
  EXPECT_EQ(PiecesInPlace(), 8);
  EXPECT_EQ(r.Parts(user)->CurrentCollisionCount(), 0);
  EXPECT_FALSE(r.Parts(user)->IsBusy);
  EXPECT_EQ(user->VehicleHealthBarController()->TargetValue(), 1.0f);
  EXPECT_EQ(user->PlayerMovement()->SpeedMultiplier, 1);
  vehicles->OpenVehicle(VehicleType::Bicycle);
  EXPECT_EQ(r.Vehicle(user)->VehicleType(), VehicleType::Bicycle);
  EXPECT_EQ(user->PlayerMovement()->VehicleBaseSpeed, 6);
  EXPECT_TRUE(r.Vehicle(user)->entity().ActiveInHierarchy());
  // Switching back and forth in play copies each type once; every other body is hidden.
  for (VehicleType t : {VehicleType::Skateboard, VehicleType::Bicycle, VehicleType::Skateboard}) vehicles->OpenVehicle(t);
  // Five openings since the set-up have left two bodies, one for each type, because hidden ones
  // are kept and reused. Reuse must still restore the pieces, hence the count of 8 at the end.
  EXPECT_EQ(vehicles->BodyCount(), 2u);
  int shown = 0;
  for (auto* v : r.Vehicle(user)->entity().Parent()->Children()) shown += v->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(PiecesInPlace(), 8);
  std::vector<std::string> opened = r.Trace("vehicle");
  // The rival's own first vehicle also wrote to this trace; its line is dropped so that the list
  // below holds the user's openings in order: the set-up, the reopening, the bicycle and the three
  // of the loop.
  std::erase(opened, "vehicle Enemy1 Skateboard");
  EXPECT_EQ(opened, (std::vector<std::string>{"vehicle User Skateboard", "vehicle User Skateboard", "vehicle User Bicycle",
                                              "vehicle User Skateboard", "vehicle User Bicycle", "vehicle User Skateboard"}));
}

TEST_F(Switching, ATypeTheRacerCannotRideShowsNothingAndSaysWhy) {
  std::vector<std::string> errors;
  // The sink holds a reference to the local vector, so it must not outlive this test.
  auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  engine::Log::SetEnabled(true);
  vehicles->OpenVehicle(VehicleType::Yacht);
  // Put back before the assertions: a failing ASSERT returns at once and would otherwise leave the
  // sink pointing at a destroyed vector.
  engine::Log::SetSink(previous);
  EXPECT_FALSE(r.Vehicle(user)->entity().ActiveSelf());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "User: the vehicle catalogue has no entry for Yacht; no vehicle is shown");
}

TEST_F(Switching, TrailsFadeOutOverASecondAndSwitchOff) {
  auto* vehicle = r.Vehicle(user);
  engine::TrailRenderer* trail = vehicle->trailRenderers[0].Get();
  // Switched on first so that there is a lit trail to fade.
  vehicle->ActivateTrails();
  vehicle->DeactivateTrails();
  r.Seconds(0.5f);
  EXPECT_NEAR(trail->startWidth, 0.25f, 0.02f);
  EXPECT_TRUE(trail->Enabled());
  // Brings the total to 1.05 s, just past the end of the fade, where the width is exactly 0 and
  // the renderer goes off. Halfway through it was still enabled, so switching off belongs to the
  // end of the fade.
  r.Seconds(0.55f);
  EXPECT_EQ(trail->startWidth, 0.0f);
  EXPECT_FALSE(trail->Enabled());
}

TEST_F(Switching, EachCollectedPieceLightsTheUsersVehicleUpForAWhile) {
  auto* effect = r.Vehicle(user)->VehicleEffectController();
  EXPECT_FALSE(effect->IsHighlighted());
  user->PlayerEffectController()->OnCollect();
  EXPECT_TRUE(effect->IsHighlighted());
  // The two waits bracket the end of the highlight: still lit 0.7 s after the piece, dark by 0.9
  // s. A change to its duration within that span passes unnoticed.
  r.Seconds(0.7f);
  EXPECT_TRUE(effect->IsHighlighted());
  r.Seconds(0.2f);
  EXPECT_FALSE(effect->IsHighlighted());
}

}  // namespace
