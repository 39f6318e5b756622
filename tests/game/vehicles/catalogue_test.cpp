// Lookups in the vehicle catalogue and the rules its data must meet.
#include <gtest/gtest.h>

#include "game/vehicles/vehicle_attribute.h"
#include "game/vehicles/vehicle_progress_attribute.h"

namespace {

using Players::VehicleFolder::VehicleType;
using namespace Players::VehicleFolder;

namespace {
// A progress record with the fields these tests care about; the rest keep their defaults.
VehicleProgressStruct Record(VehicleType type, VehicleType next, float count, glm::vec3 minScale = {},
                             glm::vec3 maxScale = {}) {
  VehicleProgressStruct r;
  r.vehicleType = type;
  r.nextVehicleType = next;
  r.nextVehicleCount = count;
  r.minScale = minScale;
  r.maxScale = maxScale;
  return r;
}
}  // namespace

// Both lists hold a second Bike (99, and Yacht with 7) placed after the first; either value
// turning up below would mean a lookup ran past its first match. Car has an attribute but no
// progress record, so the two lookups are seen to miss independently of each other.
TEST(Catalogue, TheFirstEntryOfATypeWinsAndAMissingTypeIsEmpty) {
  VehicleAttributeParent attributes;
  attributes.vehicleAttributeList = {{VehicleType::Bike, 10}, {VehicleType::Car, 30}, {VehicleType::Bike, 99}};
  VehicleProgressAttribute progress;
  progress.vehicleProgressStructs = {Record(VehicleType::Bike, VehicleType::Car, 5, {1, 1, 1}, {2, 2, 2}),
                                     Record(VehicleType::Bike, VehicleType::Yacht, 7)};
  struct Case {
    VehicleType type;
    // The marker works because no speed in the list is negative; it lets one comparison cover both
    // a null pointer and a found entry.
    float baseSpeed;  // -1: no entry
    VehicleType next;
    float count;
  } cases[] = {
      {VehicleType::Bike, 10, VehicleType::Car, 5},
      {VehicleType::Car, 30, VehicleType::None, 0},
      {VehicleType::None, -1, VehicleType::None, 0},
      {VehicleType::Yacht, -1, VehicleType::None, 0},
  };
  for (const Case& c : cases) {
    const VehicleAttribute* a = attributes.GetVehicleAttributeByType(c.type);
    EXPECT_EQ(a ? a->baseSpeed : -1, c.baseSpeed) << static_cast<int>(c.type);
    // This lookup hands back a record by value, so a miss is a default record and not a null. Car
    // shows it: base speed 30 is found, yet its next type is None and its count 0.
    const VehicleProgressStruct r = progress.GetVehicleStructByType(c.type);
    EXPECT_EQ(r.nextVehicleType, c.next);
    EXPECT_EQ(progress.GetNextCarCountByType(c.type), c.count);
  }
  // A missing record is all zero.
  const VehicleProgressStruct none = progress.GetVehicleStructByType(VehicleType::Plane);
  EXPECT_EQ(none.vehicleType, VehicleType::None);
  EXPECT_EQ(none.maxScale, glm::vec3(0.0f));
  EXPECT_FALSE(none.vehicleIcon);
}

// Issues are expected in list order, each naming the list index of the offending entry. The first
// Bike (index 0) is accepted and the repeat at index 1 is the one reported; Car is reported for
// its speed of -1.
TEST(Catalogue, DataThatCannotBehaveIsReported) {
  VehicleAttributeParent attributes;
  attributes.vehicleAttributeList = {{VehicleType::Bike, 10}, {VehicleType::Bike, 12}, {VehicleType::Car, -1}};
  std::vector<engine::FieldIssue> issues;
  attributes.Validate("catalogue", issues);
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].field, "catalogue.vehicleAttributeList[1].vehicleType");
  EXPECT_EQ(issues[0].message, "a second entry of Bike is never reached");
  EXPECT_EQ(issues[1].field, "catalogue.vehicleAttributeList[2].baseSpeed");

  VehicleProgressAttribute progress;
  progress.vehicleProgressStructs = {Record(VehicleType::Bike, VehicleType::Car, 10),
                                     Record(VehicleType::Car, VehicleType::None, 2.5f),
                                     Record(VehicleType::Truck, VehicleType::None, 0)};
  // The vector is reused, so it is emptied to make the size and indices below count the progress
  // issues alone.
  issues.clear();
  progress.Validate("chain", issues);
  // Record 0 passes with 10. Record 1 fails because 2.5 is not whole, record 2 because 0 is below
  // 1. Both failing records have None as their next type, so ending the chain does not excuse a
  // record from needing a proper count.
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].field, "chain.vehicleProgressStructs[1].nextVehicleCount");
  EXPECT_EQ(issues[0].message, "must be a whole number of at least 1");
  EXPECT_EQ(issues[1].field, "chain.vehicleProgressStructs[2].nextVehicleCount");
}

}  // namespace
