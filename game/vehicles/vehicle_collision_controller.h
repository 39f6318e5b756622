#pragma once
// A marker some vehicle bodies carry; it does nothing.
#include "core/component.h"

namespace Players::VehicleFolder {

class VehicleCollisionController : public engine::Component {};

}  // namespace Players::VehicleFolder
