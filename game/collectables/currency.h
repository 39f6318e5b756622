#pragma once
// Money pickups announce themselves through these static events: the overlay flies an icon to
// the counter for each collected pickup, and the icon reports the value when it arrives.
#include "core/event.h"
#include "core/transform.h"

namespace Collectables {

class Currency {
 public:
  // A money pickup was collected: its transform and value.
  static inline engine::Event<engine::Transform*, int> OnMoneyCollectForUiMove;
  // A value reached the counter (pickup collected, or money icon arrived).
  static inline engine::Event<int> OnCurrencyChange;

  static void FireOnCurrencyChange(int value) { OnCurrencyChange.Raise(value); }
};

}  // namespace Collectables
