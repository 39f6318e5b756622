#pragma once
// Marks a visual piece of a vehicle part (an entity with a renderer): thrown off, and hidden, one
// by one as the part is hit.
#include "core/component.h"

namespace Players::VehicleFolder {

class VehiclePiece final : public engine::Component {};

}  // namespace Players::VehicleFolder
