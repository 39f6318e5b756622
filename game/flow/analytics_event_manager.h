#pragma once
// Turns level changes into analytics progression events named "Level" and the saved number.
#include "analytics/analytics.h"
#include "game/core/singleton_component.h"

namespace Managers {

class AnalyticsEventManager : public Utilities::SingletonComponent<AnalyticsEventManager> {
 public:
  void LevelChanged(engine::ProgressionStatus progessionType);
};

}  // namespace Managers
