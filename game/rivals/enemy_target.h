#pragma once
// Marks a point a rival may drive to.
#include "core/component.h"

namespace Players::EnemyFolder {

class EnemyTarget : public engine::Component {};

}  // namespace Players::EnemyFolder
