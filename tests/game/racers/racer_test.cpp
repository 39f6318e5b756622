/*
 * Places the user's racer in a loaded level by hand, lets two frames start it, then checks that
 * the level knows it and that it opened its skateboard exactly once.
 */
#include <gtest/gtest.h>

#include "racing_harness.h"

namespace {

TEST(Racer, FindsItsControllersAndStartsOnItsVehicle) {
  Racing r;
  ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
  Players::UserPlayer* user = r.PlaceUser({0, 0, 0});
  ASSERT_NE(user, nullptr);
  r.Frames(2);
  EXPECT_EQ(r.Level().userPlayer.Get(), user);
  ASSERT_NE(r.Vehicle(user), nullptr);
  EXPECT_EQ(r.Vehicle(user)->VehicleType(), Players::VehicleFolder::VehicleType::Skateboard);
  EXPECT_EQ(user->PlayerMovement()->VehicleBaseSpeed, 4);
  EXPECT_EQ(r.Trace("vehicle"), (std::vector<std::string>{"vehicle User Skateboard"}));
}

}  // namespace
