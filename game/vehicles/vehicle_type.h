#pragma once
// The vehicles a racer can ride. None stands for no vehicle: opening it shows nothing, and as a
// successor in the evolution chain it marks the end.
#include <cstdint>
#include <utility>

#include "core/enum_names.h"

namespace Players::VehicleFolder {

enum class VehicleType : int32_t {
  None = 0,
  Skateboard = 1,
  Bicycle = 2,
  Bike = 3,
  Truck = 4,
  Car = 5,
  Plane = 6,
  Yacht = 7,
};

}  // namespace Players::VehicleFolder

template <>
struct engine::EnumNames<Players::VehicleFolder::VehicleType> {
  using V = Players::VehicleFolder::VehicleType;
  static constexpr std::pair<V, const char*> values[] = {
      {V::None, "None"},   {V::Skateboard, "Skateboard"}, {V::Bicycle, "Bicycle"}, {V::Bike, "Bike"},
      {V::Truck, "Truck"}, {V::Car, "Car"},               {V::Plane, "Plane"},     {V::Yacht, "Yacht"},
  };
};
