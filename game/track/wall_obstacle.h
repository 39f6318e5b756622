#pragma once
// A wall: slows a racer while it is inside, nothing else.
#include "game/track/obstacle_base.h"

class WallObstacle : public ObstacleBase {
 public:
  static void DeclareFields(engine::FieldList<WallObstacle>& f) { ObstacleBase::DeclareFields(f); }
  const char* Kind() const override { return "wall"; }
};
