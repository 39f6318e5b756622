#pragma once
// One podium step: the arrival position it belongs to (1 = first across the line), the spot
// where that racer stands (it is also the part that rises) and the world Y it rises to.
#include "core/entity.h"
#include "core/fields.h"

struct FinalStep {
  int id = 0;
  engine::Ref<engine::Entity> place;
  float placeTargetPositionY = 0;

  static void DeclareFields(engine::FieldList<FinalStep>& f) {
    f.Add("id", &FinalStep::id).AtLeast(1);
    f.Add("place", &FinalStep::place);
    f.Add("placeTargetPositionY", &FinalStep::placeTargetPositionY);
  }
};
