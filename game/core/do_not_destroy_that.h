#pragma once
#include "core/entity.h"
#include "core/world.h"

namespace Utilities {

// Marks its entity to survive scene loads.
class DoNotDestroyThat : public engine::Component {
 public:
  void OnCreate() override { entity().SurviveSceneLoads(); }
};

// Destroys its entity `delay` seconds after it first became active.
class AutoDestroy : public engine::Component {
 public:
  float delay = 1;
  void OnStart() override { world().Destroy(&entity(), delay); }
  static void DeclareFields(engine::FieldList<AutoDestroy>& f) { f.Add("delay", &AutoDestroy::delay, 1.0f); }
};

}  // namespace Utilities
