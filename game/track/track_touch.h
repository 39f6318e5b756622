#pragma once
// One event for everything a racer sets off on the track: a gate, an obstacle (oil, wall,
// brick), a coin, a speed pad. The word is the one of the trace line ("gate", "oil", "wall",
// "brick", "coin", "speed"), so feedback (sounds, haptics) needs no knowledge of the track's
// types. Raised after the touch has taken effect.
#include <string_view>

#include "core/event.h"

namespace Players {
class PlayerBase;
}

struct TrackTouch {
  static inline engine::Event<std::string_view, const Players::PlayerBase&> OnTouched;
};
