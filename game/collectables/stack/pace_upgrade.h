#pragma once
// The user's racer's permanent pace upgrade, as saved: how many steps were bought, the pace they
// add together (each step adds what its counter's designer set when it was bought), and what is
// left to pay of the step under way. Kept in the store that holds the money. OnUpgraded tells
// the racer and the menu's label when a step is bought.
#include "core/event.h"

namespace Collectables::Stack {

class PaceUpgrade {
 public:
  static constexpr const char* kLevelKey = "PaceUpgradeLevel";
  static constexpr const char* kPaceKey = "PaceUpgradePace";
  static constexpr const char* kLeftKey = "PaceUpgradeLeft";

  // A step was bought; the argument is the number of steps bought so far.
  static inline engine::Event<int> OnUpgraded;

  // Steps bought so far (0 for none; a damaged value reads as 0).
  static int Level();
  // The pace the bought steps add to the racer's (never negative).
  static float Pace();
  // What is left to pay of the step under way; 0 when nothing was paid towards it.
  static int Left();
  static void SetLeft(int remaining);
  // One more step, adding `paceStep`; announces it.
  static void Grant(float paceStep);
};

}  // namespace Collectables::Stack
