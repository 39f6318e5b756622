#pragma once
// The built-in player's errands with stacks: what it does besides racing. It picks up stack
// items lying near its way ahead while its tower has room, drives into a tank ahead that has
// room while it carries items and stays there until the tank stops taking, and drives into the
// pace counter when the saved money pays what is left of the step, staying until it is bought
// or the money runs out. Everything is read from the world; ties go to the level's own order.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "core/object.h"

class LevelInfo;
namespace Players {
class PlayerBase;
}
namespace Collectables::Stack {
class PlayerStack;
class PlayerStackTaker;
class PaceUpgradeCounter;
}  // namespace Collectables::Stack

namespace app {

class StackErrands {
 public:
  // The way to go on the ground (world x, z; zero: stay where it is), or none when there is no
  // errand and the race decides.
  std::optional<glm::vec2> Choose(const LevelInfo& level, const Players::PlayerBase& user);

 private:
  void Survey(const LevelInfo& level);

  const LevelInfo* surveyed_ = nullptr;
  std::vector<engine::Ref<Collectables::Stack::PlayerStack>> items_;
  std::vector<engine::Ref<Collectables::Stack::PlayerStackTaker>> tanks_;
  std::vector<engine::Ref<Collectables::Stack::PaceUpgradeCounter>> counters_;
  int levelAtCounter_ = -1;  // steps bought when it drove into the counter; -1: not there
};

}  // namespace app
