#pragma once
// Where the built-in player drives its racer, decided from what a player sees on the screen:
// the racers and the car pieces on the track. A piece that another racer's vehicle threw and
// that nobody has taken yet is worth the most: the nearest one is the goal. With none lying
// about, the nearest rival still on its vehicle is, to crash into and make it throw some.
//
// The choice is a pure function of the world's state, so a seeded headless run repeats it
// exactly; ties go to the first in the level's own order.
#include <glm/glm.hpp>

class LevelInfo;
namespace Players {
class PlayerBase;
}

namespace app {

class RacingDriver {
 public:
  // The way to go on the ground (world x, z), not normalised; zero: stay.
  glm::vec2 Choose(const LevelInfo& level, const Players::PlayerBase& user) const;
};

}  // namespace app
