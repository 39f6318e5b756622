// The rules the vehicle catalogue must meet for switching and evolution to behave: one entry
// per type, and piece counts that progress (counting in steps of 1) can reach.
#include <cmath>
#include <set>

#include "game/vehicles/vehicle_attribute.h"
#include "game/vehicles/vehicle_progress_attribute.h"

namespace Players::VehicleFolder {

// Reports each problem it finds instead of stopping at the first, with a path to the entry: for
// field "catalogue", a bad speed in the third entry is reported at
// "catalogue.vehicleAttributeList[2].baseSpeed". An empty list raises no issue.
void VehicleAttributeParent::Validate(const std::string& field, std::vector<engine::FieldIssue>& issues) const {
  std::set<VehicleType> seen;
  for (size_t i = 0; i < vehicleAttributeList.size(); ++i) {
    const VehicleAttribute& a = vehicleAttributeList[i];
    const std::string at = field + ".vehicleAttributeList[" + std::to_string(i) + "]";
    // insert gives false in second when the type is already in the set. The lookup by type returns
    // the first match, so a later entry would be dead data.
    if (!seen.insert(a.vehicleType).second) {
      issues.push_back({at + ".vehicleType", "a second entry of " + std::string(engine::EnumToString(a.vehicleType)) +
                                                 " is never reached"});
    }
    // Written as a negated >= so that NaN, which fails every comparison, is reported too.
    if (!(a.baseSpeed >= 0)) issues.push_back({at + ".baseSpeed", "must not be negative"});
  }
}

void VehicleProgressAttribute::Validate(const std::string& field, std::vector<engine::FieldIssue>& issues) const {
  std::set<VehicleType> seen;
  for (size_t i = 0; i < vehicleProgressStructs.size(); ++i) {
    const VehicleProgressStruct& r = vehicleProgressStructs[i];
    const std::string at = field + ".vehicleProgressStructs[" + std::to_string(i) + "]";
    if (!seen.insert(r.vehicleType).second) {
      issues.push_back({at + ".vehicleType", "a second record of " + std::string(engine::EnumToString(r.vehicleType)) +
                                                 " is never reached"});
    }
    // The first test rejects values below 1 and NaN, the second rejects fractions: 3 passes, 0
    // fails the first, and 2.5 fails the second because its floor is 2.
    if (!(r.nextVehicleCount >= 1) || std::floor(r.nextVehicleCount) != r.nextVehicleCount) {
      issues.push_back({at + ".nextVehicleCount", "must be a whole number of at least 1"});
    }
  }
}

}  // namespace Players::VehicleFolder
